// The authorization-code handler of a public client: on a 401 answer it finds the authorization
// server through the resource's metadata, sends the person to the authorization address through a
// fetcher the caller supplies, checks the redirect, exchanges the code with its PKCE verifier, and
// hands out the tokens it obtained.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/http/http.h"
#include "base/oauth/grants.h"
#include "base/oauth/metadata.h"
#include "base/oauth/token.h"
#include "base/process/random.h"

namespace velkin::oauth {

// What the redirect carried back.
struct AuthorizationCode {
  std::string code;
  std::string state;
  std::string iss;
};
// Shows the person the authorization address and waits for the redirect.
using CodeFetcher =
    std::function<Result<AuthorizationCode>(const base::Context& ctx, const std::string& authorizationURL)>;

// What an exchange used, for whoever saves its token.
struct ExchangeSettings {
  std::string clientId;
  std::string issuer;    // as the authorization server's metadata names it
  std::string tokenURL;  // as the authorization server's metadata names it
  std::string resource;  // as the resource's metadata names it
  std::string redirectURL;
  std::vector<std::string> scopes;  // as requested
};
// Called with each new token; gives the token source the handler hands out from then on.
using NewTokenHook =
    std::function<Result<std::shared_ptr<TokenSource>>(const ExchangeSettings& settings, const Token& token)>;

struct CodeFlowConfig {
  std::string clientId;     // a pre-registered public client: no secret
  std::string issuer;       // the authorization server the client belongs to
  std::string redirectURL;  // where the authorization server sends the person back
  CodeFetcher fetcher;
  // Turns the scopes the server offers (in its challenge, else in the resource's metadata) into
  // those requested. None: the offered scopes as they are.
  std::function<std::vector<std::string>(const std::vector<std::string>& offered)> scopeFilter;
  // Adds "offline_access" to the requested scopes when the authorization server supports it.
  bool requestRefreshToken = false;
  std::optional<http::Client> client;
  // None: a refreshing token source over the new token.
  NewTokenHook onToken;
  MetadataSearch search;
  Clock clock = Clock::system();
  // The PKCE verifier and the state.
  base::RandomSource random = base::randomBytes;
};

class AuthorizationCodeHandler {
 public:
  // Refuses a configuration without a client identifier, fetcher or HTTP client, with an issuer
  // that is no secure address, or a redirect address that is not http or https.
  static Result<std::shared_ptr<AuthorizationCodeHandler>> create(CodeFlowConfig config);

  // The source of the last sign-in; null before the first.
  Result<std::shared_ptr<TokenSource>> tokenSource(const base::Context& ctx);

  // Signs in after the resource at the address requestURL answered with response: a 401, or a 403
  // whose Bearer challenge names the error "insufficient_scope". Other answers are refused. The
  // answer's body is not read.
  [[nodiscard]] base::FaultPtr authorize(const base::Context& ctx, const std::string& requestURL,
                                         const http::Response& response);

 private:
  explicit AuthorizationCodeHandler(CodeFlowConfig config) : config_(std::move(config)) {}

  Result<ProtectedResourceMetadata> resourceMetadata(const base::Context& ctx, const std::string& resource,
                                                     const std::optional<std::string>& named);

  CodeFlowConfig config_;
  std::mutex flow_;  // one sign-in at a time
  std::mutex mu_;    // guards source_
  std::shared_ptr<TokenSource> source_;
};

}  // namespace velkin::oauth
