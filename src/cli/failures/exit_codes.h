// The ten exit codes: the next step each tells the caller, and the failure codes that give it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velkin::cli {

struct ExitEntry {
  int exit;
  std::string_view nextStep;
  std::string_view codes;  // empty for exit 0, which no failure gives
};

// Exits 0 to 9 in order.
std::span<const ExitEntry> exitTable();

// The entry's words on one line: the next step, then ": " and the codes when there are any.
std::string exitEntryWords(const ExitEntry& entry);

}  // namespace velkin::cli
