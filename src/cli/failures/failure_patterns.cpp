/*
 * Compiles two regular expressions once and hands out references to them. The accessors read the
 * shared holder without a lock, so buildFailureTables() has to finish before another thread asks
 * for a pattern.
 */
#include "cli/failures/failure_patterns.h"

#include <re2/re2.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "base/panic/panic.h"

namespace velkin::cli {
namespace {

struct Patterns {
  std::unique_ptr<re2::RE2> toolError;
  std::unique_ptr<re2::RE2> snakeWord;
};

Patterns& patterns() {
  static Patterns p;  // empty until buildFailureTables()
  return p;
}

std::once_flag builtFlag;

const re2::RE2& built(const std::unique_ptr<re2::RE2>& re, const char* name) {
  if (!re) throw std::logic_error(std::string("cli: the ") + name + " pattern is used before buildFailureTables()");
  return *re;
}

}  // namespace

std::unique_ptr<re2::RE2> compileFailurePattern(std::string_view name, std::string_view pattern) {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  // RE2's error text goes into the panic below instead of the log.
  options.set_log_errors(false);
  auto re = std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!re->ok())
    base::panic("cli: the " + std::string(name) + " pattern: " + re->error());
  return re;
}

void buildFailureTables() {
  std::call_once(builtFlag, [] {
    // Built in a local first: when a pattern panics, the holder stays empty and call_once does not
    // count the call as done, so a later call tries again.
    Patterns fresh;
    fresh.toolError = compileFailurePattern("tool error", toolErrorPatternText);
    fresh.snakeWord = compileFailurePattern("snake word", snakeWordPatternText);
    patterns() = std::move(fresh);
  });
}

const re2::RE2& toolErrorPattern() { return built(patterns().toolError, "tool error"); }
const re2::RE2& snakeWordPattern() { return built(patterns().snakeWord, "snake word"); }

}  // namespace velkin::cli
