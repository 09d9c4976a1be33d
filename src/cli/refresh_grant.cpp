// The refresh-token grant against the saved token endpoint.
#include <cstdio>

#include "cli/token.h"

namespace velkin::cli {

namespace {

// Cap on the bytes of a token answer held in memory: 1 << 20 is 1,048,576, one MiB.
constexpr size_t answerLimit = 1 << 20;

// Form encoding, byte by byte: letters, digits and - . _ ~ stay, a space becomes a plus, the rest
// become percent and two hex digits, so "a b/c" gives "a+b%2Fc". The loop variable is unsigned
// because a negative char would print as eight hex digits.
void appendEscaped(std::string& out, std::string_view s) {
  for (unsigned char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // Room for the percent sign, two digits and the closing NUL.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
}

// A missing member and one that is not text both come back empty, so a single empty check covers
// both.
std::string textOf(const json::Object& o, std::string_view key) {
  const json::Value* v = o.find(key);
  return v && v->isString() ? v->asString() : std::string();
}

base::FaultPtr refusal(int status, std::string retryAfter, std::string message) {
  auto f = std::make_shared<base::Fault>();
  f->kind = base::FaultKind::TokenRefusal;
  f->message = std::move(message);
  f->httpStatus = status;
  f->retryAfter = std::move(retryAfter);
  return f;
}

}  // namespace

tokenOutcome refreshGrant(const base::Context& ctx, const http::Client& client, const refreshRequest& request) {
  http::Request r;
  r.method = "POST";
  r.url = request.tokenURL;
  r.context = ctx;
  r.headers.set("Content-Type", "application/x-www-form-urlencoded");
  r.headers.set("Accept", "application/json");
  r.body = "grant_type=refresh_token&refresh_token=";
  appendEscaped(r.body, request.refreshToken);
  r.body += "&client_id=";
  appendEscaped(r.body, request.clientID);
  // Taken before the request is sent, so the time spent on the round trip shortens the computed
  // lifetime and cannot lengthen it.
  const auto now = std::chrono::system_clock::now();
  http::Result got = client.send(std::move(r));
  if (!got.ok()) return {{}, base::wrapFault("refreshing the token", got.fault)};
  http::Response& response = got.response;
  auto body = http::readAll(*response.body, answerLimit);
  response.body->close();
  if (body.fault) return {{}, base::wrapFault("reading the token answer", body.fault)};
  const std::string retryAfter = response.headers.get("Retry-After").value_or("");
  auto parsed = json::parse(body.data);
  const json::Object* answer = parsed && parsed.value->isObject() ? &parsed.value->asObject() : nullptr;
  // Tested before the missing-object case, so a 502 with an HTML body still reports its status and
  // Retry-After. A 200 whose object has an "error" member counts as a refusal too.
  if (response.status < 200 || response.status > 299 || (answer && answer->contains("error")))
    return {{}, refusal(response.status, retryAfter, "the token endpoint refused the refresh")};
  if (!answer) return {{}, base::makeFault(base::FaultKind::Generic, "the token answer is no JSON object")};
  tokenOutcome out;
  out.token.accessToken = textOf(*answer, "access_token");
  out.token.tokenType = textOf(*answer, "token_type");
  out.token.refreshToken = textOf(*answer, "refresh_token");
  if (const json::Value* scope = answer->find("scope")) out.token.scope = *scope;
  // The expiry stays unset when expires_in is absent, zero or at least 1,000,000,000. A negative
  // value is clamped to zero: 3600 gives now plus an hour, -5 gives now.
  if (const json::Value* expires = answer->find("expires_in"); expires && expires->isNumber()) {
    if (auto secs = expires->toInt64(); secs && *secs != 0 && *secs < 1'000'000'000)
      out.token.expiry = base::Timestamp::fromSystem(now + std::chrono::seconds(*secs > 0 ? *secs : 0));
  }
  if (out.token.accessToken.empty())
    return {{}, base::makeFault(base::FaultKind::Generic, "the token answer holds no access token")};
  return out;
}

}  // namespace velkin::cli
