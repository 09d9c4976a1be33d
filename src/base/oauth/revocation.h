// Token revocation (RFC 7009).
#pragma once

#include <optional>
#include <string>

#include "base/http/http.h"
#include "base/oauth/form.h"
#include "base/oauth/token.h"

namespace velkin::oauth {

struct Revocation {
  std::string revocationURL;
  std::string clientId;
  std::string token;
  std::string tokenTypeHint;  // such as "refresh_token"; left out when empty
};

// client_id, token, then token_type_hint when set.
Form revocationForm(const Revocation& revocation);
// The POST of the form to the revocation endpoint; nothing when the endpoint is neither https nor
// http to a loopback host.
std::optional<http::Request> revocationRequest(const Revocation& revocation);

struct RevocationAnswer {
  int status = 0;
  std::string retryAfter;  // the Retry-After header as sent
};
// Sends the request and reads the answer's body (up to 1 MiB) before closing it. The server
// confirms with status 200; the caller decides about other statuses.
Result<RevocationAnswer> revokeToken(const base::Context& ctx, const http::Client& client,
                                     const Revocation& revocation);

}  // namespace velkin::oauth
