// Local servers for the HTTP tests, on 127.0.0.1 at a port the system picks: a small HTTP/1.1 server
// with a thread per connection, and a raw accept loop for peers that misbehave.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velkin::http::testing {

// A one-way latch a handler can wait on; waits end after a bound so a failed test cannot hang.
class Gate {
 public:
  void open() {
    {
      // The flag changes under the mutex, so a waiter that has just found it false is already
      // asleep when the notify comes and cannot miss it. Nothing sets it back: later waits return
      // at once.
      std::lock_guard<std::mutex> lock(mu_);
      open_ = true;
    }
    cv_.notify_all();
  }
  // Gives true when the gate is open, also if it was opened before the call, and false when the
  // bound ran out first.
  bool wait(std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, bound, [&] { return open_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};

// A TCP socket bound to 127.0.0.1 on a free port; listening only when asked.
class BoundSocket {
 public:
  BoundSocket() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still 0, which lets the system choose one; getsockname then writes the
    // chosen port back into addr.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("test socket could not bind");
    port_ = ntohs(addr.sin_port);
  }
  // The descriptor is closed only here, not in shutdown(), so its number cannot be reused while an
  // accepting thread still holds it; the servers below join that thread first.
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

  // Until this is called, the port is taken but connections to it are refused.
  void listen() {
    if (::listen(fd_, 16) != 0) throw std::runtime_error("test socket could not listen");
  }
  // Wakes a thread blocked in accept.
  void shutdown() { ::shutdown(fd_, SHUT_RDWR); }
  int fd() const { return fd_; }
  int port() const { return port_; }
  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

inline bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // One send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
    // turns a vanished peer into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

inline bool sameFold(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct TestRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int remotePort = 0;

  // Ignores case in the name; when a field is repeated, the first one is returned.
  std::optional<std::string> header(std::string_view name) const {
    for (const auto& [n, v] : headers)
      if (sameFold(n, name)) return v;
    return std::nullopt;
  }
};

// Reads one request (head and a Content-Length body) from a connection; nothing at its end.
inline std::optional<TestRequest> readTestRequest(int conn, std::string& pending) {
  char buf[65536];
  std::optional<TestRequest> req;
  size_t bodyStart = 0;
  size_t need = std::string::npos;
  for (;;) {
    if (!req) {
      auto end = pending.find("\r\n\r\n");
      if (end != std::string::npos) {
        req.emplace();
        // A view into pending: everything kept from it is copied into req before pending grows or
        // shrinks. It stops before the blank line, so the last header line has no line break after
        // it, and that ends the loop below.
        std::string_view head(pending.data(), end);
        auto lineEnd = head.find("\r\n");
        std::string_view first = head.substr(0, lineEnd);
        auto sp1 = first.find(' ');
        auto sp2 = first.find(' ', sp1 + 1);
        req->method = std::string(first.substr(0, sp1));
        // For "GET /a HTTP/1.1" sp1 is 3 and sp2 is 6, so the target is the 2 characters from
        // position 4.
        req->target = std::string(first.substr(sp1 + 1, sp2 - sp1 - 1));
        while (lineEnd != std::string_view::npos) {
          head.remove_prefix(lineEnd + 2);
          lineEnd = head.find("\r\n");
          std::string_view line = head.substr(0, lineEnd);
          auto colon = line.find(':');
          if (colon == std::string_view::npos) continue;
          std::string_view value = line.substr(colon + 1);
          while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
          req->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        size_t length = 0;
        if (auto cl = req->header("Content-Length")) length = std::stoul(*cl);
        bodyStart = end + 4;
        // With "POST /a HTTP/1.1", "Content-Length: 2" and the body "hi", end is 35, bodyStart 39
        // and need 41. Without the field, length stays 0 and the body is empty.
        need = bodyStart + length;
      }
    }
    // The body may arrive over several receives; req is kept meanwhile, so the head is parsed
    // once.
    if (req && pending.size() >= need) {
      req->body = pending.substr(bodyStart, need - bodyStart);
      pending.erase(0, need);
      sockaddr_in peer{};
      socklen_t len = sizeof peer;
      if (::getpeername(conn, reinterpret_cast<sockaddr*>(&peer), &len) == 0) req->remotePort = ntohs(peer.sin_port);
      return req;
    }
    ssize_t n = ::recv(conn, buf, sizeof buf, 0);
    if (n <= 0) return std::nullopt;
    pending.append(buf, static_cast<size_t>(n));
  }
}

// How a handler answers: a whole answer, or a chunked one written piece by piece.
class Reply {
 public:
  Reply(int fd, bool head) : fd_(fd), head_(head) {}

  void send(int status, const std::vector<std::pair<std::string, std::string>>& headers,
            const std::string& body) {
    std::string out = statusLine(status);
    for (const auto& [n, v] : headers) out += n + ": " + v + "\r\n";
    // A HEAD answer still states the full body's length, though the body itself is left out.
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    if (!head_) out += body;
    ok_ = sendAll(fd_, out);
  }
  void startChunked(int status, const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string out = statusLine(status);
    for (const auto& [n, v] : headers) out += n + ": " + v + "\r\n";
    out += "Transfer-Encoding: chunked\r\n\r\n";
    ok_ = sendAll(fd_, out);
  }
  // False once the client went away.
  bool chunk(std::string_view data) {
    char size[32];
    // The size goes out in hexadecimal: 26 bytes are announced as "1a". Empty data yields the same
    // bytes as endChunked() and so ends the body.
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    ok_ = ok_ && sendAll(fd_, std::string(size) + std::string(data) + "\r\n");
    return ok_;
  }
  void endChunked() { ok_ = ok_ && sendAll(fd_, "0\r\n\r\n"); }
  // Writes bytes as they are, for an answer whose framing is wrong on purpose.
  bool raw(std::string_view bytes) {
    ok_ = ok_ && sendAll(fd_, bytes);
    return ok_;
  }
  // Ends the connection after this answer.
  void closeAfter() { close_ = true; }

  bool keepOpen() const { return ok_ && !close_; }

 private:
  static std::string statusLine(int status) { return "HTTP/1.1 " + std::to_string(status) + " Status\r\n"; }
  int fd_;
  bool head_;
  bool ok_ = true;
  bool close_ = false;
};

using TestHandler = std::function<void(const TestRequest&, Reply&)>;

// Accepts connections on a thread and serves each on a thread of its own, closing it when served;
// stops them all when it goes.
class ConnectionServer {
 public:
  using Serve = std::function<void(int conn, const std::atomic<bool>& stopping)>;

  explicit ConnectionServer(Serve serve) : serve_(std::move(serve)) {
    // Listening starts before the constructor returns, so a client can connect at once, even if
    // the acceptor thread has not run yet.
    socket_.listen();
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~ConnectionServer() {
    {
      // Sharing the lock with acceptLoop leaves no gap: a new connection is either in open_ and
      // shut down here, or meets stopping_ and is closed there. The lock is released before the
      // joins because ending connection threads need it.
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    socket_.shutdown();
    // Only the acceptor adds to connections_, so it must be over before the list is walked.
    acceptor_.join();
    for (auto& t : connections_) t.join();
  }
  ConnectionServer(const ConnectionServer&) = delete;
  ConnectionServer& operator=(const ConnectionServer&) = delete;

  int port() const { return socket_.port(); }
  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return socket_.url(path, scheme);
  }

 private:
  void acceptLoop() {
    for (;;) {
      int conn = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) return;
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) {
        ::close(conn);
        return;
      }
      open_.push_back(conn);
      connections_.emplace_back([this, conn] {
        serve_(conn, stopping_);
        std::lock_guard<std::mutex> lock(mu_);
        // Removal and close share one lock, so the destructor cannot shut down a number that was
        // closed and given to another descriptor. The serve function must therefore leave conn
        // open.
        open_.erase(std::find(open_.begin(), open_.end(), conn));
        ::close(conn);
      });
    }
  }

  Serve serve_;
  BoundSocket socket_;
  std::thread acceptor_;
  std::mutex mu_;
  std::atomic<bool> stopping_{false};
  std::vector<int> open_;
  std::list<std::thread> connections_;
};

class TestHttpServer {
 public:
  explicit TestHttpServer(TestHandler handler)
      : handler_(std::move(handler)), server_([this](int conn, const std::atomic<bool>&) {
          std::string pending;
          while (auto req = readTestRequest(conn, pending)) {
            Reply reply(conn, req->method == "HEAD");
            handler_(*req, reply);
            if (!reply.keepOpen()) break;
          }
        }) {}

  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return server_.url(path, scheme);
  }
  int port() const { return server_.port(); }

 private:
  // Declared before server_ so that it is destroyed after it, once the threads calling it are
  // joined. Connections are served in parallel, so the handler may run on several threads at once.
  TestHandler handler_;
  ConnectionServer server_;
};

// Accepts connections one after another and hands each to a handler, which owns the socket.
class RawServer {
 public:
  explicit RawServer(std::function<void(int)> handler) : handler_(std::move(handler)) {
    socket_.listen();
    thread_ = std::thread([this] {
      for (;;) {
        int conn = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) return;
        // Runs on the accepting thread: the next connection waits until the handler returns, and
        // so does the destructor's join.
        handler_(conn);
      }
    });
  }
  ~RawServer() {
    socket_.shutdown();
    thread_.join();
  }

  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return socket_.url(path, scheme);
  }

 private:
  BoundSocket socket_;
  std::function<void(int)> handler_;
  std::thread thread_;
};

}  // namespace velkin::http::testing
