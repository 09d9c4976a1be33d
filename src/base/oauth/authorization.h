// The authorization request of the code flow (RFC 6749 section 4.1 with PKCE) and the checks of
// the redirect that answers it (state, and the issuer parameter of RFC 9207).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault/fault.h"
#include "base/oauth/form.h"

namespace velkin::oauth {

struct AuthorizationRequest {
  std::string authorizationEndpoint;
  std::string clientId;
  std::string redirectURL;
  std::vector<std::string> scopes;
  std::string state;
  std::string codeChallenge;  // of method S256
  std::string resource;       // left out when empty
  Form extra;                 // further parameters
};

// The endpoint with its query extended by response_type=code, client_id, redirect_uri, scope (when
// there are scopes), state, code_challenge, code_challenge_method=S256, resource (when set) and the
// extra pairs, sorted by key and query-escaped. Nothing when the endpoint does not parse, is not
// http or https, or carries a fragment.
std::optional<std::string> authorizationURL(const AuthorizationRequest& request);

// What a redirect to the client carried in its query.
struct AuthorizationResponse {
  std::string code;
  std::string state;
  std::string iss;
  std::string error;
  std::string errorDescription;
  std::string errorURI;
};
AuthorizationResponse parseAuthorizationResponse(std::string_view query);

struct RedirectRules {
  std::string state;    // the state the request sent
  std::string issuer;   // the authorization server's issuer as its metadata names it
  bool issuerRequired;  // the metadata promised the "iss" parameter
};

// Refuses, in this order: a state other than the one sent; an "iss" other than the issuer (exact
// comparison), or none where one is required; an "error"; a missing code.
[[nodiscard]] base::FaultPtr checkAuthorizationResponse(const AuthorizationResponse& response,
                                                        const RedirectRules& rules);

}  // namespace velkin::oauth
