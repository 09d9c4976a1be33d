// An MCP client over the streamable HTTP transport: the initialize exchange, tool calls, tool
// listing and closing. Answers may come as JSON or as an event stream; requests that the server
// sends on a stream are answered ("ping") or refused. There is no standalone event stream, no
// retry and no reconnection. One operation at a time per session.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/http/http.h"
#include "base/json/json.h"

namespace velkin::mcp {

// The protocol version offered by default, and every version whose answer is accepted.
inline constexpr std::string_view latestProtocolVersion = "2025-06-18";
bool supportedProtocolVersion(std::string_view version);

// A bearer token for one request: empty for none; a fault ends the operation with that fault.
struct Token {
  std::string value;
  base::FaultPtr fault;
};

struct Options {
  std::string clientName;
  std::string clientVersion;
  // Asked before every HTTP request. None: no Authorization header.
  std::function<Token(const base::Context&)> tokens;
  // Called when the endpoint answers 401 or 403, with that answer (its body may be read; the client
  // closes it afterwards). A fault ends the operation with that fault; success makes the client send
  // the same request once more. None: a 401 or 403 is an HTTP failure like any other.
  std::function<base::FaultPtr(const base::Context&, http::Response&)> authorize;
  std::string protocolVersion = std::string(latestProtocolVersion);
};

// What the initialize answer told of the server.
struct ServerInfo {
  std::string protocolVersion;             // the version the server chose
  bool named = false;                      // the answer carried serverInfo
  std::string name;                        // serverInfo.name
  std::string version;                     // serverInfo.version
  std::optional<std::string> instructions;  // absent when the answer has none
};

struct ToolResult {
  std::string raw;  // the JSON text of the result, as the server wrote it
  bool isError = false;
  std::vector<std::string> texts;  // the text of each text content, in order
  std::optional<json::Value> structuredContent;  // absent when the result has none
  std::string structuredContentRaw;              // its JSON text as written; empty when absent
};

struct Tool {
  std::string name;
  std::string title;             // empty when none
  std::string annotationsTitle;  // the title in the annotations; empty when none
  std::string description;
  std::string inputSchema;  // the JSON text as written; empty when the tool has none
};

struct ToolPage {
  std::vector<Tool> tools;
  std::string nextCursor;  // empty on the last page
};

template <class T>
struct [[nodiscard]] Outcome {
  T value{};
  base::FaultPtr fault;
  bool ok() const { return !fault; }
};

class Session;

// Performs the initialize exchange with the endpoint and sends notifications/initialized.
// Failures: the transport's fault (wrapped), a JSON-RPC error answer as a FaultKind::JsonRpc fault,
// any other HTTP status as a fault with httpStatus set, and a 404 to a request that carried the
// session id as FaultKind::SessionGone.
Outcome<std::unique_ptr<Session>> connect(const base::Context& ctx, http::Client client,
                                          std::string endpoint, Options options);

class Session {
 public:
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  const ServerInfo& server() const { return server_; }
  const std::string& sessionId() const { return sessionId_; }

  // Calls a tool with arguments given as the JSON text of an object, sent as written.
  Outcome<ToolResult> callTool(const base::Context& ctx, std::string_view name,
                               std::string_view argumentsJson);
  Outcome<ToolResult> callTool(const base::Context& ctx, std::string_view name,
                               const json::Object& arguments);
  // One page of tools; an empty cursor asks for the first.
  Outcome<ToolPage> listTools(const base::Context& ctx, std::string_view cursor = {});
  // Ends the session at the server (DELETE; a 405 is no failure), then closes idle connections.
  // Later operations fail.
  [[nodiscard]] base::FaultPtr close(const base::Context& ctx);

  // A reading of one request's answer.
  struct Exchange;

 private:
  friend Outcome<std::unique_ptr<Session>> connect(const base::Context&, http::Client, std::string,
                                                   Options);
  Session(http::Client client, std::string endpoint, Options options);

  // A result as the server wrote it and as read.
  struct Answer {
    std::string text;
    json::Value value;
  };

  // Sends one JSON-RPC request and gives its result, or a fault.
  Outcome<Answer> request(const base::Context& ctx, std::string_view method, std::string_view paramsJson);
  // Sends a notification or a response; the server answers 202 (or another 2xx).
  base::FaultPtr post(const base::Context& ctx, std::string body, std::string_view what);
  // One HTTP request with the session's headers and its token; a 401 or 403 goes to the authorize
  // hook, and the request is sent once more when it agrees. The faults of the token source and the
  // hook come as they are; a transport fault is wrapped with what was sent.
  http::Result send(const base::Context& ctx, std::string method, std::string body, std::string_view what);
  base::FaultPtr statusFault(int status, std::string_view what, bool carriedSession) const;
  // Takes the messages of an answer until the response to the exchange's request has come; answers
  // the server's own requests on the way.
  base::FaultPtr receiveText(const base::Context& ctx, std::string_view text, Exchange& exchange);
  base::FaultPtr receive(const base::Context& ctx, std::string_view text, const json::Value& message,
                         Exchange& exchange);
  base::FaultPtr readStream(const base::Context& ctx, http::Body& body, Exchange& exchange);
  base::FaultPtr answerRequest(const base::Context& ctx, const json::Value& id, std::string_view method);

  http::Client client_;
  std::string endpoint_;
  Options options_;
  ServerInfo server_;
  std::string sessionId_;
  bool initialized_ = false;  // the protocol version header goes on every later request
  bool closed_ = false;
  int64_t nextId_ = 1;
};

}  // namespace velkin::mcp
