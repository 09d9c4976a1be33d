// The floor of one tool call: the four requests of the exchange (initialize, initialized, the call,
// the session's DELETE) on one fresh connection, timed inside one process.
//   floor URL TOOL [runs]    many exchanges in one process, each on a transport of its own (over https
//                            its own TLS context and a full handshake, no session to resume); OpenSSL
//                            starts in the first, untimed run; prints the median
//   floor --once URL TOOL    the one exchange of a fresh process, as the program makes it: over https
//                            OpenSSL starts inside the timed span
// Prints microseconds. The trust is OpenSSL's (SSL_CERT_FILE, SSL_CERT_DIR).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/http/socket_transport.h"

namespace {

using namespace velkin;

bool post(http::Transport& t, const std::string& url, const std::string& session, const std::string& body,
          std::string* sessionOut) {
  http::Request r;
  r.method = body.empty() ? "DELETE" : "POST";
  r.url = url;
  r.body = body;
  if (!body.empty()) {
    r.headers.add("Accept", "application/json, text/event-stream");
    r.headers.add("Content-Type", "application/json");
  }
  if (!session.empty()) {
    r.headers.add("Mcp-Session-Id", session);
    r.headers.add("MCP-Protocol-Version", "2025-06-18");
  }
  http::Result got = t.roundTrip(std::move(r));
  if (!got.ok()) return false;
  if (sessionOut) *sessionOut = got.response.headers.get("Mcp-Session-Id").value_or("");
  if (http::readAll(*got.response.body).fault) return false;
  return got.response.status < 300;
}

}  // namespace

int main(int argc, char** argv) {
  const bool once = argc > 1 && std::string(argv[1]) == "--once";
  if (once) {
    --argc;
    ++argv;
  }
  if (argc < 3) return 2;
  const std::string url = argv[1], tool = argv[2];
  const int runs = once ? 0 : argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
  std::vector<long> times;
  for (int i = 0; i < runs + 1; ++i) {
    http::SocketOptions o;
    o.environmentProxy = false;
    http::SocketTransport t(o);
    auto start = std::chrono::steady_clock::now();
    std::string session;
    bool ok =
        post(t, url, "",
             R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
             R"("clientInfo":{"name":"floor","version":"1"}}})",
             &session) &&
        post(t, url, session, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", nullptr) &&
        post(t, url, session,
             R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":{"limit":3}}})",
             nullptr) &&
        post(t, url, session, "", nullptr);
    auto stop = std::chrono::steady_clock::now();
    if (!ok) {
      std::fprintf(stderr, "floor: the exchange failed\n");
      return 1;
    }
    if (i > 0 || once) times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%ld\n", times[times.size() / 2]);
  return 0;
}
