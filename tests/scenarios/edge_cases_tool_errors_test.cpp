// Reading a tool result marked as an error: the text, the JSON block beside it, and when the block
// is passed over.
#include <gtest/gtest.h>

#include "cli/failures/failure_patterns.h"
#include "cli/connection/session.h"
#include "startup/startup.h"

namespace velkin::cli {
namespace {

// The two references differ so that a check on e.reference tells whether the text or the block was
// used.
const std::string ref = "0123456789abcdef0123456789abcdef";
const std::string otherRef = "fedcba9876543210fedcba9876543210";
// Built from ref, so it has to stay below it: namespace-scope objects in one file are initialized
// in order of declaration.
const std::string text = "the task is locked (code=conflict, reason=task_locked, reference=" + ref + ")";

std::string block(const std::string& fields) { return R"({"error":{)" + fields + "}}"; }
// An empty data argument leaves the member out; to send a JSON null, pass the text null.
std::string validFields(const std::string& data = "") {
  std::string f = R"("code":"not_found","reason":"gone_away","reference":")" + otherRef + "\"";
  if (!data.empty()) f += R"(,"data":)" + data;
  return f;
}

class EdgeCasesToolErrors : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the catalogues are built before any toolError call
  // here.
  static void SetUpTestSuite() { startup::buildCatalogues(); }
};

TEST_F(EdgeCasesToolErrors, TheTextAloneIsReadByThePattern) {
  Error e = toolError({text});
  EXPECT_EQ(e.exit, 4);
  EXPECT_EQ(e.code, "conflict");
  EXPECT_EQ(e.reason, "task_locked");
  EXPECT_EQ(e.reference, ref);
  EXPECT_EQ(e.message, "the task is locked");
}

TEST_F(EdgeCasesToolErrors, NoTextIsUnknown) {
  Error e = toolError({});
  EXPECT_EQ(e.exit, 9);
  EXPECT_EQ(e.code, "unknown");
  EXPECT_EQ(e.message, "the server returned an error in a format this CLI cannot read");
}

TEST_F(EdgeCasesToolErrors, AValidBlockDecides) {
  Error e = toolError({text, block(validFields(R"({"retry_after_seconds":30})"))});
  EXPECT_EQ(e.exit, 3);
  EXPECT_EQ(e.code, "not_found");
  EXPECT_EQ(e.reason, "gone_away");
  EXPECT_EQ(e.reference, otherRef);
  EXPECT_EQ(e.message, "the task is locked") << "the message still comes from the text";
  ASSERT_TRUE(e.retryAfter.has_value());
  EXPECT_EQ(*e.retryAfter, 30);

  // Text without the pattern is not echoed: the code comes from the block and the message is a
  // fixed sentence.
  Error plain = toolError({"no pattern here", block(validFields())});
  EXPECT_EQ(plain.code, "not_found");
  EXPECT_EQ(plain.message, "the server refused the call");
}

TEST_F(EdgeCasesToolErrors, RefusedBlocksLeaveTheTextToDecide) {
  // The data object comes to 2110 characters: 2100 of padding and 10 around it. Its whole block
  // stays far below the 8200 of bigBlock, so the size of data alone is what gets it refused.
  const std::string bigData = R"({"pad":")" + std::string(2100, 'x') + R"("})";
  const std::string bigBlock =
      R"({"pad":")" + std::string(8200, 'x') + R"(","error":{)" + validFields() + "}}";
  struct Case {
    std::string name, block;
  } cases[] = {
      {"empty reference", block(R"("code":"not_found","reason":"gone_away","reference":"")")},
      {"upper-case reference", block(R"("code":"not_found","reason":"gone_away","reference":"0123456789ABCDEF0123456789ABCDEF")")},
      {"null data", block(validFields("null"))},
      {"data not an object", block(validFields("[1]"))},
      {"data too large", block(validFields(bigData))},
      {"block too large", bigBlock},
      {"null error", R"({"error":null})"},
      {"no error", R"({"other":1})"},
      {"broken", R"({"error":)"},
      {"code with a capital", block(R"("code":"Not_found","reason":"gone_away","reference":")" + otherRef + "\"")},
      {"reason too long", block(R"("code":"not_found","reason":")" + std::string(41, 'a') + R"(","reference":")" +
                                otherRef + "\"")},
  };
  for (const auto& c : cases) {
    Error e = toolError({text, c.block});
    // Code and reference are both checked since a refused block must count for nothing: the
    // capitalised code comes with otherRef, which would show if parts of the block were used.
    EXPECT_EQ(e.code, "conflict") << c.name;
    EXPECT_EQ(e.reference, ref) << c.name;
  }
}

// A bad retry value costs only the retry; the block still decides the code. Wholeness goes by
// value, not spelling, so 30.0 gives 30 while 2.5 gives none, and 0 is kept as a real value
// distinct from none.
TEST_F(EdgeCasesToolErrors, OnlyAWholeNumberOfZeroOrMoreIsARetryAfter) {
  struct Case {
    std::string value;
    std::optional<int64_t> retry;
  } cases[] = {{"30", 30}, {"0", 0}, {"30.0", 30}, {"2.5", std::nullopt}, {"-1", std::nullopt},
               {"\"30\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}};
  for (const auto& c : cases) {
    Error e = toolError({text, block(validFields(R"({"retry_after_seconds":)" + c.value + "}"))});
    EXPECT_EQ(e.code, "not_found") << c.value;
    EXPECT_EQ(e.retryAfter, c.retry) << c.value;
  }
}

}  // namespace
}  // namespace velkin::cli
