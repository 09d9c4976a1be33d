// The flag parsing every command of the client's own shares, with its answer to a help request.
#pragma once

#include <string_view>

#include "base/flags/flags.h"
#include "cli/failures/error.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// Parses the words with the command's flag set, then rebuilds the logger from the global flags. A
// help request writes the command's help (the root help for the empty command) on standard output
// and sets help; a parse failure is given as flagError words it.
Result parseCommandFlags(App& app, flags::FlagSet& fs, const Args& words, std::string_view command, bool& help);

}  // namespace velkin::cli
