// The regular expressions of failure reading, compiled once at start-up by buildFailureTables().
#pragma once

#include <memory>
#include <string_view>

namespace re2 {
class RE2;
}

namespace velkin::cli {

// The message, code, reason and reference of a tool error's text; anchored at the start only.
inline constexpr std::string_view toolErrorPatternText =
    R"((?s)^(.*?) \(code=([a-z_]+), reason=([a-z_]+), reference=([0-9a-f]{32})\))";
// A lower-case word with at least one underscore: the shape of a tool name.
inline constexpr std::string_view snakeWordPatternText = R"(\b[a-z]+(?:_[a-z]+)+\b)";

// Compiles the patterns; throws base::Panic ("cli: ...") when one does not compile.
// Safe to call again: later calls do nothing.
void buildFailureTables();

// The compiled patterns; throw std::logic_error when buildFailureTables() was not called.
const re2::RE2& toolErrorPattern();
const re2::RE2& snakeWordPattern();

// One pattern in byte (Latin-1) mode, so that any byte matches "."; throws base::Panic
// "cli: the <name> pattern: <error>" when it does not compile.
std::unique_ptr<re2::RE2> compileFailurePattern(std::string_view name, std::string_view pattern);

}  // namespace velkin::cli
