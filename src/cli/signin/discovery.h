// Finding the authorization server behind the MCP endpoint and that server's endpoints.
#pragma once

#include <string>
#include <variant>

#include "base/process/context.h"
#include "base/http/http.h"
#include "cli/frame/app.h"
#include "cli/failures/error.h"
#include "cli/connection/guard.h"

namespace velkin::cli {

// What discovery found.
struct discovered {
  std::string resource;  // the protected resource, equal to the endpoint
  std::string issuer;    // the authorization server as the endpoint's metadata lists it first
  std::string tokenURL;
  std::string deviceURL;
  std::string revocationURL;
};

// The endpoint's protected-resource metadata names the authorization server, which must be the
// pinned issuer; then issuerMetadata fills the endpoints. Every request goes through the guard.
[[nodiscard]] std::variant<discovered, Error> discover(const App& app, const base::Context& ctx,
                                                       const http::Client& client, guard& g);

// Reads the authorization server's metadata for d.issuer (the well-known candidates in order) and
// fills the token, device and revocation endpoints, with built-in paths under the issuer for those
// it names none of.
Result issuerMetadata(const base::Context& ctx, const http::Client& client, guard& g, discovered& d);

// The guard's failure for an answer with a redirect.
bool isRedirectFault(const base::FaultPtr& fault);

}  // namespace velkin::cli
