/*
 * Connects the follower to the server over an MCP session and fetches list_events pages as JSON
 * text. The link and the session's handler draw on one token source, which records its last
 * failure, so that open and call can report a sign-in problem instead of the connection error it
 * led to. open must succeed before call, which needs the session that open stores; close and drop
 * both leave the link disconnected.
 */
#include "cli/follow/follow_link.h"

#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/connection/session.h"

namespace velkin::cli {

namespace {

class mcpLink : public followLink {
 public:
  mcpLink(App& app, const base::Context& ctx) : app_(app), tokens_(app, ctx) {}

  followTokens& tokens() { return tokens_; }

  Result open(const base::Context& ctx) override {
    bool noAuth = app_.globals.noAuth;
    auto g = newGuard(app_, tokens_.staticToken.has_value(), false);
    std::optional<oauthHandler> handler;
    if (!noAuth) {
      // Must come before the first Token call, which reads the saved sign-in through this guard.
      tokens_.use(g);
      if (!tokens_.staticToken) {
        tokenOutcome first = tokens_.Token();
        if (!first.ok()) {
          if (auto recorded = tokens_.failed()) return recorded;
          return failure(first.fault, *g);
        }
      }
      g->expectAuthorize();
      handler = sessionHandler({}, g);
      // Captures the link, so the link must outlive the handler; the context passed in is ignored
      // in favour of the one given at construction.
      handler->tokens = [this](const base::Context&) { return tokens_.Token(); };
    }
    auto connected = connect(app_, ctx, g, handler);
    if (auto* e = std::get_if<Error>(&connected)) {
      if (auto recorded = tokens_.failed()) return recorded;
      return *e;
    }
    // Stored only once connect has succeeded, so a failed open does not make connected() true.
    session_ = std::get<std::unique_ptr<session>>(std::move(connected));
    guard_ = std::move(g);
    return std::nullopt;
  }

  bool connected() const override { return session_ != nullptr; }

  followCall call(const base::Context& ctx, const json::Object& arguments) override {
    mcp::Session* client = session_->client();
    if (!client) return {nullptr, unreadableAnswer(), ""};
    mcp::Outcome<mcp::ToolResult> outcome;
    try {
      outcome = client->callTool(ctx, "list_events", arguments);
    } catch (...) {
      // The session stays set after a throw, so connected() still answers true until close or
      // drop.
      session_->markBroken();
      throw;
    }
    if (!outcome.ok()) {
      if (auto recorded = tokens_.failed()) return {outcome.fault, recorded, ""};
      return {outcome.fault, failure(outcome.fault, *guard_), ""};
    }
    const mcp::ToolResult& result = outcome.value;
    if (result.isError) return {nullptr, toolError(result.texts), ""};
    // The page as the server wrote it, so events keep their members' order and number texts.
    std::string content = result.structuredContentRaw;
    if (content.empty()) content = json::write(result.structuredContent.value_or(json::Value()));
    return {nullptr, std::nullopt, std::move(content)};
  }

  void close(const base::Context& ctx) override {
    if (session_) session_->Close(ctx);
    session_.reset();
    guard_.reset();
  }

  void drop() override {
    if (session_) session_->markBroken();
    session_.reset();
    guard_.reset();
  }

 private:
  App& app_;
  followTokens tokens_;
  std::unique_ptr<session> session_;
  std::shared_ptr<guard> guard_;
};

}  // namespace

void followTokens::use(std::shared_ptr<guard> g) {
  std::lock_guard<std::mutex> lock(mu_);
  guard_ = std::move(g);
}

tokenOutcome followTokens::Token() {
  if (staticToken) return tokenOutcome{*staticToken, nullptr};
  std::shared_ptr<guard> g;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Copies the guard and lets the lock go, so that use and failed are not held up while
    // storedToken runs, and a guard swapped meanwhile stays alive for this attempt.
    g = guard_;
  }
  auto got = storedToken(app_, ctx_, g);
  std::lock_guard<std::mutex> lock(mu_);
  if (auto* e = std::get_if<Error>(&got)) {
    failure_ = *e;
    return tokenOutcome{{}, errorFault(*e)};
  }
  failure_.reset();
  return tokenOutcome{std::get<tokenAnswer>(std::move(got)), nullptr};
}

std::optional<Error> followTokens::failed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return failure_;
}

Result sessionLink(App& app, const base::Context& ctx, std::unique_ptr<followLink>& link) {
  auto made = std::make_unique<mcpLink>(app, ctx);
  if (!app.globals.noAuth) {
    auto fixed = staticToken(app);
    if (auto* e = std::get_if<Error>(&fixed)) return *e;
    const std::string& token = std::get<std::string>(fixed);
    if (!token.empty()) made->tokens().staticToken = tokenAnswer{token, "Bearer", "", {}, std::nullopt};
  }
  // The caller's link is replaced only here, so a refused token leaves it as it was.
  link = std::move(made);
  return std::nullopt;
}

}  // namespace velkin::cli
