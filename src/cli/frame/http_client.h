// The HTTP client of a command: an HTTP client with its time limit per exchange.
#pragma once

#include <memory>

#include "base/http/http.h"

namespace velkin::cli {

struct HttpClient : http::Client {
  using http::Client::Client;
};

// The default client: the socket transport with the 30-second limit.
std::shared_ptr<HttpClient> defaultHttpClient();

}  // namespace velkin::cli
