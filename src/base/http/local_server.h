// A small HTTP/1.1 server on a listening socket of this machine: each connection is served on a
// thread of its own, so that one that sends nothing holds up no other, and carries one request,
// whose head must arrive within the read limit.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/fault/fault.h"
#include "base/http/http.h"

namespace velkin::http {

struct ServerRequest {
  std::string method;
  std::string path;   // the target before "?", as sent
  std::string query;  // after "?", as sent
  Headers headers;
};

struct ServerAnswer {
  int status = 200;
  Headers headers;
  std::string body;
};

using ServerHandler = std::function<void(const ServerRequest&, ServerAnswer&)>;

// The name-value pairs of a query, percent-decoded, "+" read as a blank.
std::vector<std::pair<std::string, std::string>> queryParams(std::string_view query);
// The first value of the name in a query; nothing when it holds none.
std::optional<std::string> queryValue(std::string_view query, std::string_view name);

class LocalServer {
 public:
  // Binds to the address and port without SO_REUSEPORT, so that two servers never share a port;
  // the listening socket stays out of child processes. Nothing when the port cannot be had.
  static std::unique_ptr<LocalServer> bind(const std::string& address, int port, ServerHandler handler,
                                           std::chrono::milliseconds readLimit);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Serves until close() or a failure to accept; then waits for the connections being served.
  void serve();
  // Closes the listening socket; a serve() under way ends. Later calls do nothing.
  void close();
  bool listening() const { return fd_.load() >= 0; }

 private:
  LocalServer(int fd, ServerHandler handler, std::chrono::milliseconds readLimit)
      : fd_(fd), handler_(std::move(handler)), readLimit_(readLimit) {}
  void answer(int conn);

  std::atomic<int> fd_;
  ServerHandler handler_;
  std::chrono::milliseconds readLimit_;
};

}  // namespace velkin::http
