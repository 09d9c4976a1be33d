// The whoami command.
#pragma once

#include "base/process/context.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// Prints the endpoint, the saved issuer, scopes and expiry, and the account that one get_profile
// call resolves; when the server cannot be reached, the local facts alone, with success.
Result whoamiCommand(App& app, const base::Context& ctx, const Args& args);

}  // namespace velkin::cli
