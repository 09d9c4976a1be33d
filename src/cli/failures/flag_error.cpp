#include "cli/failures/flag_error.h"

#include <string>

#include "base/text/pattern.h"

namespace velkin::cli {

namespace {

struct Patterns {
  base::Pattern undefined;
  base::Pattern missing;
  base::Pattern invalid;
  base::Pattern name;
};

Patterns patterns;

// " --NAME" when the name may be repeated back, else nothing.
std::string shownName(const std::string& name) {
  return patterns.name.matchesPart(name) ? " --" + name : std::string();
}

}  // namespace

void buildFlagErrorPatterns() {
  if (patterns.name.built()) return;
  Patterns built;
  built.undefined = base::Pattern::compile("cli", "unknown flag", "^flag provided but not defined: -+(.+)$");
  built.missing = base::Pattern::compile("cli", "flag without a value", "^flag needs an argument: -+(.+)$");
  built.invalid =
      base::Pattern::compile("cli", "invalid flag value", "^invalid .* for (?:flag )?-+([A-Za-z0-9-]+): [^\"]*$");
  built.name = base::Pattern::compile("cli", "flag name", "^[A-Za-z0-9][A-Za-z0-9-]{0,39}$");
  patterns = std::move(built);
}

Result flagError(const flags::ParseError& failure, std::string_view command) {
  if (failure.kind == flags::ParseError::Kind::Help) return std::nullopt;
  std::string next = command.empty() ? "velkin help" : "velkin " + std::string(command) + " --help";
  std::string name;
  if (patterns.undefined.capturePart(failure.text, &name))
    return usageError("unknown flag" + shownName(name) + "; run " + next);
  if (patterns.missing.capturePart(failure.text, &name))
    return usageError("flag" + shownName(name) + " needs a value");
  if (patterns.invalid.capturePart(failure.text, &name))
    return usageError("invalid value for" + shownName(name));
  return usageError("invalid flags; run " + next);
}

}  // namespace velkin::cli
