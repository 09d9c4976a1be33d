// The device authorization grant (RFC 8628): the device authorization request and the polling of
// the token endpoint until the person has confirmed the code.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/http/http.h"
#include "base/oauth/form.h"
#include "base/oauth/token.h"

namespace velkin::oauth {

// The poll interval when the answer names none, and what each "slow_down" adds to it.
inline constexpr std::chrono::seconds defaultPollInterval{5};
inline constexpr std::chrono::seconds slowDownStep{5};

struct DeviceRequest {
  std::string deviceURL;
  std::string clientId;
  std::vector<std::string> scopes;
  Form extra;  // further parameters, such as "audience"
};
// client_id, scope when there are scopes (joined by one blank), then the extra parameters.
Form deviceAuthorizationForm(const DeviceRequest& request);

struct DeviceAuthorization {
  std::string deviceCode;
  std::string userCode;
  std::string verificationURI;          // "verification_uri" (or "verification_url")
  std::string verificationURIComplete;  // "verification_uri_complete"
  SystemClock::time_point expiry{};     // from "expires_in"; the zero time when it names none
  std::chrono::seconds interval{0};     // "interval"; 0 when it names none

  bool hasExpiry() const { return expiry != SystemClock::time_point{}; }
};

// POSTs the device authorization request. A refusal is a TokenRefusal fault (as the token endpoint
// gives); an answer without a device code is a fault. An endpoint that is neither https nor http to
// a loopback host is refused without a request.
Result<DeviceAuthorization> requestDeviceAuthorization(const base::Context& ctx, const http::Client& client,
                                                       const DeviceRequest& request, SystemClock::time_point now);

struct DevicePoll {
  std::string tokenURL;
  std::string clientId;
  std::vector<std::string> scopes;
};
// grant_type (the device-code grant), device_code, client_id, and scope when there are scopes.
Form devicePollForm(const DevicePoll& poll, const std::string& deviceCode);

// Waits the interval (the default when none), then asks the token endpoint; "authorization_pending"
// waits again, "slow_down" lengthens the interval by slowDownStep for every later wait, and any
// other refusal or failure is returned as it is. The end of the context ends the wait with the
// context's fault; the device code's expiry ends it with a DeadlineExceeded fault.
Result<Token> pollDeviceToken(const base::Context& ctx, const http::Client& client, const DevicePoll& poll,
                              const DeviceAuthorization& authorization, const Clock& clock = Clock::system());

}  // namespace velkin::oauth
