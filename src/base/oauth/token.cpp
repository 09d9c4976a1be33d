/*
 * Judges whether an access token is still usable, packs an endpoint's refusal into a fault and
 * finds it again, and turns a JSON lifetime into a point in time. A refusal travels as the fault's
 * payload: tokenRefusal stores a TokenError there, and findTokenError, on which refusedWith rests,
 * casts it back. Lifetimes pass through saturatedSeconds, whose bounded result expiryFrom adds to
 * the caller's now.
 */
#include "base/oauth/token.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velkin::oauth {

namespace {

constexpr int64_t maxSeconds = 2147483647;

}  // namespace

bool Token::valid(SystemClock::time_point now) const {
  if (accessToken.empty()) return false;
  // The zero time has to be ruled out first, since the subtraction would make it look long
  // expired.
  return !hasExpiry() || expiry - now >= expiryMargin;
}

std::string Token::scope() const {
  const json::Value* v = extra.find("scope");
  return v && v->isString() ? v->asString() : std::string();
}

base::FaultPtr tokenRefusal(int status, std::string retryAfter, TokenError error) {
  auto f = std::make_shared<base::Fault>();
  f->kind = base::FaultKind::TokenRefusal;
  f->httpStatus = status;
  f->retryAfter = std::move(retryAfter);
  std::string message = "the token endpoint refused the request";
  if (status != 0) message += " (HTTP " + std::to_string(status) + ")";
  if (!error.error.empty()) message += ": " + error.error;
  if (!error.description.empty()) message += ": " + error.description;
  f->message = std::move(message);
  f->payload = std::move(error);
  return f;
}

const TokenError* findTokenError(const base::FaultPtr& fault) {
  auto hit = base::findFault(fault, [](const base::Fault& f) {
    // The kind alone does not settle it: a TokenRefusal without a TokenError payload is passed
    // over.
    return f.kind == base::FaultKind::TokenRefusal && std::any_cast<TokenError>(&f.payload) != nullptr;
  });
  // The pointer leads into the fault's payload, so it lasts only as long as the fault does.
  return hit ? std::any_cast<TokenError>(&hit->payload) : nullptr;
}

bool refusedWith(const base::FaultPtr& fault, std::string_view code) {
  const TokenError* e = findTokenError(fault);
  return e && e->error == code;
}

Clock Clock::system() {
  Clock c;
  c.now = [] { return SystemClock::now(); };
  c.sleep = [](const base::Context& ctx, std::chrono::milliseconds d) { return ctx.sleepFor(d); };
  return c;
}

std::optional<int64_t> saturatedSeconds(const json::Value& v) {
  std::optional<double> d;
  if (v.isNumber()) {
    if (auto i = v.toInt64()) return std::clamp<int64_t>(*i, -maxSeconds, maxSeconds);
    d = v.toDouble();
  } else if (v.isString()) {
    const std::string& s = v.asString();
    // Signs, spaces and fractions are refused here, so text cannot give a negative result although
    // a number can.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc::result_out_of_range) return maxSeconds;
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return std::min(n, maxSeconds);
  }
  if (!d || std::isnan(*d)) return std::nullopt;
  // Both bounds are tested before the cast, because converting a double outside the range of
  // int64_t is undefined.
  if (*d <= -static_cast<double>(maxSeconds)) return -maxSeconds;
  if (*d >= static_cast<double>(maxSeconds)) return maxSeconds;
  return static_cast<int64_t>(*d);
}

std::string textMember(const json::Object& object, std::string_view key) {
  const json::Value* v = object.find(key);
  return v && v->isString() ? v->asString() : std::string();
}

SystemClock::time_point expiryFrom(const json::Object& object, SystemClock::time_point now) {
  const json::Value* v = object.find("expires_in");
  if (!v) return {};
  auto seconds = saturatedSeconds(*v);
  if (!seconds || *seconds == 0) return {};
  // 3600 gives now plus an hour; -5 gives now, which Token::valid rejects for want of the margin.
  return *seconds > 0 ? now + std::chrono::seconds(*seconds) : now;
}

}  // namespace velkin::oauth
