#include "cli/failures/failure_patterns.h"

#include <gtest/gtest.h>

#include <string>

namespace velkin::cli {
namespace {

TEST(FailurePatterns, Texts) {
  EXPECT_EQ(toolErrorPatternText.size(), 73u);
  buildFailureTables();
  buildFailureTables();  // a second call keeps the built patterns
  EXPECT_EQ(toolErrorPattern().expression(), std::string(toolErrorPatternText));
  EXPECT_EQ(snakeWordPattern().expression(), std::string(snakeWordPatternText));
  EXPECT_EQ(toolErrorPattern().re().NumberOfCapturingGroups(), 4);
}

TEST(FailurePatterns, ByteModeMatchesInvalidUTF8) {
  buildFailureTables();
  std::string message;
  const std::string text =
      "bad \xff byte (code=conflict, reason=stale_revision, reference=0123456789abcdef0123456789abcdef)";
  ASSERT_TRUE(toolErrorPattern().capturePart(text, &message));
  EXPECT_EQ(message, "bad \xff byte");
}

}  // namespace
}  // namespace velkin::cli
