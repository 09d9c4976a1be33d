// Tokens of the token endpoint, the refusals it answers with, and the clock the grants read.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/json/json.h"

namespace velkin::oauth {

using SystemClock = std::chrono::system_clock;

// A token is still valid while at least this much time is left before its expiry.
inline constexpr std::chrono::seconds expiryMargin{10};

struct Token {
  std::string accessToken;
  std::string tokenType;
  std::string refreshToken;
  SystemClock::time_point expiry{};  // the zero time: no expiry recorded
  json::Object extra;                // every member of the token answer, as sent

  bool hasExpiry() const { return expiry != SystemClock::time_point{}; }
  // A non-empty access token with no expiry, or one at least expiryMargin ahead of now.
  bool valid(SystemClock::time_point now) const;
  // The answer's "scope" when it is text; empty otherwise.
  std::string scope() const;
};

// A value or the fault that kept it from coming.
template <class T>
struct [[nodiscard]] Result {
  T value{};
  base::FaultPtr fault;
  bool ok() const { return !fault; }
};

// The error answer of the token endpoint (or of the device authorization endpoint).
struct TokenError {
  std::string error;        // "invalid_grant", "authorization_pending", ...
  std::string description;  // error_description
  std::string uri;          // error_uri
};

// A TokenRefusal fault: the HTTP status (0 when there was no answer), the Retry-After header as
// sent, and the error answer as its payload.
[[nodiscard]] base::FaultPtr tokenRefusal(int status, std::string retryAfter, TokenError error);
// The error answer of the first TokenRefusal in the chain; nothing when there is none.
const TokenError* findTokenError(const base::FaultPtr& fault);
// Whether the chain holds a TokenRefusal whose error code is code.
bool refusedWith(const base::FaultPtr& fault, std::string_view code);

// "Now" and "wait" of the grants, replaceable in tests.
struct Clock {
  std::function<SystemClock::time_point()> now;
  // Waits up to d; true when the context ended first (or had ended already).
  std::function<bool(const base::Context&, std::chrono::milliseconds d)> sleep;

  static Clock system();
};

// Whole seconds of a number or of text made of digits (such as "expires_in"), cut to
// -(2^31-1) .. 2^31-1 and truncated toward zero; nothing when the value is neither.
std::optional<int64_t> saturatedSeconds(const json::Value& v);

// The text of a member; empty when it is missing or not text.
std::string textMember(const json::Object& object, std::string_view key);
// The expiry that the member "expires_in" gives from now: the zero time when it is missing, not a
// number or 0; now itself when it is negative.
SystemClock::time_point expiryFrom(const json::Object& object, SystemClock::time_point now);

}  // namespace velkin::oauth
