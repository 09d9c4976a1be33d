// The MCP session of one command: connected through the command's guard, it makes the tool calls,
// lists the tools, adds the work session to the tools that take one, and reads tool errors.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/process/context.h"
#include "base/json/json.h"
#include "base/mcp/client.h"
#include "cli/frame/app.h"
#include "cli/frame/input.h"
#include "cli/failures/error.h"
#include "cli/connection/guard.h"
#include "cli/connection/token.h"

namespace velkin::cli {

// Appended to an uncertain failure of a write tool whose request was sent.
inline constexpr std::string_view mayHaveCommitted =
    "; the request was sent, so a write may have committed: read saved state before retrying";

// A tool as tool --list and tool --describe print it.
struct toolInfo {
  std::string Name;
  std::string Title;
  std::string Description;
  json::Value InputSchema;
  std::vector<std::string> Commands;

  // name, title, description, input_schema, commands.
  json::Value toJSON() const;
};

class session {
 public:
  session(App& app, std::unique_ptr<mcp::Session> client, std::shared_ptr<guard> g)
      : app_(app), client_(std::move(client)), guard_(std::move(g)) {}
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // Ends the session at the server unless a call broke it.
  void Close(const base::Context& ctx);
  bool broken() const { return broken_; }
  // The instructions of the initialize answer; empty when it has none.
  std::string instructions() const;

  // Calls the tool with the encoded input: its structured content, or the failure. A request that
  // was sent makes an uncertain failure exit 9.
  [[nodiscard]] std::variant<json::Value, Error> call(const base::Context& ctx, std::string_view tool,
                                                      const encodedInput& input);
  [[nodiscard]] std::variant<std::vector<toolInfo>, Error> listTools(const base::Context& ctx);
  [[nodiscard]] std::variant<toolInfo, Error> describeTool(const base::Context& ctx, std::string_view name);

  guard& requestGuard() { return *guard_; }
  // The MCP client underneath, for a caller that makes its own calls (the event follower); null once
  // closed.
  mcp::Session* client() { return client_.get(); }
  // A call of such a caller broke the session: it is no longer closed at the server.
  void markBroken() { broken_ = true; }

 private:
  App& app_;
  std::unique_ptr<mcp::Session> client_;
  std::shared_ptr<guard> guard_;
  bool broken_ = false;
};

// Opens the MCP session through the guard; the handler's token goes on every request.
[[nodiscard]] std::variant<std::unique_ptr<session>, Error> connect(App& app, const base::Context& ctx,
                                                                    std::shared_ptr<guard> g,
                                                                    const std::optional<oauthHandler>& handler);

// Closes a session on every way out of a command's work.
class sessionCloser {
 public:
  sessionCloser(session& s, base::Context ctx) : s_(s), ctx_(std::move(ctx)) {}
  ~sessionCloser() { s_.Close(ctx_); }
  sessionCloser(const sessionCloser&) = delete;
  sessionCloser& operator=(const sessionCloser&) = delete;

 private:
  session& s_;
  base::Context ctx_;
};

// Starts the command deadline, signs in and connects, then runs the work on the session within the
// deadline; the session is closed and the deadline released on every way out.
Result withSession(App& app, const base::Context& ctx,
                   const std::function<Result(session&, const base::Context&)>& work);

// The input with the work session added as "session_id" (get_work_session) or "work_session" (a
// tool that takes one), unless it is set already; the added key gives the bytes of the decoded input
// encoded again with it.
[[nodiscard]] std::variant<encodedInput, Error> fillSession(const App& app, std::string_view tool,
                                                            const encodedInput& input);

// The failure of a result marked as an error, from its text contents.
Error toolError(const std::vector<std::string>& texts);
// The failure the JSON error block describes, or none when the block is not acceptable.
[[nodiscard]] std::optional<Error> blockError(std::string_view text, std::string_view block);

}  // namespace velkin::cli
