/*
 * Holds the fixed text for the client's top-level help: a usage line and the command list.
 */
#include "cli/help.h"

namespace velkin::cli {

std::string rootHelp() {
  return "velkin: the command line of the Velkin planning service\n"
         "\n"
         "usage: velkin [global flags] <command> [flags]\n"
         "\n"
         "commands:\n"
         "  version    print the client's version and settings\n";
}

}  // namespace velkin::cli
