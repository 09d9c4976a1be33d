/*
 * Builds the exit code help by splitting the text of each entry in exitTable() into words and
 * setting them in indented lines behind the exit number. A table of chosen words forces some of
 * the breaks, and the width decides the others. The JSON failure envelope follows as fixed lines
 * that are not wrapped. The result is returned as one string, and no state is kept between calls.
 */
#include <array>
#include <vector>

#include "cli/failures/exit_codes.h"
#include "cli/help/help.h"
#include "cli/help/help_format.h"

namespace velkin::cli {

namespace {

// Counted in bytes, with the indent included; help_golden_test.cpp repeats the number.
constexpr size_t exitLineWidth = 77;
// Five blanks, as wide as the "  7  " that opens an entry, so continuation lines stand under its
// text.
constexpr std::string_view continuation = "     ";

// For each exit, the words that open its continuation lines, in order. A line also breaks before a
// word that would take it past the width.
constexpr std::array<std::array<std::string_view, 8>, 10> lineStarts = {{
    {},
    {"credentials_write_failed,", "internal_error", "canceled", "follower_running", "not"},
    {"malformed_request,", "retired_variable"},
    {},
    {},
    {"credentials_unreadable,", "login_timed_out,"},
    {"terms_required"},
    {"key,", "message", "request", "410),", "sign-in"},
    {"the", "as", "task", "says,", "word),"},
    {"state", "safe):", "request", "90", "sign-in);", "(the", "protocol_error,", "and"},
}};

// Not wrapped, so a long line must be broken by hand. The empty first entry sets a blank line
// after the exits.
constexpr std::string_view envelopeLines[] = {
    "",
    "A failure writes one JSON object on stderr:",
    "  {\"code\", \"reason\", \"message\", \"reference\"?, \"request_key\"?,",
    "   \"retry_after_seconds\"?, \"data\"?, \"hint\"?}",
    "reason is the server's reason for a refusal, or the code itself. data holds",
    "ids, kinds, numbers and dates. hint names the velkin command to run. The",
    "reference is the server's support reference (searched as operation_id).",
    "After exit 9 unreachable, unexpected or canceled, the message says when a",
    "write may have committed: read saved state first.",
};

// The views point into s, whose characters must outlive the result. Runs of blanks give no empty
// words.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t blank = s.find(' ', start);
    if (blank == std::string_view::npos) blank = s.size();
    if (blank > start) out.push_back(s.substr(start, blank - start));
    start = blank + 1;
  }
  return out;
}

std::string entryLines(const ExitEntry& entry) {
  // The exit number is the row index, so it must be 0 to 9.
  const auto& starts = lineStarts[static_cast<size_t>(entry.exit)];
  size_t next = 0;
  std::string line = "  " + std::to_string(entry.exit) + "  ";
  std::string out;
  bool first = true;
  // Kept in a named string because the words are views into it for the whole loop.
  const std::string all = exitEntryWords(entry);
  for (std::string_view w : words(all)) {
    // Chosen words match strictly in order. In exit 7 the "request" of "the same request key,"
    // passes unmatched because "key," is still awaited; the later "request was sent" opens a line.
    // Exit 9 fills all eight slots, so next can reach 8 and the size test must come first.
    bool planned = next < starts.size() && !starts[next].empty() && w == starts[next];
    // A word alone on its line is never broken, even past the width.
    if (!first && (planned || line.size() + 1 + w.size() > exitLineWidth)) {
      out += line + "\n";
      line = continuation;
      first = true;
    }
    if (planned) ++next;
    if (!first) line += ' ';
    line += w;
    first = false;
  }
  return out + line + "\n";
}

}  // namespace

std::string exitCodesHelp() {
  std::string out = "Exit codes: each has one next step; the \"code\" values that give it follow.\n";
  for (const ExitEntry& entry : exitTable()) out += entryLines(entry);
  out += linesText(envelopeLines);
  return out;
}

}  // namespace velkin::cli
