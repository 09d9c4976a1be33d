#include "cli/failures/failure_patterns.h"

namespace velkin::cli {
namespace {

base::Pattern toolError;
base::Pattern snakeWord;

}  // namespace

void buildFailureTables() {
  if (toolError.built()) return;
  constexpr auto bytes = base::Pattern::Encoding::latin1;
  base::Pattern tool = base::Pattern::compile("cli", "tool error", toolErrorPatternText, bytes);
  snakeWord = base::Pattern::compile("cli", "snake word", snakeWordPatternText, bytes);
  toolError = std::move(tool);
}

const base::Pattern& toolErrorPattern() { return toolError; }
const base::Pattern& snakeWordPattern() { return snakeWord; }

}  // namespace velkin::cli
