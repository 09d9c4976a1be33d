// Test helpers of the sign-in commands: plain HTTP requests through the socket transport.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "base/http/socket_transport.h"
#include "base/http/http.h"

namespace velkin::cli::testing {

struct Answer {
  int status = 0;  // 0 when the request failed
  std::string body;
  http::Headers headers;
};

inline Answer request(const std::string& method, const std::string& url, const std::string& body = "",
                      const std::string& contentType = "") {
  http::SocketOptions local;
  local.environmentProxy = false;  // loopback requests stay on this machine
  http::Client client(std::make_shared<http::SocketTransport>(local), std::chrono::seconds(20));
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

// 127.0.0.1 at the port; 0 lets the system pick one.
inline sockaddr_in loopbackAddress(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return addr;
}

// A TCP socket listening on 127.0.0.1 at a port the system picks, with SO_REUSEPORT on: a listener
// that also asked for SO_REUSEPORT could share its port.
class HeldPort {
 public:
  HeldPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in addr = loopbackAddress(0);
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

// Whether a listening socket could take the loopback port now.
inline bool canBind(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr = loopbackAddress(port);
  bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// A port that was free a moment ago. It is picked below the range the system hands out to port 0
// and to outgoing connections, so that no other socket on the machine (a parallel test's
// connection) takes it before the caller binds it.
inline int freePort() {
  int handedOutFrom = 32768;
  if (std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range"); range) range >> handedOutFrom;
  constexpr int lowest = 20000;
  if (handedOutFrom > lowest + 1000) {
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<int> port(lowest, handedOutFrom - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      int p = port(pick);
      if (canBind(p)) return p;
    }
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = loopbackAddress(0);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("test socket could not bind");
  int p = ntohs(addr.sin_port);
  ::close(fd);
  return p;
}

}  // namespace velkin::cli::testing

#include <map>
#include <vector>

#include "base/mcp/testing.h"
#include "base/files/temp_dir_testing.h"
#include "cli/testing/connection_testing.h"
#include "cli/connection/credentials.h"
#include "cli/frame/options.h"

namespace velkin::cli::testing {

// The authorization test server of tests/auth-server.
inline std::string authServerDir() { return std::string(VELKIN_SOURCE_DIR) + "/tests/auth-server"; }

// A browser that follows the authorization address: one GET, then a GET of the redirect it answers
// with (rewritten by the test when it likes), as a person's browser would.
struct FollowingBrowser {
  std::vector<std::string> opened;
  std::vector<Answer> pages;  // what the loopback listener answered
  std::function<std::string(std::string)> rewrite = [](std::string s) { return s; };

  BrowserOpener opener() {
    return [this](const std::string& address) -> base::FaultPtr {
      opened.push_back(address);
      Answer first = get(address);
      auto location = first.headers.get("Location");
      if (first.status / 100 != 3 || !location) return nullptr;
      pages.push_back(get(rewrite(*location)));
      return nullptr;
    };
  }
};

// In-process runs of the sign-in commands against local servers, in a configuration folder of
// their own.
struct SignInRun {
  base::testing::TempDir tmp;
  std::string dir = tmp / "velkin";
  std::map<std::string, std::string> env;
  std::string issuer;
  std::vector<int> ports = {freePort()};
  std::chrono::nanoseconds loginTimeout = std::chrono::seconds(20);
  std::chrono::nanoseconds commandTimeout{0};  // zero: the default
  BrowserOpener opener;

  explicit SignInRun(const std::string& endpoint) {
    env["VELKIN_CONFIG_DIR"] = dir;
    env["VELKIN_ENDPOINT"] = endpoint;
    env["DISPLAY"] = ":0";
  }

  runOutcome run(const std::vector<std::string>& args) const {
    RunHarness h;
    h.env = env;
    startup::buildCatalogues();
    Options o = h.options();
    o.HTTPClient = localClient();
    o.Issuer = issuer;
    o.LoginPorts = ports;
    o.LoginTimeout = loginTimeout;
    o.CommandTimeout = commandTimeout;
    o.FollowSecond = std::chrono::milliseconds(1);
    o.OpenBrowser = opener;
    return runInHarness(h, args, std::move(o));
  }

  bool saved() const { return store(dir).exists(); }
  credentials credentialsFile() const {
    auto got = store(dir).read(true);
    return std::holds_alternative<credentials>(got) ? std::get<credentials>(got) : credentials{};
  }
};

}  // namespace velkin::cli::testing
