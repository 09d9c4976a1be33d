// The logout command and the revocation of a saved refresh token.
#pragma once

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/connection/credentials.h"

namespace velkin::cli {

// Deletes the saved sign-in of the configuration folder; with --revoke it first revokes the refresh
// token at the authorization server and keeps the file when that fails.
Result logoutCommand(App& app, const base::Context& ctx, const Args& args);

// Revokes the record's refresh token (RFC 7009) at the revocation endpoint of its issuer's metadata,
// through a guard of its own over the saved endpoint. Every failure says the credentials are kept.
Result revoke(const App& app, const base::Context& ctx, const credentials& c);

}  // namespace velkin::cli
