// Help texts written on standard output: the root help, the global flags, the exit codes, the tools
// table and the help of the client's own commands.
#pragma once

#include <string>
#include <string_view>

namespace velkin::cli {

// The overview printed for velkin help and for a help request before any command.
std::string rootHelp();
// The seven global flags; ends the root help, every verb help and every own command's help.
std::string globalFlagsHelp();
// velkin help exit-codes: the exit table and the failure envelope.
std::string exitCodesHelp();
// velkin help tools: every tool and the commands that call it.
std::string toolsHelp();

// Whether the name is one of the own commands with a help text: "login", "logout", "version", "tool",
// "document import", "document export", "whoami", "notifications", "instructions".
bool hasCommandHelp(std::string_view command);
// The help text of one of those commands; empty for any other name.
std::string commandHelp(std::string_view command);
// What an own command prints for -h or --help: its text, a line feed and the global flags.
std::string ownCommandHelp(std::string_view command);

}  // namespace velkin::cli
