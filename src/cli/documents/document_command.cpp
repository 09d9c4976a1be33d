/*
 * Parses flags for the document commands and words their output failure. Success alone does not
 * mean that the command should go on: the caller must also check help.
 */
#include "cli/documents/document_command.h"

#include "cli/failures/flag_error.h"
#include "cli/help/help.h"
#include "cli/frame/output.h"

namespace velkin::cli {

Result parseCommandFlags(App& app, flags::FlagSet& fs, const Args& words, std::string_view command, bool& help) {
  help = false;
  if (auto failure = fs.parse(words)) {
    // A failure for which flagError gives no error falls through and is treated as a help request.
    if (failure->kind != flags::ParseError::Kind::Help) {
      if (Result e = flagError(*failure, command)) return e;
    }
    help = true;
    app.stdOut->write(ownCommandHelp(command));
    return std::nullopt;
  }
  app.applyGlobals();
  return std::nullopt;
}

Error outputFailedWith(std::string message) {
  Error e = outputFailed();
  e.message = std::move(message);
  return e;
}

}  // namespace velkin::cli
