// The commands that reach the server's tools directly: tool (call any tool, --list, --describe) and
// instructions (the text the server gives when a session opens).
#pragma once

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/failures/error.h"

namespace velkin::cli {

Result toolCommand(App& app, const base::Context& ctx, const Args& words);
Result instructionsCommand(App& app, const base::Context& ctx, const Args& words);

}  // namespace velkin::cli
