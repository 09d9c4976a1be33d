/*
 * Checks that the returned spans equal the source bytes exactly, and that broken or unsuitable
 * text gives nothing. Spellings such as 1.50 and -0e+1 would be lost if values were parsed and
 * written again.
 */
#include "base/mcp/json_span.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velkin::mcp {
namespace {

TEST(McpJsonSpan, MemberTextKeepsTheBytesAsWritten) {
  struct Case {
    std::string text;
    std::string key;
    std::optional<std::string> want;
  };
  // The views point into these strings, so the table has to outlive each result. Brackets and
  // escaped quotes inside strings must not end a value early.
  const Case cases[] = {
      {R"({"a":1.50,"b":2})", "a", "1.50"},
      {R"( { "a" : { "z":1, "y":[1, {"}":"]"}] } , "b":null } )", "a", R"({ "z":1, "y":[1, {"}":"]"}] })"},
      {R"({"s":"x\"}y","t":true})", "s", R"("x\"}y")"},
      {R"({"s":"x\"}y","t":true})", "t", "true"},
      {R"({"\u0061":-0e+1})", "a", "-0e+1"},
      {R"({"a":1,"a":[]})", "a", "[]"},
      {R"({"a":1})", "b", std::nullopt},
      {R"({})", "a", std::nullopt},
      {R"([1,2])", "a", std::nullopt},
      {R"({"a":)", "a", std::nullopt},
      {R"({"a":"open)", "a", std::nullopt},
      {"", "a", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = memberText(c.text, c.key);
    if (!c.want) {
      EXPECT_FALSE(got.has_value()) << c.text;
      // There is no value to compare, and dereferencing got would be undefined.
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(std::string(*got), *c.want) << c.text;
  }
}

TEST(McpJsonSpan, ElementTexts) {
  auto elements = elementTexts(R"( [ {"a":[1,2]} , "x,]" ,3.0e1,null ] )");
  ASSERT_TRUE(elements.has_value());
  ASSERT_EQ(elements->size(), 4u);
  EXPECT_EQ((*elements)[0], R"({"a":[1,2]})");
  EXPECT_EQ((*elements)[1], R"("x,]")");
  EXPECT_EQ((*elements)[2], "3.0e1");
  EXPECT_EQ((*elements)[3], "null");
  auto empty = elementTexts(" [ ] ");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(elementTexts(R"({"a":1})").has_value());
  // The first element is complete, yet the missing end discards the whole result.
  EXPECT_FALSE(elementTexts("[1,").has_value());
}

}  // namespace
}  // namespace velkin::mcp
