/*
 * Speaks the client side of MCP over HTTP: JSON-RPC messages go out as POSTs to one endpoint, and
 * an answer comes back as a JSON body or an event stream. connect runs the initialize exchange and
 * fills the session's state, which later requests repeat as headers. callTool and listTools build
 * params for request, which checks status and media type and passes each JSON text through
 * receiveText to receive until the response with its id turns up. An Exchange holds what is known
 * of that one answer. close ends the session with a DELETE when the server gave it an id.
 */
#include "base/mcp/client.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/mcp/json_span.h"
#include "base/mcp/sse.h"

namespace velkin::mcp {

namespace {

using base::Context;
using base::FaultKind;
using base::FaultPtr;

constexpr size_t messageLimit = 16 * 1024 * 1024;  // one answer or one event
constexpr size_t drainLimit = 64 * 1024;           // of a body that is thrown away
constexpr size_t readChunk = 16 * 1024;

// Versions accepted in the server's answer to initialize, besides the one that was asked for.
constexpr std::array<std::string_view, 3> knownVersions = {"2025-06-18", "2025-03-26", "2024-11-05"};

// The JSON-RPC code for an unknown method, sent back for server requests other than ping.
constexpr int methodNotFound = -32601;

// An answer that breaks the protocol, worded for a person.
FaultPtr answerFault(std::string message) { return base::makeFault(FaultKind::BadAnswer, std::move(message)); }

// The shift by 20 turns bytes into MiB: 16 * 1024 * 1024 gives 16.
FaultPtr tooLarge() {
  return answerFault("the server's answer is larger than " + std::to_string(messageLimit >> 20) + " MiB");
}

// A value the server chose, shown in a message only when it is short and plain.
std::optional<std::string> shown(std::string_view value) {
  if (value.empty() || value.size() > 60) return std::nullopt;
  // Spaces, control characters and bytes outside ASCII are refused too, so what is shown is one
  // printable word; callers supply other wording for nullopt.
  for (unsigned char c : value)
    if (c < 0x21 || c > 0x7e || c == '\\') return std::nullopt;
  return std::string(value);
}

// Reads what is left of a body up to a bound, so a short answer frees its connection, then closes it.
void drain(http::Body& body) {
  (void)http::readAll(body, drainLimit);  // the bytes are thrown away; a failed read only ends the draining
  (void)body.close();  // nothing of the body is wanted, so a failed close loses nothing
}

// The media type of a Content-Type value, in lower case, without its parameters.
std::string mediaType(const http::Headers& headers) {
  std::string type = headers.get("Content-Type").value_or("");
  // Without a semicolon find gives npos and substr keeps the whole value. " Application/JSON ;
  // charset=utf-8" ends up as "application/json", and a missing header as an empty string.
  type = type.substr(0, type.find(';'));
  auto first = type.find_first_not_of(" \t");
  auto last = type.find_last_not_of(" \t");
  type = first == std::string::npos ? std::string() : type.substr(first, last - first + 1);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return type;
}

// The id is sent back as a header value, so only visible ASCII passes; a space or line break in it
// is refused, as is an empty id, which here means having no session id.
bool validSessionId(std::string_view id) {
  if (id.empty()) return false;
  for (unsigned char c : id)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

// Gives a complete JSON string literal, quotation marks included, ready to be joined into the
// request texts built by hand below.
std::string quoted(std::string_view s) {
  std::string out;
  json::writeString(out, s);
  return out;
}

// Null stands for a missing member and for one of another type alike. The pointer leads into
// object, so it must not be used after object changes or goes away.
const std::string* stringMember(const json::Object& object, std::string_view key) {
  const json::Value* v = object.find(key);
  return v && v->isString() ? &v->asString() : nullptr;
}

// The fault of a JSON-RPC error object; text is the error member's JSON text.
FaultPtr rpcFault(const json::Value& error, std::string_view text) {
  // Each member is taken only if it has the expected type, so even an error that is no object
  // yields a fault, with the default message.
  auto fault = std::make_shared<base::Fault>();
  fault->kind = FaultKind::JsonRpc;
  if (error.isObject()) {
    const json::Object& object = error.asObject();
    if (const json::Value* code = object.find("code"); code && code->isNumber())
      fault->rpcCode = code->toInt64().value_or(0);
    if (const std::string* message = stringMember(object, "message")) fault->message = *message;
    // data can be any JSON value, so its text is kept as the server wrote it.
    if (auto data = memberText(text, "data")) fault->rpcData = std::string(*data);
  }
  if (fault->message.empty()) fault->message = "the server answered with a JSON-RPC error";
  return fault;
}

}  // namespace

bool supportedProtocolVersion(std::string_view version) {
  return std::find(knownVersions.begin(), knownVersions.end(), version) != knownVersions.end();
}

// The reading of one request's answer: the messages that arrive until the response to it.
struct Session::Exchange {
  int64_t id = 0;
  // Set once a response with this id is seen, even one that carries an error or lacks a result;
  // answer then holds the outcome, good or bad.
  bool answered = false;
  Outcome<Answer> answer;
  std::string otherId;  // the JSON text of the id of the first response to another request
};

namespace {

// Used when the answer ended without our response but another one was seen. The foreign id is
// quoted only if shown lets it through.
FaultPtr otherRequest(const Session::Exchange& exchange) {
  const std::string ours = std::to_string(exchange.id);
  if (auto other = shown(exchange.otherId))
    return answerFault("the server's answer is to another request (JSON-RPC id " + *other + ", not " + ours + ")");
  return answerFault("the server's answer is to another request, not to JSON-RPC id " + ours);
}

}  // namespace

Session::Session(http::Client client, std::string endpoint, Options options)
    : client_(std::move(client)), endpoint_(std::move(endpoint)), options_(std::move(options)) {}

Session::~Session() = default;

http::Result Session::send(const Context& ctx, std::string method, std::string body, std::string_view what) {
  // Runs at most twice, since only attempt 0 can reach continue. The request is built anew each
  // time because client_.send takes it by move; method and body are copied in so that they remain
  // for the second attempt.
  for (int attempt = 0;; ++attempt) {
    http::Request request;
    request.method = method;
    request.url = endpoint_;
    request.context = ctx;
    if (method == "POST") {
      request.headers.add("Accept", "application/json, text/event-stream");
      request.headers.add("Content-Type", "application/json");
    }
    if (options_.tokens) {
      // Asked for on each attempt, so a token that authorize has renewed is the one the second
      // attempt carries. An empty token sends no Authorization header.
      Token token = options_.tokens(ctx);
      if (token.fault) return http::Result{{}, token.fault};
      if (!token.value.empty()) request.headers.add("Authorization", "Bearer " + token.value);
    }
    if (!sessionId_.empty()) request.headers.add("Mcp-Session-Id", sessionId_);
    // While connect is still initializing no version is agreed, so the initialize request goes out
    // without this header.
    if (initialized_) request.headers.add("MCP-Protocol-Version", server_.protocolVersion);
    request.body = body;
    http::Result result = client_.send(std::move(request));
    // Only a failure to get a response is a fault here. An HTTP error status comes back as a
    // normal result, for the caller to judge.
    if (!result.ok()) return http::Result{{}, base::wrapFault("sending " + std::string(what), result.fault)};
    int status = result.response.status;
    if ((status == 401 || status == 403) && options_.authorize && attempt == 0) {
      // authorize is handed the response while its body is still open, so the close has to come
      // after it. If the second attempt is refused as well, that response is returned as it is.
      FaultPtr refused = options_.authorize(ctx, result.response);
      (void)result.response.body->close();  // the refusal is answered; its body is not wanted
      if (refused) return http::Result{{}, refused};
      continue;
    }
    return result;
  }
}

// A 404 means a lost session only if the request carried a session id; a 404 to the first
// initialize is reported as a plain HTTP status.
FaultPtr Session::statusFault(int status, std::string_view what, bool carriedSession) const {
  auto fault = std::make_shared<base::Fault>();
  fault->httpStatus = status;
  if (status == 404 && carriedSession) {
    fault->kind = FaultKind::SessionGone;
    fault->message = "the server no longer knows the MCP session (HTTP 404 to " + std::string(what) + ")";
  } else {
    fault->message = "the MCP endpoint answered HTTP " + std::to_string(status) + " to " + std::string(what);
  }
  return fault;
}

// For messages that expect no JSON-RPC response: the body is thrown away whatever the status, and
// only a status outside 200 to 299 is a fault.
FaultPtr Session::post(const Context& ctx, std::string body, std::string_view what) {
  bool carriedSession = !sessionId_.empty();
  http::Result result = send(ctx, "POST", std::move(body), what);
  if (!result.ok()) return result.fault;
  http::Response& response = result.response;
  drain(*response.body);
  if (response.status < 200 || response.status > 299)
    return statusFault(response.status, what, carriedSession);
  return nullptr;
}

FaultPtr Session::answerRequest(const Context& ctx, const json::Value& id, std::string_view method) {
  // The id is written back as the JSON value it came as, so a string stays a string. A ping with
  // id 5 is answered with {"jsonrpc":"2.0","id":5,"result":{}}.
  std::string body = R"({"jsonrpc":"2.0","id":)" + json::write(id);
  if (method == "ping")
    body += R"(,"result":{}})";
  else
    body += R"(,"error":{"code":)" + std::to_string(methodNotFound) + R"(,"message":"Method not found"}})";
  return post(ctx, std::move(body), "the answer to the server's " + std::string(method) + " request");
}

// text and message are the same JSON, once as written and once parsed: decisions are made on
// message, while raw parts are cut from text. A null return means only that nothing failed;
// exchange.answered tells whether the response has come.
FaultPtr Session::receive(const Context& ctx, std::string_view text, const json::Value& message,
                          Exchange& exchange) {
  if (message.isArray()) {
    auto texts = elementTexts(text);
    const json::Array& members = message.asArray();
    // Texts and parsed members are paired by index, so the two lists must have the same length.
    if (!texts || texts->size() != members.size()) return answerFault("the server's answer holds a malformed batch");
    // Stops at our response; messages behind it in the batch are not handled.
    for (size_t i = 0; i < members.size() && !exchange.answered; ++i)
      if (FaultPtr fault = receive(ctx, (*texts)[i], members[i], exchange)) return fault;
    return nullptr;
  }
  if (!message.isObject()) return answerFault("the server's answer is no JSON-RPC message");
  const json::Object& object = message.asObject();
  const json::Value* id = object.find("id");
  // This test comes before the id is compared, because the server numbers its own requests and may
  // use the same id as ours.
  if (const std::string* method = stringMember(object, "method")) {
    if (!id || id->isNull()) return nullptr;  // a notification
    // The server's request is answered in the middle of reading our own answer, and a failure to
    // do so ends our request too.
    return answerRequest(ctx, *id, *method);
  }
  if (!id || !id->isNumber() || id->toInt64() != exchange.id) {  // not ours
    // Reading goes on after a foreign response, as ours may still follow. Only the first such id
    // is kept, for otherRequest to name.
    if (exchange.otherId.empty()) exchange.otherId = id ? json::write(*id) : "null";
    return nullptr;
  }
  // Set before the contents are checked, so an error or a malformed response also ends the
  // reading.
  exchange.answered = true;
  if (const json::Value* error = object.find("error")) {
    exchange.answer.fault = rpcFault(*error, memberText(text, "error").value_or(""));
    return nullptr;
  }
  const json::Value* result = object.find("result");
  auto resultText = memberText(text, "result");
  if (!result || !resultText) {
    exchange.answer.fault = answerFault("the server's answer holds neither a result nor an error");
    return nullptr;
  }
  exchange.answer.value = Answer{std::string(*resultText), *result};
  return nullptr;
}

FaultPtr Session::receiveText(const Context& ctx, std::string_view text, Exchange& exchange) {
  json::Parsed parsed = json::parse(text);
  // Too much nesting is told apart from broken syntax, since such an answer may be valid JSON that
  // exceeds the parser's limit.
  if (!parsed && parsed.error.tooDeep)
    return answerFault("the server's answer nests deeper than " + std::to_string(json::maxDepth) + " levels");
  if (!parsed) return answerFault("the server's answer is not JSON");
  return receive(ctx, text, *parsed.value, exchange);
}

FaultPtr Session::readStream(const Context& ctx, http::Body& body, Exchange& exchange) {
  // The parser lives across reads because a chunk can end in the middle of an event.
  SseParser parser(messageLimit);
  std::string buffer(readChunk, '\0');
  for (;;) {
    // Checked before each read, so a cancelled context ends the loop between chunks; its fault is
    // returned without the CutOff kind.
    if (FaultPtr ended = ctx.err()) return ended;
    http::ReadResult r = body.read(buffer.data(), buffer.size());
    if (r.fault) return base::wrapFault(FaultKind::CutOff, "the event stream broke before the response", r.fault);
    if (r.end()) {
      // If a response to another request was seen, the mismatch explains more than the early end
      // does.
      if (!exchange.otherId.empty()) return otherRequest(exchange);
      return base::makeFault(FaultKind::CutOff, "the event stream ended before the response");
    }
    for (const SseEvent& event : parser.feed(std::string_view(buffer.data(), r.n))) {
      // An event without a type counts as a message; other types are skipped.
      if (!event.type.empty() && event.type != "message") continue;
      if (event.data.empty()) continue;  // an event that only carries an id
      if (FaultPtr fault = receiveText(ctx, event.data, exchange)) return fault;
      // Returns without waiting for the stream to end, as a server may keep it open; request
      // closes the body.
      if (exchange.answered) return nullptr;
    }
    // Looked at after the events of this chunk, so a response completed ahead of the oversized
    // event still counts.
    if (parser.fault()) return tooLarge();  // its only faults are of size
  }
}

Outcome<Session::Answer> Session::request(const Context& ctx, std::string_view method,
                                          std::string_view paramsJson) {
  Exchange exchange;
  // Each request takes a new id, even if sending then fails, so a late response cannot be taken
  // for the answer to a later request.
  exchange.id = nextId_++;
  // paramsJson is joined in as it stands and must already be valid JSON; only method is quoted
  // here.
  std::string body = R"({"jsonrpc":"2.0","id":)" + std::to_string(exchange.id) +
                     R"(,"method":)" + quoted(method) + R"(,"params":)" + std::string(paramsJson) + "}";
  bool carriedSession = !sessionId_.empty();
  http::Result result = send(ctx, "POST", std::move(body), method);
  if (!result.ok()) return {{}, result.fault};
  http::Response& response = result.response;
  if (response.status < 200 || response.status > 299) {
    drain(*response.body);
    return {{}, statusFault(response.status, method, carriedSession)};
  }
  // The session id is taken only from the answer to initialize; a header on later answers cannot
  // replace it. A server that sends none gets requests without the header and no DELETE from
  // close.
  if (!initialized_) {
    if (auto id = response.headers.get("Mcp-Session-Id")) {
      if (!validSessionId(*id)) {
        drain(*response.body);
        return {{}, answerFault("the server gave a session id that cannot be sent back")};
      }
      sessionId_ = *id;
    }
  }
  std::string type = mediaType(response.headers);
  std::string encoding = response.headers.get("Content-Encoding").value_or("");
  std::transform(encoding.begin(), encoding.end(), encoding.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  FaultPtr fault;
  // Tested ahead of the media type, because compressed bytes would otherwise reach the parser and
  // be reported as not JSON.
  if (!encoding.empty() && encoding != "identity") {
    // Nothing asked for a compressed answer.
    drain(*response.body);
    fault = answerFault("the server's answer is " + shown(encoding).value_or("compressed") +
                        "-encoded, which was not asked for");
  } else if (type == "application/json") {
    http::ReadAllResult all = http::readAll(*response.body, messageLimit + 1);
    (void)response.body->close();  // the answer is read; a failed read shows in all.fault
    // A failed or cut read is reported as such before the text is parsed, since half an answer
    // would only look like bad JSON.
    if (all.fault)
      fault = base::wrapFault(FaultKind::CutOff, "reading the answer to " + std::string(method), all.fault);
    else if (all.truncated)
      fault = tooLarge();
    else
      fault = receiveText(ctx, all.data, exchange);
  } else if (type == "text/event-stream") {
    fault = readStream(ctx, *response.body, exchange);
    (void)response.body->close();  // the stream is read; a failed read shows in fault
  } else {
    drain(*response.body);
    fault = answerFault(type.empty() ? "the server answered with no content type, not JSON"
                                     : "the server answered " + shown(type).value_or("a content type") + ", not JSON");
  }
  if (fault) return {{}, fault};
  if (!exchange.answered) {
    if (!exchange.otherId.empty()) return {{}, otherRequest(exchange)};
    return {{}, answerFault("the server's answer holds no response to the request")};
  }
  // The answer may itself carry a fault, from a JSON-RPC error. The explicit move is needed
  // because a member of a local variable is not moved from by itself.
  return std::move(exchange.answer);
}

Outcome<std::unique_ptr<Session>> connect(const Context& ctx, http::Client client, std::string endpoint,
                                          Options options) {
  std::unique_ptr<Session> session(new Session(std::move(client), std::move(endpoint), std::move(options)));
  // options has been moved into the session, so from here on the settings are read there.
  const Options& opts = session->options_;
  std::string params = R"({"protocolVersion":)" + quoted(opts.protocolVersion) +
                       R"(,"capabilities":{},"clientInfo":{"name":)" + quoted(opts.clientName) +
                       R"(,"version":)" + quoted(opts.clientVersion) + "}}";
  // initialized_ is still false during this call, which is what lets request store the session id.
  auto answer = session->request(ctx, "initialize", params);
  if (!answer.ok()) return {nullptr, answer.fault};
  const json::Value& result = answer.value.value;
  if (!result.isObject()) return {nullptr, answerFault("the server's answer to initialize is no object")};
  const json::Object& object = result.asObject();
  ServerInfo& server = session->server_;
  const std::string* version = stringMember(object, "protocolVersion");
  if (!version) return {nullptr, answerFault("the server's answer to initialize names no protocol version")};
  // The server may choose a version other than the one asked for, as long as it is in
  // knownVersions.
  if (*version != opts.protocolVersion && !supportedProtocolVersion(*version))
    return {nullptr, answerFault("the server chose MCP protocol version " + quoted(*version) +
                                       ", which this client does not speak")};
  server.protocolVersion = *version;
  if (const json::Value* info = object.find("serverInfo"); info && info->isObject()) {
    server.named = true;
    if (const std::string* name = stringMember(info->asObject(), "name")) server.name = *name;
    if (const std::string* v = stringMember(info->asObject(), "version")) server.version = *v;
  }
  if (const std::string* instructions = stringMember(object, "instructions"))
    server.instructions = *instructions;
  // Set after the version is stored and before the notification is posted, so that the
  // notification already carries the version header.
  session->initialized_ = true;
  // If the notification fails, the caller gets no session, although initialize itself was
  // answered.
  if (FaultPtr fault = session->post(ctx, R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                                     "notifications/initialized"))
    return {nullptr, fault};
  return {std::move(session), nullptr};
}

Outcome<ToolResult> Session::callTool(const Context& ctx, std::string_view name,
                                      std::string_view argumentsJson) {
  if (closed_) return {{}, base::makeFault(FaultKind::Generic, "the MCP session is closed")};
  // Parsed only to check it: the original text goes into params, so numbers keep their digits, and
  // text that is not one object cannot alter the request around it.
  json::Parsed arguments = json::parse(argumentsJson);
  if (!arguments || !arguments.value->isObject())
    return {{}, base::makeFault(FaultKind::Generic, "the tool arguments are not one JSON object")};
  std::string params =
      R"({"name":)" + quoted(name) + R"(,"arguments":)" + std::string(argumentsJson) + "}";
  auto answer = request(ctx, "tools/call", params);
  if (!answer.ok()) return {{}, answer.fault};
  if (!answer.value.value.isObject()) return {{}, answerFault("the server's answer to tools/call is no object")};
  json::Object& object = answer.value.value.asObject();
  ToolResult out;
  // Moves the text only; object refers to the parsed value, which stays usable.
  out.raw = std::move(answer.value.text);
  if (const json::Value* isError = object.find("isError"); isError && isError->isBool())
    out.isError = isError->asBool();
  // Only text items are collected, in order. Items of other types, or without a string text, are
  // passed over but remain in raw.
  if (const json::Value* content = object.find("content"); content && content->isArray()) {
    for (const json::Value& item : content->asArray()) {
      if (!item.isObject()) continue;
      const std::string* type = stringMember(item.asObject(), "type");
      const std::string* text = stringMember(item.asObject(), "text");
      if (type && *type == "text" && text) out.texts.push_back(*text);
    }
  }
  if (json::Value* structured = object.find("structuredContent")) {
    out.structuredContent = std::move(*structured);  // the answer is not read again
    // Cut from out.raw, because answer.value.text was moved there above.
    out.structuredContentRaw = std::string(memberText(out.raw, "structuredContent").value_or(""));
  }
  return {std::move(out), nullptr};
}

Outcome<ToolResult> Session::callTool(const Context& ctx, std::string_view name,
                                      const json::Object& arguments) {
  // The written JSON is a temporary that lives until the whole return expression is done, so the
  // view stays valid throughout the call.
  return callTool(ctx, name, std::string_view(json::write(json::Value(arguments))));
}

// Fetches one page; an empty cursor asks for the first, and nextCursor of one page is the cursor
// for the next.
Outcome<ToolPage> Session::listTools(const Context& ctx, std::string_view cursor) {
  if (closed_) return {{}, base::makeFault(FaultKind::Generic, "the MCP session is closed")};
  std::string params = cursor.empty() ? "{}" : R"({"cursor":)" + quoted(cursor) + "}";
  auto answer = request(ctx, "tools/list", params);
  if (!answer.ok()) return {{}, answer.fault};
  const json::Value& result = answer.value.value;
  const json::Value* tools = result.isObject() ? result.asObject().find("tools") : nullptr;
  auto toolsText = memberText(answer.value.text, "tools");
  auto texts = toolsText ? elementTexts(*toolsText) : std::nullopt;
  // A non-null tools also proves that result is an object, which the later asObject call relies
  // on. Equal sizes let each tool be paired with its own text.
  if (!tools || !tools->isArray() || !texts || texts->size() != tools->asArray().size())
    return {{}, answerFault("the server's answer to tools/list holds no list of tools")};
  ToolPage page;
  for (size_t i = 0; i < texts->size(); ++i) {
    const json::Value& item = tools->asArray()[i];
    // One entry that is no object fails the whole page, whereas a missing or mistyped name, title
    // or description just leaves that field as it was.
    if (!item.isObject()) return {{}, answerFault("the server's answer to tools/list holds a tool that is no object")};
    const json::Object& tool = item.asObject();
    Tool t;
    if (const std::string* s = stringMember(tool, "name")) t.name = *s;
    if (const std::string* s = stringMember(tool, "title")) t.title = *s;
    if (const std::string* s = stringMember(tool, "description")) t.description = *s;
    if (const json::Value* annotations = tool.find("annotations"); annotations && annotations->isObject())
      if (const std::string* s = stringMember(annotations->asObject(), "title")) t.annotationsTitle = *s;
    // The schema is kept as the server's own text, cut from this tool's entry.
    if (auto schema = memberText((*texts)[i], "inputSchema")) t.inputSchema = std::string(*schema);
    page.tools.push_back(std::move(t));
  }
  if (const std::string* next = stringMember(result.asObject(), "nextCursor")) page.nextCursor = *next;
  return {std::move(page), nullptr};
}

FaultPtr Session::close(const Context& ctx) {
  if (closed_) return nullptr;
  // Set before the DELETE goes out, so a second close does nothing even if the first one failed,
  // and callTool and listTools refuse from here on.
  closed_ = true;
  FaultPtr fault;
  if (!sessionId_.empty()) {
    http::Result result = send(ctx, "DELETE", "", "DELETE");
    if (!result.ok()) {
      fault = result.fault;
    } else {
      int status = result.response.status;
      drain(*result.response.body);
      // 405 is how a server says that it does not let clients end sessions, so it is no failure.
      if ((status < 200 || status > 299) && status != 405) fault = statusFault(status, "DELETE", true);
    }
  }
  // Reached whether or not the DELETE worked, and after its body is drained, so idle connections
  // are let go in either case.
  client_.closeIdle();
  return fault;
}

}  // namespace velkin::mcp
