// One connection to a server, plain or TLS, whose waits end at a deadline, when the request's
// context ends, or when another thread shuts the connection down. TLS runs over memory buffers, so
// every byte goes through the socket calls here (which never raise SIGPIPE).
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/fault/fault.h"
#include "base/http/http.h"
#include "base/process/context.h"

namespace velkin::http {

class Connection {
 public:
  using Clock = base::Context::Clock;

  // Resolves the host and connects within the deadline. Faults: NameResolution (also a lookup
  // that ran out of time), Network (refused, unreachable), Timeout, or the context's own.
  static std::unique_ptr<Connection> open(const std::string& host, const std::string& port,
                                          const base::Context& ctx, Clock::time_point deadline,
                                          base::FaultPtr& fault);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs a TLS handshake with the host over the connection and verifies its certificate and name:
  // a Tls fault when the peer is not trusted, is another host or does not speak TLS.
  base::FaultPtr startTls(SSL_CTX* tls, const std::string& host, const base::Context& ctx,
                          Clock::time_point deadline);

  base::FaultPtr write(std::string_view data, const base::Context& ctx);
  // At least one byte, the end (n == 0), or a fault.
  ReadResult read(char* buf, size_t n, const base::Context& ctx);
  // Ends every wait on the connection for good; safe from any thread.
  void shutdown();
  // Nothing is waiting to be read and the peer has not closed: another request may go.
  bool idle() const;

  // Bytes read past what the reader has used, from pos on.
  std::string pending;
  size_t pos = 0;
  // A request has been answered over the connection before.
  bool reused = false;

 private:
  explicit Connection(int fd) : fd_(fd) {}
  // Waits until the socket is ready for the events, the deadline, the context's end or shutdown.
  base::FaultPtr wait(short events, const base::Context& ctx, std::optional<Clock::time_point> deadline,
                      const char* what);
  base::FaultPtr sendAll(std::string_view data, const base::Context& ctx, std::optional<Clock::time_point> deadline);
  ReadResult receive(char* buf, size_t n, const base::Context& ctx, std::optional<Clock::time_point> deadline);
  // TLS: writes what the session has queued; reads more of the peer's records into the session.
  base::FaultPtr flushTls(const base::Context& ctx, std::optional<Clock::time_point> deadline);
  base::FaultPtr feedTls(const base::Context& ctx, std::optional<Clock::time_point> deadline);

  int fd_ = -1;
  SSL* ssl_ = nullptr;
  BIO* in_ = nullptr;   // the peer's records, for the session to read
  BIO* out_ = nullptr;  // the session's records, for the socket
  bool peerClosed_ = false;  // TLS: the socket has given its end
  std::atomic<bool> shut_{false};
};

}  // namespace velkin::http
