/*
 * Gives short usage texts for single commands and the list of global flags, all built from
 * literals without reading any state.
 */
#include "cli/help.h"

namespace velkin::cli {

std::string commandHelp(std::string_view command) {
  if (command == "version")
    return "usage: velkin version\n"
           "\n"
           "Prints the client's version, the result types it reads, the built-in endpoint, the\n"
           "built-in client id and the sign-in issuer as JSON. Sends nothing and needs no sign-in.\n";
  // Any other name is echoed unchecked into a bare usage line, so "login" gives "usage: velkin
  // login".
  return "usage: velkin " + std::string(command) + "\n";
}

// Descriptions start after 24 characters; a new flag should keep that column.
std::string globalFlagsHelp() {
  return "global flags:\n"
         "  --endpoint URL        MCP endpoint URL\n"
         "  --client-id ID        OAuth client id for login\n"
         "  --work-session ID     the work session this call's saves belong to\n"
         "  --no-auth             talk to an unauthenticated demo server\n"
         "  --json                machine mode\n"
         "  --pretty              indent the JSON output\n"
         "  --debug               allowlisted debug events on stderr\n";
}

}  // namespace velkin::cli
