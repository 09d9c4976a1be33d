/*
 * Signs a person in with a device code: it requests the code, shows where to confirm it, polls for
 * the token and saves the sign-in. deviceGrant runs these steps under one context limited by
 * loginTimeout and turns OAuth faults into command errors. The clock passed in serves both the
 * expiry of the code and the waits between polls, so loginClock can shorten the real waits without
 * touching that logic.
 */
#include "cli/signin/device_grant.h"

#include <atomic>
#include <memory>

#include "base/oauth/device_grant.h"
#include "base/text/text.h"
#include "cli/connection/credentials_lock.h"
#include "cli/connection/token.h"

namespace velkin::cli {

namespace {

// Rewords exit-5 errors to fit the step that failed. Other exits pass through unchanged, so a
// failing service is not reported as a refused sign-in.
Error refusedWithExit5(const Error& e, std::string message) {
  if (e.exit == 5) return newError(5, "unauthenticated", std::move(message));
  return e;
}

}  // namespace

oauth::Clock loginClock(const App& app) {
  if (app.followSecond <= std::chrono::nanoseconds(0)) return oauth::Clock::system();
  // Shared by both lambdas and by copies of the clock, so a wait through one copy moves the time
  // that the others tell.
  auto skew = std::make_shared<std::atomic<int64_t>>(0);  // milliseconds waited, as the clock counts them
  const auto unit = app.followSecond;
  oauth::Clock c;
  c.now = [skew] { return oauth::SystemClock::now() + std::chrono::milliseconds(skew->load()); };
  c.sleep = [skew, unit](const base::Context& ctx, std::chrono::milliseconds d) {
    // Multiplying before dividing keeps waits below a second from being lost. With a unit of 10
    // ms, a wait of 5000 ms lasts 10 ms * 5000 / 1000 = 50 ms, while the clock moves on by 5000
    // ms.
    auto real = std::chrono::duration_cast<std::chrono::nanoseconds>(unit * d.count() / 1000);
    // An interrupted wait is passed on as true and leaves the clock where it was.
    if (ctx.sleepFor(real)) return true;
    skew->fetch_add(d.count());
    return false;
  };
  return c;
}

tokenAnswer answerOf(const oauth::Token& token) {
  tokenAnswer a;
  a.accessToken = token.accessToken;
  a.tokenType = token.tokenType;
  a.refreshToken = token.refreshToken;
  if (token.hasExpiry()) a.expiry = base::Timestamp::fromSystem(token.expiry);
  if (const json::Value* scope = token.extra.find("scope")) a.scope = *scope;
  return a;
}

std::variant<tokenAnswer, Error> deviceGrant(const App& app, const base::Context& ctx, const http::Client& client,
                                             guard& g, const discovered& d, const std::string& label,
                                             const std::vector<std::string>& scopes, const oauth::Clock& clock) {
  base::Context deviceCtx =
      ctx.withTimeout(std::chrono::duration_cast<base::Context::Clock::duration>(app.loginTimeout));
  base::CancelOnExit release(deviceCtx);

  oauth::DeviceRequest request;
  request.deviceURL = d.deviceURL;
  request.clientId = app.clientID;
  request.scopes = scopes;
  request.extra.add("audience", d.resource);
  // The code's expiry is later compared with clock.now(), so the request is given the time of that
  // same clock.
  auto authorization = oauth::requestDeviceAuthorization(deviceCtx, client, request, clock.now());
  if (!authorization.ok())
    return refusedWithExit5(issuerFailure(authorization.fault, g), "the authorization server refused the device sign-in");
  const oauth::DeviceAuthorization& granted = authorization.value;

  // The complete address is preferred because it can carry the code already. Both values come from
  // the server, hence the length bounds below.
  const std::string& shown =
      granted.verificationURIComplete.empty() ? granted.verificationURI : granted.verificationURIComplete;
  app.stdErr->write(label + ": to sign in, open " + text::bounded(shown, 500) + " and confirm the code " +
                    text::bounded(granted.userCode, 40) + "\n");

  oauth::DevicePoll poll{d.tokenURL, app.clientID, scopes};
  auto token = oauth::pollDeviceToken(deviceCtx, client, poll, granted, clock);
  if (!token.ok()) {
    // The two refusals with messages of their own come first; what they leave over is either a
    // timeout or a general failure.
    if (oauth::refusedWith(token.fault, "access_denied")) return newError(5, "login_denied", "sign-in was denied");
    if (oauth::refusedWith(token.fault, "expired_token"))
      return newError(5, "login_timed_out", "the device code expired; run velkin login again");
    base::FaultPtr ended = deviceCtx.err();
    bool passedEnd = ended && ended->kind == base::FaultKind::DeadlineExceeded;
    bool codeExpired = granted.hasExpiry() && clock.now() >= granted.expiry;
    // A DeadlineExceeded fault alone is not enough: either loginTimeout must have run out or the
    // code must have expired on the given clock. Otherwise the fault is explained like other
    // failures.
    if (base::hasFault(token.fault, base::FaultKind::DeadlineExceeded) && (passedEnd || codeExpired))
      return newError(5, "login_timed_out", "login timed out");
    return refusedWithExit5(issuerFailure(token.fault, g), "device sign-in failed; run velkin login again");
  }

  tokenAnswer answer = answerOf(token.value);
  // A token that cannot be saved ends in the error from saving, not in a sign-in.
  if (auto e = saveSignIn(app, deviceCtx, d, app.clientID, d.tokenURL, scopes, answer)) return *e;
  return answer;
}

Result saveSignIn(const App& app, const base::Context& ctx, const discovered& d, const std::string& clientID,
                  const std::string& tokenURL, const std::vector<std::string>& scopes, const tokenAnswer& token) {
  credentials c;
  c.Version = 1;
  c.Endpoint = app.endpoint;
  c.Resource = d.resource;
  c.Issuer = d.issuer;
  c.ClientID = clientID;
  c.TokenURL = tokenURL;
  c.Scopes = scopes;
  // Must follow the Scopes assignment, or the given scopes would overwrite the ones the token
  // names.
  setToken(c, token);
  // The record is complete before the lock is asked for, so the lock is held for little more than
  // the save.
  return withStoreLock(app, ctx, [&](const store& s) { return s.save(c); });
}

}  // namespace velkin::cli
