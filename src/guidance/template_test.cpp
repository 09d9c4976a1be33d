/*
 * Feeds small texts to parseTemplate and compares exact messages, line tags and gap names. The
 * patterns are built once for the suite, because the parser cannot recognise markers without them.
 * Refused texts come first, then accepted ones, and then the panic that mustParseTemplate makes of
 * an error. The last test uses the blank-run pattern directly, as the parser never touches it.
 */
#include "guidance/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic/panic.h"

namespace velkin::guidance {
namespace {

class TemplateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildTemplatePatterns(); }
};

// One refused text with the whole message it must give; name only labels a failure.
struct errorCase {
  const char* name;
  std::string text;
  std::string error;
};

TEST_F(TemplateTest, ErrorsNameTheirLine) {
  // Similar faults can end in different branches. "weekends" fits the when pattern and fails the
  // list of conditions, while "Shared" fails the pattern itself, which takes only a-z and "_", and
  // so becomes an unknown marker.
  const std::vector<errorCase> cases = {
      {"when inside when", "a\n<!-- when shared -->\nb\n<!-- when hidden -->\n<!-- end -->\n",
       "line 4: a block opens inside the block opened on line 2"},
      {"gap block inside when", "<!-- when shared -->\n<!-- gap lines -->\n",
       "line 2: a block opens inside the block opened on line 1"},
      {"when inside gap block", "x\n<!-- gap lines -->\nname text\n<!-- when shared -->\n",
       "line 4: a block opens inside the block opened on line 2"},
      {"unknown condition", "<!-- when weekends -->\n<!-- end -->\n", "line 1: unknown condition \"weekends\""},
      {"capitalised condition", "a\n<!-- when Shared -->\n<!-- end -->\n",
       "line 2: unknown marker \"<!-- when Shared -->\""},
      {"second gap block",
       "<!-- gap lines -->\none a\n<!-- end -->\n<!-- gap lines: more -->\ntwo b\n<!-- end -->\n",
       "line 4: a second gap block"},
      {"indented end marker", "<!-- when shared -->\nkept\n  <!-- end -->\n",
       "line 3: unknown marker \"  <!-- end -->\""},
      {"CRLF text", "# Heading\r\nplain\r\n<!-- when shared -->\r\nx\r\n<!-- end -->\r\n",
       "line 3: unknown marker \"<!-- when shared -->\\r\""},
      {"colon without a blank", "<!-- gap lines:each line -->\n", "line 1: unknown marker \"<!-- gap lines:each line -->\""},
      {"gap marker with a closing mark in its comment", "<!-- gap lines: a > b -->\n",
       "line 1: unknown marker \"<!-- gap lines: a > b -->\""},
      {"end with text after it", "<!-- when shared -->\n<!-- end --> done\n",
       "line 2: unknown marker \"<!-- end --> done\""},
      {"end without a block", "a\nb\n<!-- end -->\n", "line 3: an end with no block open"},
      {"closing mark alone", "a\n-->\n", "line 2: a marker inside a line"},
      {"text then a comment", "see <!-- this -->\n", "line 1: a marker inside a line"},
      {"marker inside a gap line", "<!-- gap lines -->\nname see <!-- x\n<!-- end -->\n",
       "line 2: a marker inside a line"},
      {"empty line in the gap block", "<!-- gap lines -->\nfirst one\n\nsecond two\n<!-- end -->\n",
       "line 3: a gap line must start with the gap's name"},
      {"gap line without a blank after its name", "<!-- gap lines -->\nlonely\n<!-- end -->\n",
       "line 2: a gap line must start with the gap's name"},
      {"gap line with a capital", "<!-- gap lines -->\nName text\n<!-- end -->\n",
       "line 2: a gap line must start with the gap's name"},
      {"second line for a gap", "<!-- gap lines -->\nplan_missing one\nother two\nplan_missing three\n<!-- end -->\n",
       "line 4: a second line for the gap plan_missing"},
      {"when never closed", "a\nb\n<!-- when journal -->\nc\nd\n", "line 3: the block is never closed"},
      {"gap block never closed", "<!-- gap lines -->\nname text\n", "line 1: the block is never closed"},
  };
  for (const auto& c : cases) {
    parsedTemplate parsed = parseTemplate(c.text);
    // These checks do not stop the test, so one wrong message still lets the remaining cases run.
    EXPECT_FALSE(parsed.value.has_value()) << c.name;
    EXPECT_EQ(parsed.error, c.error) << c.name;
  }
}

// The text has ten lines, four of them markers, which leaves the six checked below.
TEST_F(TemplateTest, LinesCarryTheirBlock) {
  parsedTemplate parsed = parseTemplate(
      "# Title\n"
      "<!-- when shared -->\n"
      "team line\n"
      "\n"
      "<!-- end -->\n"
      "<!-- gap lines: each line only when its gap is listed -->\n"
      "plan_missing no plan\n"
      "review_missing  no review\n"
      "<!-- end -->\n"
      "  indented plain\n");
  ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
  const template_& t = *parsed.value;
  // Must stop the test on a mismatch, since the checks below index up to 5.
  ASSERT_EQ(t.lines.size(), 6u);
  auto expect = [&](size_t i, const char* text, const char* condition, const char* gap) {
    EXPECT_EQ(t.lines[i].text, text) << i;
    EXPECT_EQ(t.lines[i].condition, condition) << i;
    EXPECT_EQ(t.lines[i].gap, gap) << i;
  };
  expect(0, "# Title", "", "");
  expect(1, "team line", "shared", "");
  // An empty line inside a when block is kept and carries the block's condition, unlike in the gap
  // block, where it is an error.
  expect(2, "", "shared", "");
  // The gap name is stored separately but also stays at the start of the text.
  expect(3, "plan_missing no plan", "", "plan_missing");
  // The name pattern needs one blank after the name; the second blank is simply part of the text,
  // which is kept as written.
  expect(4, "review_missing  no review", "", "review_missing");
  expect(5, "  indented plain", "", "");
  EXPECT_EQ(t.gaps, (std::vector<std::string>{"plan_missing", "review_missing"}));
}

// The colon and comment in the gap marker are optional. The text also ends without a line break,
// so the end marker must be recognised on the very last line.
TEST_F(TemplateTest, BareGapMarkerOpensTheBlock) {
  parsedTemplate parsed = parseTemplate("<!-- gap lines -->\nplan_missing x\n<!-- end -->");
  ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
  EXPECT_EQ(parsed.value->gaps, std::vector<std::string>{"plan_missing"});
}

TEST_F(TemplateTest, LineBreaksAtTheEnd) {
  struct lineCase {
    std::string text;
    std::vector<std::string> lines;
  };
  // Only one final "\n" is dropped, and lines are split at "\n" alone, so the "\r" of a CRLF text
  // stays at the end of each line.
  const std::vector<lineCase> cases = {
      {"", {""}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"a\r\nb\r\n", {"a\r", "b\r"}},
  };
  for (const auto& c : cases) {
    parsedTemplate parsed = parseTemplate(c.text);
    ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
    std::vector<std::string> texts;
    for (const auto& line : parsed.value->lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << testing::PrintToString(c.text);
    EXPECT_TRUE(parsed.value->gaps.empty());
  }
}

// Ties the conditions list to the when pattern: a name added with a digit or a capital would be in
// the list yet be refused as an unknown marker.
TEST_F(TemplateTest, EveryConditionOpensABlock) {
  for (auto condition : conditions) {
    std::string text = "<!-- when " + std::string(condition) + " -->\nx\n<!-- end -->\n";
    parsedTemplate parsed = parseTemplate(text);
    ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
    // Index 0 is the "x" line, because marker lines are not stored.
    EXPECT_EQ(parsed.value->lines.at(0).condition, condition);
  }
}

TEST_F(TemplateTest, MustParsePanicsWithTheTemplateName) {
  const std::string text =
      "# Velkin morning planning\n"  // 1
      "\n"
      "<!-- gap lines: each line only when its gap is listed or its list was cut for size -->\n"
      "profile_missing no profile\n"
      "<!-- end -->\n"  // 5
      "\n"
      "## Section\n"
      "\n"
      "text\n"
      "\n"  // 10
      "more text\n"
      "<!-- gap lines -->\n"  // 12
      "plan_missing no plan\n"
      "<!-- end -->\n";
  try {
    mustParseTemplate("morning", text);
    FAIL() << "no panic";
  } catch (const base::Panic& p) {
    EXPECT_STREQ(p.what(), "workflows: the morning template: line 12: a second gap block");
  }
  // A valid text comes back without a panic, whatever name is given.
  EXPECT_EQ(mustParseTemplate("evening", "ok\n").lines.size(), 1u);
}

// Three line breaks in a row mean two empty lines between texts; a single empty line, with two
// breaks, must not match.
TEST_F(TemplateTest, BlankRunPatternFindsThreeLineBreaks) {
  EXPECT_TRUE(blankRunPattern().matchesPart("a\n\n\nb"));
  EXPECT_FALSE(blankRunPattern().matchesPart("a\n\nb"));
}

}  // namespace
}  // namespace velkin::guidance
