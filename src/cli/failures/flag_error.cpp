/*
 * Turns the flag parser's failure text into the CLI's own usage sentence. buildFlagErrorPatterns()
 * has to run first; flagError then tries three patterns in turn and falls back to a general
 * sentence. A rejected value is not repeated, and a flag's name only when it has a plain shape.
 */
#include "cli/failures/flag_error.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <re2/re2.h>

#include "base/panic/panic.h"

namespace velkin::cli {

namespace {

struct Patterns {
  RE2 undefined{"^flag provided but not defined: -+(.+)$"};
  RE2 missing{"^flag needs an argument: -+(.+)$"};
  // The text after the name may hold no double quote, so a name is not taken from inside a quoted
  // value, whose closing quote would still follow.
  RE2 invalid{"^invalid .* for (?:flag )?-+([A-Za-z0-9-]+): [^\"]*$"};
  RE2 name{"^[A-Za-z0-9][A-Za-z0-9-]{0,39}$"};
};

const Patterns* patterns = nullptr;

// " --NAME" when the name may be repeated back, else nothing.
std::string shownName(const std::string& name) {
  return RE2::PartialMatch(name, patterns->name) ? " --" + name : std::string();
}

}  // namespace

void buildFlagErrorPatterns() {
  if (patterns) return;
  auto built = std::make_unique<Patterns>();
  for (const RE2* re : {&built->undefined, &built->missing, &built->invalid, &built->name})
    if (!re->ok()) base::panic("cli: the flag failure pattern " + re->pattern() + ": " + re->error());
  // Set only after all four have compiled, and kept for the rest of the run.
  patterns = built.release();
}

Result flagError(const flags::ParseError& failure, std::string_view command) {
  if (failure.kind == flags::ParseError::Kind::Help) return std::nullopt;
  if (!patterns) throw std::logic_error("flagError before start-up");
  std::string next = command.empty() ? "velkin help" : "velkin " + std::string(command) + " --help";
  std::string name;
  if (RE2::PartialMatch(failure.text, patterns->undefined, &name))
    return usageError("unknown flag" + shownName(name) + "; run " + next);
  if (RE2::PartialMatch(failure.text, patterns->missing, &name))
    return usageError("flag" + shownName(name) + " needs a value");
  if (RE2::PartialMatch(failure.text, patterns->invalid, &name))
    return usageError("invalid value for" + shownName(name));
  return usageError("invalid flags; run " + next);
}

}  // namespace velkin::cli
