/*
 * Checks the compiled patterns against their texts, byte matching, and the words of a failed
 * compile.
 */
#include "cli/failures/failure_patterns.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <stdexcept>
#include <string>

namespace velkin::cli {
namespace {

TEST(FailurePatterns, Texts) {
  EXPECT_EQ(toolErrorPatternText.size(), 73u);
  buildFailureTables();
  buildFailureTables();  // a second call keeps the built patterns
  EXPECT_EQ(toolErrorPattern().pattern(), std::string(toolErrorPatternText));
  EXPECT_EQ(snakeWordPattern().pattern(), std::string(snakeWordPatternText));
  EXPECT_EQ(toolErrorPattern().NumberOfCapturingGroups(), 4);
}

TEST(FailurePatterns, ByteModeMatchesInvalidUTF8) {
  buildFailureTables();
  std::string message;
  const std::string text =
      "bad \xff byte (code=conflict, reason=stale_revision, reference=0123456789abcdef0123456789abcdef)";
  // A lone \xff is not valid UTF-8; in Latin-1 mode it is one character that "." matches, so the
  // capture keeps it unchanged.
  ASSERT_TRUE(re2::RE2::PartialMatch(text, toolErrorPattern(), &message));
  EXPECT_EQ(message, "bad \xff byte");
}

TEST(FailurePatterns, CompileFailureNamesThePattern) {
  try {
    compileFailurePattern("broken", "([a-z");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves RE2's own words open.
    EXPECT_EQ(std::string(e.what()).rfind("cli: the broken pattern: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace velkin::cli
