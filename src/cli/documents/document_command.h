// Pieces both document commands share: their flag parsing with its help request, and the output
// failure of a receipt.
#pragma once

#include <string>
#include <string_view>

#include "base/flags/flags.h"
#include "cli/frame/app.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// Parses the words with the command's flag set, then rebuilds the logger from the global flags. A
// help request writes the command's help and sets help; a parse failure is given as flagError words it.
Result parseCommandFlags(App& app, flags::FlagSet& fs, const Args& words, std::string_view command, bool& help);

// exit 9 "output_failed" with the given message.
Error outputFailedWith(std::string message);

}  // namespace velkin::cli
