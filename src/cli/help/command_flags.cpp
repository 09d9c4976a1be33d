/*
 * Parses a command's words into one of three outcomes: a usage failure to return, a help request
 * answered here, or parsed flags applied to the app.
 */
#include "cli/help/command_flags.h"

#include "cli/failures/flag_error.h"
#include "cli/help/help.h"

namespace velkin::cli {

Result parseCommandFlags(App& app, flags::FlagSet& fs, const Args& words, std::string_view command, bool& help) {
  help = false;
  if (auto failure = fs.parse(words)) {
    // An empty result from flagError marks the stop as a help request, which then skips
    // applyGlobals.
    if (Result e = flagError(*failure, command)) return e;
    help = true;
    app.stdOut->write(command.empty() ? rootHelp() : ownCommandHelp(command));
    return std::nullopt;
  }
  app.applyGlobals();
  return std::nullopt;
}

}  // namespace velkin::cli
