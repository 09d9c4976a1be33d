/*
 * Covers both ends of the browser step of the code flow: authorizationURL builds the address to
 * open, and the query that comes back goes through parseAuthorizationResponse and then
 * checkAuthorizationResponse. The caller keeps the state it sent and supplies it again in
 * RedirectRules. A null fault means the code may be used.
 */
#include "base/oauth/authorization.h"

#include "base/http/url.h"

namespace velkin::oauth {

namespace {

base::FaultPtr refused(std::string message) { return base::makeFault(base::FaultKind::Generic, std::move(message)); }

}  // namespace

std::optional<std::string> authorizationURL(const AuthorizationRequest& request) {
  auto u = base::parseUrl(request.authorizationEndpoint);
  if (!u || u->host.empty() || (u->scheme != "https" && u->scheme != "http") || u->fragment) return std::nullopt;
  Form form;
  form.add("response_type", "code");
  form.add("client_id", request.clientId);
  form.add("redirect_uri", request.redirectURL);
  if (!request.scopes.empty()) form.add("scope", joinScopes(request.scopes));
  form.add("state", request.state);
  form.add("code_challenge", request.codeChallenge);
  form.add("code_challenge_method", "S256");
  if (!request.resource.empty()) form.add("resource", request.resource);
  for (const auto& [k, v] : request.extra.pairs()) form.add(k, v);
  // Starts from the endpoint as given, not from its parsed parts, so its own query stays
  // unchanged.
  std::string out = request.authorizationEndpoint;
  // An endpoint ending in ?tenant=t gets an ampersand, one without a query gets a question mark,
  // and one ending in a bare question mark needs neither.
  if (u->query && !u->query->empty())
    out += "&";
  else if (!u->query)
    out += "?";
  return out + form.encodeSorted();
}

AuthorizationResponse parseAuthorizationResponse(std::string_view query) {
  Form form = Form::parse(query);
  AuthorizationResponse r;
  r.code = form.get("code");
  r.state = form.get("state");
  r.iss = form.get("iss");
  r.error = form.get("error");
  r.errorDescription = form.get("error_description");
  r.errorURI = form.get("error_uri");
  return r;
}

base::FaultPtr checkAuthorizationResponse(const AuthorizationResponse& response, const RedirectRules& rules) {
  // Comes first, so that nothing else from a redirect that does not belong to this request is
  // acted on or reported.
  if (response.state != rules.state) return refused("the redirect's state is not the one sent");
  // An issuer that is present must match even when none is required. A missing final slash is
  // already a mismatch.
  if (!response.iss.empty() && response.iss != rules.issuer)
    return refused("the redirect names another issuer: \"" + response.iss + "\"");
  if (response.iss.empty() && rules.issuerRequired) return refused("the redirect does not name its issuer");
  if (!response.error.empty()) {
    std::string message = "the authorization server refused: " + response.error;
    if (!response.errorDescription.empty()) message += ": " + response.errorDescription;
    return refused(std::move(message));
  }
  if (response.code.empty()) return refused("the redirect carries no code");
  return nullptr;
}

}  // namespace velkin::oauth
