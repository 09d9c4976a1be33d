/*
 * Builds a new client with its own socket transport on each call.
 */
#include "cli/frame/http_client.h"

#include "base/http/socket_transport.h"

namespace velkin::cli {

std::shared_ptr<HttpClient> defaultHttpClient() {
  return std::make_shared<HttpClient>(std::make_shared<http::SocketTransport>(), http::Client::defaultLimit);
}

}  // namespace velkin::cli
