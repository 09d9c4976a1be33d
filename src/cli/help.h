// Help texts written on standard output.
#pragma once

#include <string>
#include <string_view>

namespace velkin::cli {

// The overview printed for a help request before any command.
std::string rootHelp();
// The help of one of the client's own commands, such as "version".
std::string commandHelp(std::string_view command);
// The list of the global flags, appended to every command's help.
std::string globalFlagsHelp();

}  // namespace velkin::cli
