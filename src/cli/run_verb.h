// Running one catalogue verb.
#pragma once

#include "base/context.h"
#include "cli/app.h"
#include "cli/error.h"
#include "cli/verb_spec.h"

namespace velkin::cli {

// Parses the verb's words, settles the settings, asks the verb's question on a terminal and makes
// the call. A help request prints the verb's help.
Result runVerb(App& app, const base::Context& ctx, const verbSpec& verb, const Args& words);

}  // namespace velkin::cli
