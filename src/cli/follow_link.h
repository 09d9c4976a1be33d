// The follower's connection over the app's MCP session.
#pragma once

#include <memory>

#include "base/context.h"
#include "cli/app.h"
#include "cli/follower.h"

namespace velkin::cli {

// The connection for the follower of app, with the command's token source; a failure of choosing the
// token (an unusable VELKIN_ACCESS_TOKEN) is given instead.
Result sessionLink(App& app, const base::Context& ctx, std::unique_ptr<followLink>& link);

}  // namespace velkin::cli
