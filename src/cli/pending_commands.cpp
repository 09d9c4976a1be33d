/*
 * Builds the fixed error by value, so a caller may alter its copy.
 */
#include "cli/pending_commands.h"

namespace velkin::cli {

Error notConnected() {
  Error e;
  e.exit = 1;
  e.code = "not_connected";
  e.message = "this build cannot reach the server yet";
  return e;
}

}  // namespace velkin::cli
