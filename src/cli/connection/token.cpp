/*
 * Decides which bearer token a command uses and builds the guard its requests pass through.
 * authorize tries the routes in order: no authentication, the static token from the environment,
 * then storedToken, which reuses or refreshes the saved sign-in. A refresh runs through
 * savingTokenSource, so a new token is on disk before anything uses it. The same guard serves the
 * refresh and the later MCP session, and sessionHandler records a rejected token in it.
 */
#include "cli/connection/token.h"

#include "base/text/text.h"
#include "cli/frame/debug_log.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/frame/http_client.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {

namespace {

using SystemClock = std::chrono::system_clock;

// A refreshed sign-in that could not be saved.
const Error& errUnsavedRefresh() {
  // saveError and isSaveError both use this one instance, so the code and message that are
  // compared always match those that were wrapped.
  static const Error e =
      newError(1, "credentials_write_failed", "the session was refreshed but could not be saved; run velkin login");
  return e;
}

// No value means no expiry is recorded, which callers treat as not expiring; a negative duration
// means it has passed.
std::optional<SystemClock::duration> timeLeft(const tokenAnswer& token, SystemClock::time_point now) {
  if (token.expiry.isZero()) return std::nullopt;
  return token.expiry.toSystem() - now;
}

tokenAnswer savedToken(const credentials& c) {
  tokenAnswer t;
  t.accessToken = c.AccessToken;
  t.tokenType = c.TokenType;
  t.refreshToken = c.RefreshToken;
  t.expiry = c.Expiry;
  return t;
}

}  // namespace

bool stillValid(const tokenAnswer& token, SystemClock::time_point now) {
  if (token.accessToken.empty()) return false;
  auto left = timeLeft(token, now);
  // With validMargin at 10 seconds, a token with exactly 10 left is valid and one with 9 is not.
  return !left || *left >= validMargin;
}

base::FaultPtr saveError(base::FaultPtr err) {
  return base::wrapFault("saving credentials failed", errorFault(errUnsavedRefresh(), std::move(err)));
}

bool isSaveError(const base::FaultPtr& fault) {
  const Error* e = asError(fault);
  return e && e->code == errUnsavedRefresh().code && e->message == errUnsavedRefresh().message;
}

tokenOutcome savingTokenSource::Token() {
  // Held across both the fetch and the save, so a second caller waits and cannot interleave its
  // own refresh.
  std::lock_guard<std::mutex> lock(mu_);
  tokenOutcome got = base_();
  if (!got.ok()) return got;
  const tokenAnswer& t = got.token;
  // An empty refresh token in the answer is not a change, and lastRefresh_ then keeps its value.
  const bool fresh = t.accessToken != last_ || (!t.refreshToken.empty() && t.refreshToken != lastRefresh_);
  if (fresh) {
    // On a failed save the token is withheld and last_ stays as it was, so the same token would
    // still count as fresh next time.
    if (auto fault = save_(t)) return {tokenAnswer(), saveError(fault)};
    last_ = t.accessToken;
    if (!t.refreshToken.empty()) lastRefresh_ = t.refreshToken;
  }
  return got;
}

Error issuerFailure(const base::FaultPtr& fault, const guard& g) {
  Error e = failure(fault, g);
  if (e.code == "unexpected")
    return newError(7, "dependency_error", "the sign-in service answered unexpectedly; try again");
  return e;
}

std::variant<tokenAnswer, Error> storedToken(App& app, const base::Context& ctx, const std::shared_ptr<guard>& g) {
  const std::string notSignedInMessage = "not signed in; run velkin login";
  const std::string dir = app.configDir();
  const store st(dir);
  if (dir.empty() || !st.exists()) return notSignedIn(notSignedInMessage);

  // Taken before the read, so the record includes what an earlier holder saved, and held through
  // the refresh and save.
  store::locked held = st.lock(ctx);
  if (held.error) return *held.error;
  if (!held.lock) return newError(1, "credentials_locked", "cannot lock the credentials file; try again");

  auto read = st.read(true);
  if (auto* e = std::get_if<Error>(&read)) return *e;
  credentials record = std::get<credentials>(std::move(read));
  // Checked before any token is used, so a sign-in for one endpoint is not sent to another.
  if (record.Endpoint != app.endpoint)
    return notSignedIn("the saved sign-in is for another endpoint; run velkin login");

  const tokenAnswer saved = savedToken(record);
  const auto now = app.now();
  if (!saved.accessToken.empty()) {
    auto left = timeLeft(saved, now);
    // With reuseMargin at 60 seconds, 61 left returns here and exactly 60 goes on to refresh.
    if (!left || *left > reuseMargin) return saved;
  }
  if (record.RefreshToken.empty() || record.TokenURL.empty()) {
    // Without the means to refresh, the shorter margin applies: 30 seconds left is still used, 5
    // is an expired session.
    if (stillValid(saved, now)) return saved;
    return notSignedIn("session expired; run velkin login");
  }

  const http::Client client(g, app.httpClient ? app.httpClient->limit() : http::Client::defaultLimit);
  const refreshRequest request{record.TokenURL, record.ClientID, record.RefreshToken};
  // Seeded with the record's tokens so that only a changed one is saved. The lambdas capture
  // locals by reference, so the source must not outlive this function.
  savingTokenSource source([&] { return refreshGrant(ctx, client, request, app.now); }, record.AccessToken,
                           record.RefreshToken, [&](const tokenAnswer& t) {
                             setToken(record, t);
                             return st.save(record);
                           });
  // A steady clock, because the wall clock can be adjusted during the refresh.
  const auto start = std::chrono::steady_clock::now();
  tokenOutcome got = source.Token();
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

  const bool unsaved = !got.ok() && isSaveError(got.fault);
  std::optional<Error> refused;
  if (unsaved)
    refused = *asError(got.fault);
  else if (!got.ok())
    refused = issuerFailure(got.fault, *g);
  std::vector<Attr> attrs = {{"duration_ms", json::Value::integer(took)}};
  if (refused) attrs.push_back({"error_code", json::Value(refused->code)});
  // Logged before the fallback below, so a failed refresh leaves its error_code even when the
  // command carries on.
  if (app.logger) event(ctx, *app.logger, "token.refresh", attrs);

  if (!refused) return got.token;
  // Falls back to the saved token when the refresh failed for another reason than exit 5 or a lost
  // save. The clock is read again because the refresh took time: 40 seconds left less 5 spent is
  // still enough, 15 less 8 is not.
  if (refused->exit != 5 && !unsaved && stillValid(saved, app.now()) && !g->failed()) {
    g->forget();
    return saved;
  }
  return *refused;
}

std::variant<std::string, Error> staticToken(const App& app) {
  std::string token(text::trimSpace(app.env("VELKIN_ACCESS_TOKEN")));
  // unsigned char matters: where char is signed, bytes from 128 up would be negative and be taken
  // for control characters.
  for (unsigned char c : token)
    if (c < 32 || c == 127) return usageError("VELKIN_ACCESS_TOKEN is not a token: it contains a control character");
  return token;
}

oauthHandler sessionHandler(tokenAnswer token, std::shared_ptr<guard> g) {
  oauthHandler h;
  // Hands out the same token for every request; nothing is refreshed once the session runs.
  h.tokens = [token = std::move(token)](const base::Context&) { return tokenOutcome{token, nullptr}; };
  h.authorize = [g = std::move(g)](const base::Context&, http::Response& response) {
    Error e = authFailure(response, *g);
    // Recorded in the guard as well as returned, and the fault returned below ends the operation
    // instead of sending it again.
    g->fail(e);
    if (response.body) (void)response.body->close();  // the refusal is decided; its body is not wanted
    return errorFault(e);
  };
  return h;
}

std::shared_ptr<guard> newGuard(const App& app, bool staticToken, bool login) {
  guardSettings s;
  s.next = app.httpClient ? app.httpClient->transport() : defaultHttpClient()->transport();
  s.endpoint = app.endpointURL;
  s.logger = app.logger;
  s.noAuth = app.globals.noAuth;
  s.staticToken = staticToken;
  s.login = login;
  s.now = app.now;
  return guard::make(std::move(s));
}

std::variant<authorization, Error> authorize(App& app, const base::Context& ctx) {
  if (app.globals.noAuth) return authorization{newGuard(app, false, false), std::nullopt};
  auto fixed = staticToken(app);
  if (auto* e = std::get_if<Error>(&fixed)) return *e;
  const std::string& text = std::get<std::string>(fixed);
  // Made once the static token is known, since its settings depend on that, and before
  // storedToken, which refreshes through it.
  std::shared_ptr<guard> g = newGuard(app, !text.empty(), false);
  tokenAnswer token;
  if (!text.empty()) {
    token.accessToken = text;
    token.tokenType = "Bearer";
  } else {
    auto stored = storedToken(app, ctx, g);
    if (auto* e = std::get_if<Error>(&stored)) return *e;
    token = std::get<tokenAnswer>(std::move(stored));
  }
  // Called only after any refresh is done, so it concerns the session's requests alone.
  g->expectAuthorize();
  return authorization{g, sessionHandler(std::move(token), g)};
}

}  // namespace velkin::cli
