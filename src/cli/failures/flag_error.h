// The wording of flag failures, shared by every flag set of the program.
#pragma once

#include <string_view>

#include "base/flags/flags.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The usage failure for a parse failure of the command's flags; none for a help request, which
// the caller answers with its help. An empty command names "velkin help" as the next step.
Result flagError(const flags::ParseError& failure, std::string_view command);

// Compiles the patterns flagError matches failure texts with; part of start-up.
void buildFlagErrorPatterns();

}  // namespace velkin::cli
