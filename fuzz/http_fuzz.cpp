// Answers HTTP requests with arbitrary bytes from a local server and reads them as the client does:
// the status line and head, interim heads, Content-Length and chunked framing with trailers, and
// through the MCP client the JSON and event-stream answers. The first byte steers the server: where
// it cuts the answer in two writes, and whether it then hangs up or stalls until the client's time
// limit. Reading must end, with an answer or a fault, and never give more bytes than were sent.
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/http/http.h"
#include "base/http/socket_transport.h"
#include "base/http/test_server.h"
#include "base/mcp/client.h"
#include "invariant.h"

using namespace velkin;

namespace {

using velkin::fuzz::check;

// What the server answers to every request of one input.
struct Script {
  std::string answer;
  size_t cut = 0;      // the first write ends here
  bool stall = false;  // after the answer, wait for the client to go instead of hanging up
};

// A server on 127.0.0.1 that reads each request's head and body, then plays the current script.
class ScriptedServer {
 public:
  ScriptedServer() {
    socket_.listen();
    std::thread([this] { acceptLoop(); }).detach();
  }

  void play(Script script) {
    std::lock_guard<std::mutex> lock(mu_);
    script_ = std::move(script);
  }
  std::string url() const { return socket_.url("/mcp"); }

 private:
  void acceptLoop() {
    for (;;) {
      int conn = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      int one = 1;
      ::setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Script script;
      {
        std::lock_guard<std::mutex> lock(mu_);
        script = script_;
      }
      std::string pending;
      if (http::testing::readTestRequest(conn, pending)) {
        http::testing::sendAll(conn, std::string_view(script.answer).substr(0, script.cut));
        http::testing::sendAll(conn, std::string_view(script.answer).substr(script.cut));
        if (script.stall) waitForClose(conn);
      }
      ::close(conn);
    }
  }

  static void waitForClose(int conn) {
    char buf[4096];
    for (;;) {
      pollfd p{conn, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return;
      if (::recv(conn, buf, sizeof buf, 0) <= 0) return;
    }
  }

  http::testing::BoundSocket socket_;
  std::mutex mu_;
  Script script_;
};

ScriptedServer& server() {
  static ScriptedServer* s = new ScriptedServer();
  return *s;
}

std::shared_ptr<http::Transport> transport() {
  http::SocketOptions o;
  o.environmentProxy = false;
  o.idleLimit = 0;  // every request on a connection of its own, so each plays the script from its start
  return std::make_shared<http::SocketTransport>(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Script script;
  script.answer.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  script.cut = script.answer.size() * (data[0] >> 4) / 16;
  script.stall = (data[0] & 0x0f) == 0;
  server().play(script);
  // A stalled answer ends at the client's limit; one that hangs up ends by itself.
  const auto limit = std::chrono::milliseconds(script.stall ? 30 : 3000);
  http::Client client(transport(), limit);

  http::Request request;
  request.method = "POST";
  request.url = server().url();
  request.body = "{}";
  auto result = client.send(std::move(request));
  if (result.ok()) {
    check(result.response.status >= 100 && result.response.status <= 999, "a status of three digits");
    auto all = http::readAll(*result.response.body, 1 << 20);
    check(!all.truncated && all.data.size() <= script.answer.size(), "a body longer than what was sent");
    (void)result.response.body->close();  // read whole or failed; either way it is done
  }

  mcp::Options options;
  options.clientName = "fuzz";
  options.clientVersion = "0";
  auto connected = mcp::connect(base::Context::background(), client, server().url(), options);
  if (connected.ok()) {
    auto call = connected.value->callTool(base::Context::background(), "t", "{}");
    (void)call;  // an answer or a fault; either is fine
    (void)connected.value->close(base::Context::background());  // the close is part of what is read
  }
  return 0;
}
