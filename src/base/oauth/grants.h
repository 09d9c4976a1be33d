// Requests to the token endpoint: the authorization-code exchange, the refresh-token grant, and the
// token sources the rest of a program asks for tokens.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/http/http.h"
#include "base/oauth/form.h"
#include "base/oauth/http.h"
#include "base/oauth/token.h"

namespace velkin::oauth {

// The answer of a token or device-authorization endpoint: a failed request or body is its fault; a
// status outside 200-299, or an answer naming an "error", is a TokenRefusal fault with
// the status, the Retry-After header and the error answer. The members come from JSON, or from a
// form for the media types application/x-www-form-urlencoded and text/plain.
Result<json::Object> readEndpointAnswer(const Reply& reply);

// A token endpoint's answer, refused as readEndpointAnswer refuses. A success holds
// "access_token", "token_type", "refresh_token", "expires_in" (from now) and every member in
// extra. A success without an access token is a fault.
Result<Token> readTokenAnswer(const Reply& reply, SystemClock::time_point now);

// POSTs the form to the token endpoint and reads the answer. An endpoint that is neither https nor
// http to a loopback host is refused without a request.
Result<Token> requestToken(const base::Context& ctx, const http::Client& client, const std::string& tokenURL,
                           const Form& form, SystemClock::time_point now);

// The authorization-code grant of a public client: grant_type, code, redirect_uri, client_id,
// code_verifier and, when set, resource.
struct CodeExchange {
  std::string tokenURL;
  std::string clientId;
  std::string code;
  std::string codeVerifier;
  std::string redirectURL;
  std::string resource;
};
Form codeExchangeForm(const CodeExchange& exchange);
Result<Token> exchangeCode(const base::Context& ctx, const http::Client& client, const CodeExchange& exchange,
                           SystemClock::time_point now);

// The refresh-token grant of a public client: grant_type, refresh_token, client_id and, when there
// are any, scope (the scopes joined by one blank).
struct RefreshSettings {
  std::string tokenURL;
  std::string clientId;
  std::vector<std::string> scopes;
};
Form refreshForm(const RefreshSettings& settings, const std::string& refreshToken);
// An answer without a refresh token keeps the one that was sent.
Result<Token> refreshToken(const base::Context& ctx, const http::Client& client, const RefreshSettings& settings,
                           const std::string& refreshToken, SystemClock::time_point now);

class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual Result<Token> token() = 0;
};

// Always the same token.
class FixedTokenSource : public TokenSource {
 public:
  explicit FixedTokenSource(Token token) : token_(std::move(token)) {}
  Result<Token> token() override { return {token_, nullptr}; }

 private:
  Token token_;
};

// Hands out its token while it is valid and otherwise refreshes it first. Started from a token that
// holds only a refresh token, the first call refreshes at once. Calls take turns.
class RefreshingTokenSource : public TokenSource {
 public:
  RefreshingTokenSource(base::Context ctx, http::Client client, RefreshSettings settings, Token start,
                        Clock clock = Clock::system());
  Result<Token> token() override;

 private:
  std::mutex mu_;
  base::Context ctx_;
  http::Client client_;
  RefreshSettings settings_;
  Token current_;
  Clock clock_;
};

}  // namespace velkin::oauth
