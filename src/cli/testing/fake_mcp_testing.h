// A small MCP endpoint of our own for fault injection: it answers the initialize exchange and the
// closing request itself and hands every tools/call (and every request to another path) to the
// test, which may answer anything or drop the connection. It also serves a token endpoint that
// counts refresh requests.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/http/test_server.h"
#include "base/json/json.h"
#include "base/time/timestamp.h"
#include "cli/connection/credentials.h"

namespace velkin::cli::testing {

using http::testing::Reply;
using http::testing::TestRequest;

// The JSON-RPC id of a request body, as written; "null" when there is none.
inline std::string rpcId(const std::string& body) {
  auto parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return "null";
  const json::Value* id = parsed.value->asObject().find("id");
  return id ? json::write(*id) : "null";
}

inline std::string rpcMethod(const std::string& body) {
  auto parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return "";
  const json::Value* m = parsed.value->asObject().find("method");
  return m && m->isString() ? m->asString() : "";
}

// A JSON-RPC result answer to the request.
inline void sendResult(Reply& reply, const TestRequest& request, const std::string& result) {
  reply.send(200, {{"Content-Type", "application/json"}, {"Mcp-Session-Id", "fake-session"}},
             R"({"jsonrpc":"2.0","id":)" + rpcId(request.body) + R"(,"result":)" + result + "}");
}

// A tool result with structured content.
inline void sendToolResult(Reply& reply, const TestRequest& request, const std::string& structured) {
  sendResult(reply, request,
             R"({"content":[{"type":"text","text":"done"}],"structuredContent":)" + structured + "}");
}

class fakeMcpServer {
 public:
  using Handler = std::function<void(const TestRequest&, Reply&)>;

  explicit fakeMcpServer(Handler onCall, std::string serverVersion = "0.60.0")
      : onCall_(std::move(onCall)), version_(std::move(serverVersion)),
        server_([this](const TestRequest& r, Reply& reply) { serve(r, reply); }) {}

  std::string endpoint() const { return server_.url("/mcp"); }
  std::string url(const std::string& path) const { return server_.url(path); }

  // The authorization headers of the requests to /mcp, in order.
  std::vector<std::string> authorizations() const {
    std::lock_guard<std::mutex> lock(mu_);
    return authorizations_;
  }
  int calls() const { return calls_.load(); }

 private:
  void serve(const TestRequest& r, Reply& reply) {
    if (r.target != "/mcp") {
      onCall_(r, reply);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      authorizations_.push_back(r.header("Authorization").value_or(""));
    }
    if (r.method == "DELETE") {
      reply.send(200, {}, "");
      return;
    }
    const std::string method = rpcMethod(r.body);
    if (method == "initialize") {
      sendResult(reply, r,
                 R"({"protocolVersion":"2025-06-18","capabilities":{"tools":{}},"serverInfo":{"name":"fake","version":")" +
                     version_ + R"("}})");
    } else if (method.starts_with("notifications/")) {
      reply.send(202, {}, "");
    } else {
      ++calls_;
      onCall_(r, reply);
    }
  }

  Handler onCall_;
  std::string version_;
  mutable std::mutex mu_;
  std::vector<std::string> authorizations_;
  std::atomic<int> calls_{0};
  http::testing::TestHttpServer server_;
};

// A saved sign-in for the fake server whose access token expires in 30 seconds, so a command
// refreshes it first.
inline credentials expiringSignIn(const fakeMcpServer& server) {
  credentials saved;
  saved.Endpoint = server.endpoint();
  saved.ClientID = "client";
  saved.TokenURL = server.url("/token");
  saved.AccessToken = "expiring-access";
  saved.TokenType = "Bearer";
  saved.RefreshToken = "saved-refresh";
  saved.Expiry = base::Timestamp::fromSystem(std::chrono::system_clock::now() + std::chrono::seconds(30));
  return saved;
}

}  // namespace velkin::cli::testing
