// Protected-resource metadata (RFC 9728) and authorization-server metadata (RFC 8414): the
// documents, their checks, and fetching them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/http/http.h"
#include "base/oauth/token.h"

namespace velkin::oauth {

struct ProtectedResourceMetadata {
  std::string resource;
  std::vector<std::string> authorizationServers;
  std::vector<std::string> scopesSupported;
  std::vector<std::string> bearerMethodsSupported;
};

// Nothing when the text is no JSON object or a known member has the wrong type.
std::optional<ProtectedResourceMetadata> parseProtectedResourceMetadata(std::string_view body);

// GETs the document at metadataURL and accepts it only when that address is secure (https, or
// http to a loopback host), the status is 200, the body (read up to 1 MiB) decodes, its "resource"
// equals expectedResource exactly and every listed authorization server is a secure address. A
// refused status is a fault carrying it in httpStatus; a failed request is wrapped as it came.
Result<ProtectedResourceMetadata> fetchProtectedResourceMetadata(const base::Context& ctx,
                                                                 const http::Client& client,
                                                                 const std::string& metadataURL,
                                                                 const std::string& expectedResource);

struct AuthorizationServerMetadata {
  std::string issuer;
  std::string authorizationEndpoint;
  std::string tokenEndpoint;
  std::string deviceAuthorizationEndpoint;
  std::string revocationEndpoint;
  std::string registrationEndpoint;
  std::vector<std::string> scopesSupported;
  std::vector<std::string> responseTypesSupported;
  std::vector<std::string> grantTypesSupported;
  std::vector<std::string> codeChallengeMethodsSupported;
  std::vector<std::string> tokenEndpointAuthMethodsSupported;
  bool authorizationResponseIssParameterSupported = false;
};

// Nothing when the text is no JSON object or a known member has the wrong type.
std::optional<AuthorizationServerMetadata> parseAuthorizationServerMetadata(std::string_view body);

enum class MetadataCheck {
  Ok,
  OtherIssuer,       // "issuer" differs from the expected issuer (one trailing slash aside)
  InsecureEndpoint,  // an endpoint is neither https nor http to a loopback host
};
MetadataCheck checkAuthorizationServerMetadata(const AuthorizationServerMetadata& metadata,
                                               std::string_view issuer);

// The token, device-authorization and revocation endpoints; those the metadata does not name (or
// all, without metadata) are "oauth/token", "oauth/device/code" and "oauth/revoke" under the issuer
// (less one trailing slash, then one slash).
struct ServerEndpoints {
  std::string token;
  std::string device;
  std::string revocation;
};
ServerEndpoints serverEndpoints(std::string_view issuer, const AuthorizationServerMetadata* metadata);

struct MetadataSearch {
  // A failed request after which the next candidate is tried rather than the search ending (such as
  // a redirect that the caller's transport turns into a failure). None: every failure ends it.
  std::function<bool(const base::FaultPtr&)> passOver;
};

// Tries the candidate addresses of the issuer in order. A candidate that cannot be requested, or
// answers with a redirect (3xx), another refusal, or a 200 whose body does not decode, is passed
// over; a 429 ends the search with a fault carrying the status and Retry-After. The first 200 that
// decodes must pass checkAuthorizationServerMetadata. No metadata anywhere gives an empty value,
// unless a candidate answered 500 or above, which gives a fault carrying that status.
Result<std::optional<AuthorizationServerMetadata>> fetchAuthorizationServerMetadata(
    const base::Context& ctx, const http::Client& client, const std::string& issuer,
    const MetadataSearch& search = {});

}  // namespace velkin::oauth
