// A fake authorization server for the OAuth tests: cpp-httplib on 127.0.0.1 at a port the system
// picks, recording every request it answers; and an HTTP client for it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/http/socket_transport.h"
#include "base/http/http.h"

namespace velkin::oauth::testing {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw query, without "?"
  std::string contentType;
  std::string body;
};

class FakeServer {
 public:
  FakeServer() {
    // No SO_REUSEPORT: two servers must never share a port.
    server_.set_socket_options([](socket_t) {});
    // Recorded before the answer is written (the logger runs after), so a client that has its
    // answer always finds its request in seen().
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      size_t mark = req.target.find('?');
      std::string query = mark == std::string::npos ? "" : req.target.substr(mark + 1);
      std::lock_guard<std::mutex> lock(mu_);
      seen_.push_back({req.method, req.path, query, req.get_header_value("Content-Type"), req.body});
    });
  }
  ~FakeServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // Routes are added before start.
  httplib::Server& routes() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake server could not bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::string url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<SeenRequest> seen() const {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& s : seen()) out.push_back(s.path);
    return out;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mu_;
  std::vector<SeenRequest> seen_;
};

inline http::Client testClient() {
  http::SocketOptions options;
  options.environmentProxy = false;
  return http::Client(std::make_shared<http::SocketTransport>(options), std::chrono::seconds(20));
}

inline void json(httplib::Response& res, const std::string& body, int status = 200) {
  res.status = status;
  res.set_content(body, "application/json");
}

}  // namespace velkin::oauth::testing
