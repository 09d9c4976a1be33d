// A scripted HTTP server on 127.0.0.1 for the sign-in tests: each path answers as a test says, and
// every request is recorded.
#pragma once

#include <httplib.h>
#include <sys/socket.h>

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velkin::cli::testing {

// Requests are served on the server's own threads while the test reads and scripts from its
// thread, so mu_ guards both routes_ and seen_.
class FakeServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  struct Seen {
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;
  };

  FakeServer() {
    // SO_REUSEPORT is left off, so another listener that asks for it cannot share this port.
    server_.set_socket_options([](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
      // The handler is copied under the lock and called after it is freed, so it may itself call
      // route or seen without a deadlock.
      Handler h;
      {
        std::lock_guard<std::mutex> lock(mu_);
        // Recorded before the route is looked up, so requests answered with 404 are seen too.
        seen_.push_back({req.method, req.path, req.body, req.get_header_value("Authorization")});
        auto it = routes_.find(req.path);
        if (it != routes_.end()) h = it->second;
      }
      if (h)
        h(req, res);
      else
        res.status = 404;
    };
    server_.Get(".*", dispatch);
    server_.Post(".*", dispatch);
    server_.Delete(".*", dispatch);
    // Binding comes before the thread starts, so the port is known at once; the constructor then
    // waits until the server runs, so the first request finds it listening.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake server could not listen");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeServer() {
    // Stopping makes the listening call return; without the join, destroying a running thread
    // would end the process.
    server_.stop();
    thread_.join();
  }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // A second call for the same path replaces the first, also between requests.
  void route(const std::string& path, Handler h) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = std::move(h);
  }
  // A fixed answer.
  void answer(const std::string& path, int status, std::string body = "",
              std::string contentType = "application/json", std::map<std::string, std::string> headers = {}) {
    // Captures by value, because the handler outlives the arguments of this call.
    route(path, [=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      for (auto& [k, v] : headers) res.set_header(k, v);
      if (!body.empty()) res.set_content(body, contentType);
    });
  }

  std::vector<Seen> seen() const {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (auto& s : seen()) out.push_back(s.path);
    return out;
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mu_;
  std::map<std::string, Handler> routes_;
  std::vector<Seen> seen_;
};

}  // namespace velkin::cli::testing
