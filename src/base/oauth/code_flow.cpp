/*
 * Signs a public client in by turning one refused resource answer into a token source. create vets
 * the configuration once, so that authorize can use the client and the fetcher without testing
 * them again. authorize then goes strictly in sequence: resource metadata, server metadata,
 * authorization address, redirect check, code exchange. The first fault ends the sequence and is
 * returned. Only a completed sign-in replaces source_, so after a failed one tokenSource still
 * gives the source it gave before.
 */
#include "base/oauth/code_flow.h"

#include <algorithm>

#include "base/oauth/authorization.h"
#include "base/oauth/pkce.h"
#include "base/oauth/urls.h"
#include "base/oauth/www_authenticate.h"
#include "base/http/url.h"

namespace velkin::oauth {

namespace {

base::FaultPtr refused(std::string message) { return base::makeFault(base::FaultKind::Generic, std::move(message)); }

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

// True for a 404, false for a 503, for no fault at all and for a fault whose httpStatus lies
// outside 400 to 499.
bool clientError(const base::FaultPtr& f) { return f && f->httpStatus >= 400 && f->httpStatus < 500; }

}  // namespace

// The checks form one chain, so the first failing one names the fault and value stays null. The
// constructor is private, which makes this the only way to a handler.
Result<std::shared_ptr<AuthorizationCodeHandler>> AuthorizationCodeHandler::create(CodeFlowConfig config) {
  Result<std::shared_ptr<AuthorizationCodeHandler>> out;
  auto redirect = base::parseUrl(config.redirectURL);
  if (config.clientId.empty()) {
    out.fault = refused("the OAuth client has no identifier");
  } else if (!secureURL(config.issuer)) {
    out.fault = refused("the OAuth client's issuer \"" + config.issuer + "\" is not https");
  } else if (!redirect || redirect->host.empty() || (redirect->scheme != "http" && redirect->scheme != "https")) {
    out.fault = refused("the OAuth client's redirect address \"" + config.redirectURL + "\" is invalid");
  } else if (!config.fetcher) {
    out.fault = refused("the OAuth client has no authorization fetcher");
  } else if (!config.client) {
    out.fault = refused("the OAuth client has no HTTP client");
  } else {
    // std::make_shared could not reach the private constructor, hence the plain new.
    out.value = std::shared_ptr<AuthorizationCodeHandler>(new AuthorizationCodeHandler(std::move(config)));
  }
  return out;
}

// Takes only mu_, never flow_, so callers get the current source at once even while a sign-in
// waits for the person.
Result<std::shared_ptr<TokenSource>> AuthorizationCodeHandler::tokenSource(const base::Context&) {
  std::lock_guard<std::mutex> lock(mu_);
  return {source_, nullptr};
}

// An address named by the challenge is the sole candidate. Otherwise the address derived from the
// resource's path is tried first, then the root one.
Result<ProtectedResourceMetadata> AuthorizationCodeHandler::resourceMetadata(const base::Context& ctx,
                                                                             const std::string& resource,
                                                                             const std::optional<std::string>& named) {
  std::vector<std::string> candidates;
  if (named) {
    candidates.push_back(*named);
  } else {
    auto inserted = protectedResourceMetadataURL(resource);
    auto root = rootProtectedResourceMetadataURL(resource);
    if (!inserted || !root) return {{}, refused("the resource address \"" + resource + "\" is invalid")};
    candidates.push_back(*inserted);
    // When both forms coincide, the address is asked only once.
    if (*root != *inserted) candidates.push_back(*root);
  }
  Result<ProtectedResourceMetadata> got;
  for (size_t i = 0; i < candidates.size(); ++i) {
    got = fetchProtectedResourceMetadata(ctx, *config_.client, candidates[i], resource);
    // Only a 4xx answer moves on to the next candidate: a 404 at the first address leads to the
    // root address, while a 503 there ends the search with its fault. The last candidate's result
    // is returned whatever it is.
    if (got.ok() || !clientError(got.fault) || i + 1 == candidates.size()) break;
  }
  return got;
}

base::FaultPtr AuthorizationCodeHandler::authorize(const base::Context& ctx, const std::string& requestURL,
                                                   const http::Response& response) {
  // Held to the end, including the wait for the person, so a concurrent caller queues and then
  // runs a full sign-in of its own. The fetcher and the hook run under this lock and must not call
  // authorize on the same handler.
  std::lock_guard<std::mutex> flow(flow_);
  std::vector<Challenge> challenges =
      parseWWWAuthenticate(response.headers.values("WWW-Authenticate")).value_or(std::vector<Challenge>{});
  // bearer points into challenges, which therefore has to outlive each use of it. A header that
  // does not parse counts as no challenge, and a 401 still goes ahead.
  const Challenge* bearer = bearerChallenge(challenges);
  bool stepUp = response.status == 403 && bearer && bearer->param("error") == "insufficient_scope";
  if (response.status != 401 && !stepUp)
    return refused("the resource refused access (HTTP " + std::to_string(response.status) + ")");

  const std::string resource = withoutFragment(requestURL);
  auto prm = resourceMetadata(ctx, resource, bearer ? bearer->param("resource_metadata") : std::nullopt);
  if (!prm.ok()) return prm.fault;
  if (prm.value.authorizationServers.empty()) return refused("the resource names no authorization server");
  // Only the first server listed is considered. It is compared with the configured issuer before
  // its metadata is fetched, so a server the client does not belong to gets no request.
  const std::string& server = prm.value.authorizationServers.front();
  if (!sameIssuer(server, config_.issuer))
    return refused("the resource names the authorization server \"" + server + "\", not the client's");

  auto found = fetchAuthorizationServerMetadata(ctx, *config_.client, server, config_.search);
  if (!found.ok()) return found.fault;
  if (!found.value) return refused("the authorization server publishes no metadata");
  const AuthorizationServerMetadata& as = *found.value;
  if (as.authorizationEndpoint.empty() || as.tokenEndpoint.empty())
    return refused("the authorization server's metadata names no authorization or token endpoint");
  if (!as.codeChallengeMethodsSupported.empty() && !contains(as.codeChallengeMethodsSupported, "S256"))
    return refused("the authorization server does not support PKCE with S256");

  std::vector<std::string> offered = prm.value.scopesSupported;
  // A scope in the challenge replaces the metadata's list instead of adding to it: "velkin:write"
  // in the challenge leaves just that one on offer.
  if (auto scope = bearer ? bearer->param("scope") : std::nullopt) offered = splitScopes(*scope);
  std::vector<std::string> scopes = config_.scopeFilter ? config_.scopeFilter(offered) : offered;
  // Added after the filter has run, so scopeFilter cannot drop it; the second test keeps it from
  // appearing twice.
  if (config_.requestRefreshToken && contains(as.scopesSupported, "offline_access") &&
      !contains(scopes, "offline_access"))
    scopes.push_back("offline_access");

  // Both values live only in this call, which ties the redirect and the exchange to this one
  // attempt.
  auto pkce = newPkce();
  auto state = newState();
  if (!pkce || !state) return refused("the random source failed");

  AuthorizationRequest ask;
  ask.authorizationEndpoint = as.authorizationEndpoint;
  ask.clientId = config_.clientId;
  ask.redirectURL = config_.redirectURL;
  ask.scopes = scopes;
  ask.state = *state;
  ask.codeChallenge = pkce->challenge;
  ask.resource = prm.value.resource;
  auto url = authorizationURL(ask);
  if (!url) return refused("the authorization endpoint \"" + as.authorizationEndpoint + "\" is invalid");

  Result<AuthorizationCode> fetched = config_.fetcher(ctx, *url);
  if (!fetched.ok()) return fetched.fault;
  AuthorizationResponse redirect;
  redirect.code = fetched.value.code;
  redirect.state = fetched.value.state;
  redirect.iss = fetched.value.iss;
  // Has to come before the exchange: a redirect that fails here never gets its code, or the PKCE
  // verifier, sent to the token endpoint.
  if (auto f = checkAuthorizationResponse(redirect, {*state, as.issuer, as.authorizationResponseIssParameterSupported}))
    return f;

  CodeExchange exchange;
  exchange.tokenURL = as.tokenEndpoint;
  exchange.clientId = config_.clientId;
  exchange.code = redirect.code;
  exchange.codeVerifier = pkce->verifier;
  // OAuth requires the same redirect address here as in the authorization request, so both are
  // taken from config_.
  exchange.redirectURL = config_.redirectURL;
  exchange.resource = prm.value.resource;
  Result<Token> token = exchangeCode(ctx, *config_.client, exchange, config_.clock.now());
  if (!token.ok()) return token.fault;

  ExchangeSettings settings;
  settings.clientId = config_.clientId;
  settings.issuer = as.issuer;
  settings.tokenURL = as.tokenEndpoint;
  settings.resource = prm.value.resource;
  settings.redirectURL = config_.redirectURL;
  settings.scopes = scopes;
  std::shared_ptr<TokenSource> source;
  if (config_.onToken) {
    // A fault from the hook fails the whole sign-in, although the token was already issued, and
    // source_ stays as it was.
    auto made = config_.onToken(settings, token.value);
    if (!made.ok()) return made.fault;
    source = made.value;
  } else {
    source = std::make_shared<RefreshingTokenSource>(ctx, *config_.client,
                                                     RefreshSettings{as.tokenEndpoint, config_.clientId, {}},
                                                     token.value, config_.clock);
  }
  // mu_ covers just the swap, which keeps tokenSource from blocking during the network steps
  // above.
  std::lock_guard<std::mutex> lock(mu_);
  source_ = std::move(source);
  return nullptr;
}

}  // namespace velkin::oauth
