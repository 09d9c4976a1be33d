// A small HTTP/1.1 server on a listening socket of this machine: one loop serves every connection as
// it becomes ready, so that one that sends nothing, or sends slowly, holds up no other. A connection
// carries one request, whose head must arrive within the read limit; at the limit of connections
// open at once, or of the process's files, the oldest is dropped.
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

  // Serves until close() or a failure of the listening socket, on the caller's thread; the handler
  // runs there too. The listening socket is closed when it returns.
  void serve();
  // Closes the listening socket, or makes a serve() under way end and close it. Later calls do
  // nothing.
  void close();
  bool listening() const;

 private:
  LocalServer(int fd, int wake, ServerHandler handler, std::chrono::milliseconds readLimit)
      : listener_(fd), wake_(wake), handler_(std::move(handler)), readLimit_(readLimit) {}
  // The bytes of the answer to a request whose head ends at headEnd.
  std::string answer(const std::string& text, size_t headEnd);

  mutable std::mutex mu_;
  int listener_;
  bool closed_ = false;
  bool serving_ = false;
  const int wake_;  // an event that ends a serve() under way
  ServerHandler handler_;
  std::chrono::milliseconds readLimit_;
};

}  // namespace velkin::http
