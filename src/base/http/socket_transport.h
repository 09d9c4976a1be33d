// The HTTP/1.1 transport over the system's sockets and OpenSSL: connections kept for reuse per
// origin, https through a proxy's CONNECT tunnel, bodies read from the socket as the reader asks.
// A request goes out once: a connection that fails is never used to send it again.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "base/http/http.h"
#include "base/http/proxy.h"

namespace velkin::http {

class TlsClient;

struct SocketOptions {
  std::chrono::milliseconds connectTimeout{30000};  // name lookup, connect and TLS handshake together
  size_t idleLimit = 4;                             // connections kept for reuse
  std::string caFile;                               // empty: what OpenSSL's tools trust
  bool environmentProxy = true;                     // false: ignore the *_proxy variables
  Environment environment = processEnvironment;     // the proxy and TLS trust variables
};

class SocketTransport : public Transport {
 public:
  explicit SocketTransport(SocketOptions options = {});
  ~SocketTransport() override;
  SocketTransport(const SocketTransport&) = delete;
  SocketTransport& operator=(const SocketTransport&) = delete;

  Result roundTrip(Request request) override;
  void closeIdle() override;
  // For an https address beyond this machine, starts building the TLS context.
  void prepare(std::string_view url) override;

  struct Pool;

 private:
  SocketOptions options_;
  std::shared_ptr<Pool> pool_;
  std::shared_ptr<TlsClient> tls_;
};

}  // namespace velkin::http
