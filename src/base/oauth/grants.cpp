#include "base/oauth/grants.h"

#include "base/oauth/http.h"
#include "base/oauth/urls.h"

namespace velkin::oauth {

namespace {

// The answer's members: a JSON object, or the pairs of a form as text. Nothing when it is neither.
std::optional<json::Object> answerMembers(const Reply& reply) {
  const std::string& body = reply.body;
  std::string type = mediaType(reply.headers);
  if (type == "application/x-www-form-urlencoded" || type == "text/plain") {
    json::Object o;
    const Form form = Form::parse(body);
    for (const auto& [k, v] : form.pairs())
      if (!o.contains(k)) o.set(k, json::Value(v));
    return o;
  }
  json::Parsed parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return std::nullopt;
  return std::move(parsed.value->asObject());
}

}  // namespace

Result<json::Object> readEndpointAnswer(const Reply& reply) {
  Result<json::Object> out;
  if (reply.fault) {
    out.fault = reply.fault;
    return out;
  }
  int status = reply.status;
  bool success = status >= 200 && status <= 299;
  auto members = answerMembers(reply);
  TokenError error;
  if (members) {
    error.error = textMember(*members, "error");
    error.description = textMember(*members, "error_description");
    error.uri = textMember(*members, "error_uri");
  }
  if (!success || !error.error.empty()) {
    out.fault = tokenRefusal(status, reply.headers.get("Retry-After").value_or(""), std::move(error));
    return out;
  }
  if (!members) {
    out.fault = base::makeFault(base::FaultKind::Generic, "the answer of the authorization server cannot be read");
    return out;
  }
  out.value = std::move(*members);
  return out;
}

Result<Token> readTokenAnswer(const Reply& reply, SystemClock::time_point now) {
  Result<Token> out;
  Result<json::Object> read = readEndpointAnswer(reply);
  if (!read.ok()) {
    out.fault = read.fault;
    return out;
  }
  json::Object* members = &read.value;
  Token& t = out.value;
  t.accessToken = textMember(*members, "access_token");
  t.tokenType = textMember(*members, "token_type");
  t.refreshToken = textMember(*members, "refresh_token");
  t.expiry = expiryFrom(*members, now);
  t.extra = std::move(*members);
  if (t.accessToken.empty())
    out.fault = base::makeFault(base::FaultKind::Generic, "the token endpoint's answer holds no access token");
  return out;
}

Result<Token> requestToken(const base::Context& ctx, const http::Client& client, const std::string& tokenURL,
                           const Form& form, SystemClock::time_point now) {
  Result<Token> out;
  if (!secureURL(tokenURL)) {
    out.fault = base::makeFault(base::FaultKind::Generic, "the token endpoint \"" + tokenURL + "\" is not https");
    return out;
  }
  return readTokenAnswer(receive(postForm(ctx, client, tokenURL, form), "the token request failed"), now);
}

Form codeExchangeForm(const CodeExchange& exchange) {
  Form form;
  form.add("grant_type", "authorization_code");
  form.add("code", exchange.code);
  form.add("redirect_uri", exchange.redirectURL);
  form.add("client_id", exchange.clientId);
  form.add("code_verifier", exchange.codeVerifier);
  if (!exchange.resource.empty()) form.add("resource", exchange.resource);
  return form;
}

Result<Token> exchangeCode(const base::Context& ctx, const http::Client& client, const CodeExchange& exchange,
                           SystemClock::time_point now) {
  return requestToken(ctx, client, exchange.tokenURL, codeExchangeForm(exchange), now);
}

Form refreshForm(const RefreshSettings& settings, const std::string& refreshToken) {
  Form form;
  form.add("grant_type", "refresh_token");
  form.add("refresh_token", refreshToken);
  form.add("client_id", settings.clientId);
  if (!settings.scopes.empty()) form.add("scope", joinScopes(settings.scopes));
  return form;
}

Result<Token> refreshToken(const base::Context& ctx, const http::Client& client, const RefreshSettings& settings,
                           const std::string& refreshToken, SystemClock::time_point now) {
  Result<Token> out = requestToken(ctx, client, settings.tokenURL, refreshForm(settings, refreshToken), now);
  if (out.ok() && out.value.refreshToken.empty()) out.value.refreshToken = refreshToken;
  return out;
}

RefreshingTokenSource::RefreshingTokenSource(base::Context ctx, http::Client client, RefreshSettings settings,
                                             Token start, Clock clock)
    : ctx_(std::move(ctx)),
      client_(std::move(client)),
      settings_(std::move(settings)),
      current_(std::move(start)),
      clock_(std::move(clock)) {}

Result<Token> RefreshingTokenSource::token() {
  std::lock_guard<std::mutex> lock(mu_);
  if (current_.valid(clock_.now())) return {current_, nullptr};
  if (current_.refreshToken.empty())
    return {{}, base::makeFault(base::FaultKind::Generic, "the token expired and there is no refresh token")};
  Result<Token> fresh = refreshToken(ctx_, client_, settings_, current_.refreshToken, clock_.now());
  if (fresh.ok()) current_ = fresh.value;
  return fresh;
}

}  // namespace velkin::oauth
