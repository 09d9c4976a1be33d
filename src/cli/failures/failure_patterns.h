// The regular expressions of failure reading, compiled once at start-up by buildFailureTables().
#pragma once

#include <string_view>

#include "base/text/pattern.h"

namespace velkin::cli {

// The message, code, reason and reference of a tool error's text; anchored at the start only.
inline constexpr std::string_view toolErrorPatternText =
    R"((?s)^(.*?) \(code=([a-z_]+), reason=([a-z_]+), reference=([0-9a-f]{32})\))";
// A lower-case word with at least one underscore: the shape of a tool name.
inline constexpr std::string_view snakeWordPatternText = R"(\b[a-z]+(?:_[a-z]+)+\b)";

// Compiles the patterns in byte (Latin-1) mode, so that any byte matches "."; throws base::Panic
// ("cli: the <name> pattern: <error>") when one does not compile. Later calls do nothing.
void buildFailureTables();

// The compiled patterns; matching one before buildFailureTables() throws std::logic_error.
const base::Pattern& toolErrorPattern();
const base::Pattern& snakeWordPattern();

}  // namespace velkin::cli
