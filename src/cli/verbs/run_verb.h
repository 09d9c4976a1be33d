// Running one catalogue verb.
#pragma once

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/failures/error.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// Parses the verb's words, settles the settings, asks the verb's question on a terminal, signs in,
// connects and makes the call. A help request prints the verb's help.
Result runVerb(App& app, const base::Context& ctx, const verbSpec& verb, const Args& words);

// exit 9 "output_failed": the call succeeded, its result could not be printed.
Error resultNotWritten();

}  // namespace velkin::cli
