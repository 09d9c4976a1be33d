/*
 * Runs a command's tool calls over one MCP connection and turns faults and error results into the
 * CLI's Error. withSession sets the path: it derives a deadline, authorizes, connects through the
 * guard that authorization made, runs the work, then closes the session. session::call fills in
 * the work session, sends the request and reads the guard's sent count on both sides of it to
 * judge how uncertain a failure is. A result marked as an error goes to toolError, which prefers
 * the JSON block in the second text and otherwise parses the first.
 */
#include "cli/connection/session.h"

#include <cmath>

#include "base/mcp/json_span.h"
#include "base/text/text.h"
#include "cli/catalogue/catalogue.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/failures/failure_patterns.h"
#include "cli/frame/http_client.h"
#include "cli/frame/input.h"
#include "cli/failures/rate_limit.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {

namespace {

// Counted in bytes; a block of exactly 8192 is still read.
constexpr size_t blockLimit = 8192;
constexpr size_t dataLimit = 2048;
constexpr size_t messageLimit = 500;

// Accepts 1 to 40 lower-case ASCII letters and underscores: "not_found" passes, "Not-Found" and
// "error2" do not.
bool errorWord(std::string_view s) {
  if (s.empty() || s.size() > 40) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

// Exactly 32 lower-case hex digits; a UUID written with dashes has 36 characters and fails on
// length.
bool referenceShape(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The pointer refers into o and lasts no longer than it does. Null covers both a missing member
// and one that is not a string.
const std::string* textMember(const json::Object& o, std::string_view key) {
  const json::Value* v = o.find(key);
  return v && v->isString() ? &v->asString() : nullptr;
}

// Judged by name alone, so a tool outside these patterns counts as a write and can get the
// mayHaveCommitted warning.
bool readOnlyTool(std::string_view tool) {
  return tool == "velkin_status" || tool.starts_with("get_") || tool.starts_with("list_");
}

bool uncertainCode(std::string_view code) {
  return code == "unreachable" || code == "unavailable" || code == "unexpected" || code == "canceled";
}

}  // namespace

json::Value toolInfo::toJSON() const {
  json::Object o = json::Object::record();
  o.set("name", Name);
  o.set("title", Title);
  o.set("description", Description);
  o.set("input_schema", InputSchema);
  json::Array commands;
  for (const auto& c : Commands) commands.emplace_back(c);
  o.set("commands", std::move(commands));
  return o;
}

std::variant<std::unique_ptr<session>, Error> connect(App& app, const base::Context& ctx, std::shared_ptr<guard> g,
                                                      const std::optional<oauthHandler>& handler) {
  // Only the limit comes from the app's client here; requests travel through the guard.
  const auto limit = app.httpClient ? app.httpClient->limit() : http::Client::defaultLimit;
  http::Client client(g, limit);
  mcp::Options options;
  options.clientName = "velkin";
  options.clientVersion = app.version;
  if (handler) {
    // The closure holds its own copy, so it does not depend on the caller's handler staying alive.
    auto tokens = handler->tokens;
    options.tokens = [tokens](const base::Context& c) {
      tokenOutcome t = tokens(c);
      return mcp::Token{t.token.accessToken, t.fault};
    };
    options.authorize = handler->authorize;
  }
  auto outcome = mcp::connect(ctx, std::move(client), app.endpoint, std::move(options));
  // The guard was copied into the client rather than moved, because failure still reads it here.
  if (!outcome.ok()) return failure(outcome.fault, *g);
  const mcp::ServerInfo& server = outcome.value->server();
  if (server.named) app.serverVersion = server.version;
  return std::make_unique<session>(app, std::move(outcome.value), std::move(g));
}

void session::Close(const base::Context& ctx) {
  // The reset below makes a second Close do nothing. A broken session keeps its client_, so
  // client() stays non-null for it.
  if (broken_ || !client_) return;
  // Ending the session is a courtesy to the server: the command's outcome is settled already.
  (void)client_->close(ctx);
  client_.reset();
}

// Needs a client_, so call it before Close has reset the session.
std::string session::instructions() const { return client_->server().instructions.value_or(""); }

std::variant<json::Value, Error> session::call(const base::Context& ctx, std::string_view tool,
                                               const encodedInput& input) {
  auto filled = fillSession(app_, tool, input);
  if (auto* e = std::get_if<Error>(&filled)) return *e;
  const std::string& arguments = std::get<encodedInput>(filled).text();

  // Connecting has already sent requests through this guard, so only the rise matters: 2 before
  // and 3 after means this call was sent.
  const int64_t before = guard_->sentCount();
  mcp::Outcome<mcp::ToolResult> outcome;
  try {
    outcome = client_->callTool(ctx, tool, std::string_view(arguments));
  } catch (...) {
    if (guard_->sentCount() > before) app_.sent = true;
    // Makes the later Close, run by sessionCloser while the exception unwinds, skip the server.
    broken_ = true;
    throw;
  }
  const int64_t after = guard_->sentCount();
  const bool written = after > before;
  if (written) app_.sent = true;

  if (!outcome.ok()) {
    Error e = failure(outcome.fault, *guard_);
    const bool refused = guard_->refused();
    // An exit 1 or 7 becomes 9 only if the request went out, the guard did not refuse and no
    // server reference came back. An exit 7 with an unchanged sent count stays 7.
    if (written && !refused && e.reference.empty() && (e.exit == 1 || e.exit == 7)) e.exit = 9;
    // The warning depends on the code, not the exit, so a read-only tool can end with exit 9 and
    // still keep its plain message.
    if (uncertainCode(e.code) && !readOnlyTool(tool) && written && !refused) e.message += mayHaveCommitted;
    return e;
  }
  if (outcome.value.isError) return toolError(outcome.value.texts);
  return std::move(outcome.value.structuredContent).value_or(json::Value());
}

std::variant<std::vector<toolInfo>, Error> session::listTools(const base::Context& ctx) {
  std::vector<toolInfo> tools;
  std::string cursor;
  // The first page is asked for with an empty cursor, and an empty nextCursor ends the loop. A
  // fault on a later page discards the tools already gathered.
  do {
    auto page = client_->listTools(ctx, cursor);
    if (!page.ok()) return failure(page.fault, *guard_);
    for (const mcp::Tool& t : page.value.tools) {
      toolInfo info;
      info.Name = t.name;
      info.Title = t.title.empty() ? t.annotationsTitle : t.title;
      info.Description = t.description;
      if (!t.inputSchema.empty()) {
        // A schema that does not parse leaves InputSchema at its default; the tool is still
        // listed.
        if (auto parsed = json::parse(t.inputSchema)) info.InputSchema = std::move(*parsed.value);
      }
      info.Commands = commandsOf(t.name);
      if (t.name == "list_events") info.Commands.push_back("notifications --follow");
      tools.push_back(std::move(info));
    }
    cursor = page.value.nextCursor;
  } while (!cursor.empty());
  return tools;
}

// Reads every page before looking, so a paging failure is reported even if the tool was on an
// earlier page. Names match exactly.
std::variant<toolInfo, Error> session::describeTool(const base::Context& ctx, std::string_view name) {
  auto listed = listTools(ctx);
  if (auto* e = std::get_if<Error>(&listed)) return *e;
  for (auto& t : std::get<std::vector<toolInfo>>(listed))
    if (t.Name == name) return std::move(t);
  return newError(3, "not_found", "the server registers no tool of that name; run velkin tool --list");
}

Result withSession(App& app, const base::Context& ctx,
                   const std::function<Result(session&, const base::Context&)>& work) {
  const base::Context deadline = ctx.withTimeout(app.commandTimeout);
  // Declared before the closer and therefore destroyed after it: the session is closed while the
  // deadline context has not yet been cancelled here.
  struct release {
    base::Context c;
    ~release() { c.cancel(); }
  } released{deadline};
  // Comes before authorize because that may itself send a token refresh, and preparation must
  // precede the command's first request.
  app.prepareConnection();
  auto authorized = authorize(app, deadline);
  if (auto* e = std::get_if<Error>(&authorized)) return *e;
  auto& auth = std::get<authorization>(authorized);
  auto connected = connect(app, deadline, auth.g, auth.handler);
  if (auto* e = std::get_if<Error>(&connected)) return *e;
  session& s = *std::get<std::unique_ptr<session>>(connected);
  sessionCloser closer(s, deadline);
  return work(s, deadline);
}

// Returns the input with its original bytes unless a key is really added; only then is the text
// encoded anew.
std::variant<encodedInput, Error> fillSession(const App& app, std::string_view tool, const encodedInput& input) {
  if (app.workSession.empty()) return input;
  std::string_view key;
  if (tool == "get_work_session")
    key = "session_id";
  else if (workSessionTools().contains(tool))
    key = "work_session";
  else
    return input;
  encodedInput decoded;
  if (Result e = input.normalized(decoded)) return *e;
  if (decoded.has(key)) return input;
  // Only the app's value is lower-cased; a value already in the input is left as written.
  encodedInput filled = decoded.with(key, text::toLower(app.workSession));
  // The added key can push an input that was within the limit over it, so the size is checked
  // again.
  if (Result e = checkInputLimit(filled)) return *e;
  return filled;
}

Error toolError(const std::vector<std::string>& texts) {
  if (texts.empty())
    return newError(9, "unknown", "the server returned an error in a format this CLI cannot read");
  if (texts.size() >= 2) {
    // A block that is not accepted is no error in itself: the first text is still parsed below.
    if (auto e = blockError(texts[0], texts[1])) return *e;
  }
  return parseToolError(texts[0], commandsOf);
}

std::optional<Error> blockError(std::string_view text, std::string_view block) {
  if (block.size() > blockLimit) return std::nullopt;
  auto parsed = json::parse(block);
  if (!parsed || !parsed.value->isObject()) return std::nullopt;
  const json::Value* err = parsed.value->asObject().find("error");
  if (!err || !err->isObject()) return std::nullopt;
  const json::Object& fields = err->asObject();
  const std::string* code = textMember(fields, "code");
  const std::string* reason = textMember(fields, "reason");
  const std::string* reference = textMember(fields, "reference");
  // All three members must be present and well formed; one bad member rejects the whole block.
  if (!code || !reason || !reference || !errorWord(*code) || !errorWord(*reason) || !referenceShape(*reference))
    return std::nullopt;

  json::Object data;
  // Missing data leaves an empty object, but data that is too long or not an object rejects the
  // block.
  if (const json::Value* given = fields.find("data")) {
    // The size is taken from the block's text, going through error first so that a data member
    // elsewhere in the block is not measured.
    auto errorText = mcp::memberText(block, "error");
    auto dataText = errorText ? mcp::memberText(*errorText, "data") : std::nullopt;
    if (!dataText || dataText->size() > dataLimit) return std::nullopt;
    if (!given->isObject()) return std::nullopt;
    data = given->asObject();
  }

  const std::string_view trimmed = text::trimSpace(text);
  std::string message = "the server refused the call";
  std::string first;
  if (toolErrorPattern().capturePart(trimmed, &first))
    message = text::bounded(first, messageLimit);

  const json::Value* retry = data.find("retry_after_seconds");
  std::optional<int64_t> retryAfter;
  if (retry && retry->isNumber()) {
    // Only whole, non-negative numbers count: 30 is kept, 2.5 and -1 are ignored. Large values are
    // capped before the cast, since converting an out-of-range double to int64_t is undefined.
    if (auto seconds = retry->toDouble(); seconds && *seconds >= 0 && std::floor(*seconds) == *seconds)
      retryAfter = *seconds >= static_cast<double>(maxRetryAfterSeconds) ? maxRetryAfterSeconds
                                                                          : static_cast<int64_t>(*seconds);
  }
  // retry points into data, so it had to be read before data is moved away here.
  Error e = serverError(*code, *reason, std::move(message), *reference, std::move(data), commandsOf);
  if (retryAfter) e.retryAfter = retryAfter;
  return e;
}

}  // namespace velkin::cli
