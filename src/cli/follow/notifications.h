// velkin notifications: opens the account site's notifications page, or with --follow follows the
// event stream.
#pragma once

#include <string>

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/follow/follower.h"

namespace velkin::cli {

// The hosted account site's notifications page.
std::string notificationsPage();

// The command with the words after its name; seams reach the follower.
Result notificationsCommand(App& app, const base::Context& ctx, const Args& words, const followSeams& seams = {});

}  // namespace velkin::cli
