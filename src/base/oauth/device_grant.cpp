/*
 * Obtains a device code and then polls the token endpoint until there is a token, a final refusal,
 * an expired code or an ended context. The caller carries the DeviceAuthorization from the first
 * step to the second, and its expiry and interval pace the polling.
 */
#include "base/oauth/device_grant.h"

#include <algorithm>

#include "base/oauth/grants.h"
#include "base/oauth/http.h"
#include "base/oauth/urls.h"

namespace velkin::oauth {

namespace {

base::FaultPtr expired() {
  return base::makeFault(base::FaultKind::DeadlineExceeded, "the device code expired");
}

// Prefers the context's own fault; the generic one covers a wait that stopped while the context
// reports none.
base::FaultPtr ended(const base::Context& ctx) {
  if (auto f = ctx.err()) return f;
  return base::makeFault(base::FaultKind::Canceled, "the wait was canceled");
}

}  // namespace

Form deviceAuthorizationForm(const DeviceRequest& request) {
  Form form;
  form.add("client_id", request.clientId);
  if (!request.scopes.empty()) form.add("scope", joinScopes(request.scopes));
  for (const auto& [k, v] : request.extra.pairs()) form.add(k, v);
  return form;
}

// now is fixed before the request goes out, so the expiry reckoned from it does not gain the time
// of the round trip.
Result<DeviceAuthorization> requestDeviceAuthorization(const base::Context& ctx, const http::Client& client,
                                                       const DeviceRequest& request, SystemClock::time_point now) {
  Result<DeviceAuthorization> out;
  if (!secureURL(request.deviceURL)) {
    out.fault = base::makeFault(base::FaultKind::Generic,
                                "the device authorization endpoint \"" + request.deviceURL + "\" is not https");
    return out;
  }
  Result<json::Object> read = readEndpointAnswer(receive(
      postForm(ctx, client, request.deviceURL, deviceAuthorizationForm(request)), "the device authorization request failed"));
  if (!read.ok()) {
    out.fault = read.fault;
    return out;
  }
  const json::Object& m = read.value;
  DeviceAuthorization& a = out.value;
  a.deviceCode = textMember(m, "device_code");
  a.userCode = textMember(m, "user_code");
  a.verificationURI = textMember(m, "verification_uri");
  if (a.verificationURI.empty()) a.verificationURI = textMember(m, "verification_url");
  a.verificationURIComplete = textMember(m, "verification_uri_complete");
  a.expiry = expiryFrom(m, now);
  // An interval that is absent, unreadable, zero or negative leaves the 0 in place, which
  // pollDeviceToken turns into its default.
  if (const json::Value* v = m.find("interval"))
    if (auto seconds = saturatedSeconds(*v); seconds && *seconds > 0) a.interval = std::chrono::seconds(*seconds);
  if (a.deviceCode.empty())
    out.fault = base::makeFault(base::FaultKind::Generic, "the device authorization answer holds no device code");
  return out;
}

Form devicePollForm(const DevicePoll& poll, const std::string& deviceCode) {
  Form form;
  form.add("grant_type", "urn:ietf:params:oauth:grant-type:device_code");
  form.add("device_code", deviceCode);
  form.add("client_id", poll.clientId);
  if (!poll.scopes.empty()) form.add("scope", joinScopes(poll.scopes));
  return form;
}

Result<Token> pollDeviceToken(const base::Context& ctx, const http::Client& client, const DevicePoll& poll,
                              const DeviceAuthorization& authorization, const Clock& clock) {
  // Local to this call, so the lengthening by "slow_down" does not alter the caller's
  // authorization.
  std::chrono::seconds interval = authorization.interval > std::chrono::seconds(0) ? authorization.interval
                                                                                    : defaultPollInterval;
  // Built once, as every poll sends the same parameters.
  const Form form = devicePollForm(poll, authorization.deviceCode);
  for (;;) {
    if (ctx.done()) return {{}, ended(ctx)};
    std::chrono::milliseconds wait = interval;
    if (authorization.hasExpiry()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(authorization.expiry - clock.now());
      if (left <= std::chrono::milliseconds(0)) return {{}, expired()};
      // Never sleeps past the expiry. With a 5 s interval and a code good for 12 s, it asks after
      // 5 s and 10 s (ignoring request time), then waits only the last 2 s.
      wait = std::min(wait, left);
    }
    if (clock.sleep(ctx, wait)) return {{}, ended(ctx)};
    // Checked again after the sleep, so a wait cut short by the expiry ends here without another
    // request.
    if (authorization.hasExpiry() && clock.now() >= authorization.expiry) return {{}, expired()};
    Result<Token> answer = requestToken(ctx, client, poll.tokenURL, form, clock.now());
    if (answer.ok()) return answer;
    if (refusedWith(answer.fault, "slow_down")) {
      // Lasts for all later waits: from 5 s, two such answers lead to 10 s and then 15 s.
      interval += slowDownStep;
    } else if (!refusedWith(answer.fault, "authorization_pending")) {
      return answer;
    }
  }
}

}  // namespace velkin::oauth
