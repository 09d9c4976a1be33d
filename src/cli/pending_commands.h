// Stand-ins for the parts of commands that reach the server, which this build cannot do yet. Each
// fails with "not_connected" and is replaced when the server connection is built.
#pragma once

#include "base/context.h"
#include "cli/app.h"
#include "cli/error.h"
#include "cli/parse.h"
#include "cli/verb_spec.h"

namespace velkin::cli {

// exit 1, code "not_connected", "this build cannot reach the server yet".
Error notConnected();

}  // namespace velkin::cli
