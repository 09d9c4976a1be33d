// Test helpers of the sign-in commands: plain HTTP requests through the libcurl transport.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/curl_transport.h"
#include "base/http.h"

namespace velkin::cli::testing {

struct Answer {
  int status = 0;  // 0 when the request failed
  std::string body;
  http::Headers headers;
};

inline Answer request(const std::string& method, const std::string& url, const std::string& body = "",
                      const std::string& contentType = "") {
  http::initHttp();
  http::Client client(std::make_shared<http::CurlTransport>(), std::chrono::seconds(20));
  http::Request req;
  req.method = method;
  req.url = url;
  req.body = body;
  if (!contentType.empty()) req.headers.set("Content-Type", contentType);
  auto result = client.send(std::move(req));
  Answer a;
  if (!result.ok()) return a;
  a.status = result.response.status;
  a.headers = result.response.headers;
  a.body = http::readAll(*result.response.body).data;
  return a;
}

inline Answer get(const std::string& url) { return request("GET", url); }

// A TCP socket listening on 127.0.0.1 at a port the system picks, with SO_REUSEPORT on: a listener
// that also asked for SO_REUSEPORT could share its port.
class HeldPort {
 public:
  HeldPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("test socket could not listen");
    port_ = ntohs(addr.sin_port);
  }
  ~HeldPort() { ::close(fd_); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port that was free a moment ago.
inline int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("test socket could not bind");
  int port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

}  // namespace velkin::cli::testing
