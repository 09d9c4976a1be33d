/*
 * Tries identifier patterns on texts at the edges of what they accept. All three groups are built
 * once before the first test, since the cases use the compiled patterns directly. Placeholders are
 * searched for inside longer texts instead of being matched whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idpatterns/cohort.h"
#include "idpatterns/setup_pack.h"
#include "idpatterns/training_cal.h"

namespace velkin::idpatterns {
namespace {

class IdPatternsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    buildSetupPack();
    buildCohort();
    buildTrainingCal();
  }
};

struct matchCase {
  const base::Pattern& pattern;
  std::string text;
  bool matches;
};

TEST_F(IdPatternsTest, WholeTextCases) {
  // Lengths are tried on both sides of a limit: a slug of 40 passes and one of 41 fails, a key may
  // have 16 characters and a cohort code 64. The clock case "12:30\n" makes sure that a final line
  // break is not overlooked.
  const std::vector<matchCase> cases = {
      {clockPattern(), "00:00", true},
      {clockPattern(), "23:59", true},
      {clockPattern(), "19:30", true},
      {clockPattern(), "24:00", false},
      {clockPattern(), "7:05", false},
      {clockPattern(), "12:60", false},
      {clockPattern(), "12:30\n", false},
      {slugPattern(), "abc", true},
      {slugPattern(), "0-start", true},
      {slugPattern(), std::string(40, 'a'), true},
      {slugPattern(), "ab", false},
      {slugPattern(), std::string(41, 'a'), false},
      {slugPattern(), "-abc", false},
      {slugPattern(), "Abc", false},
      {slugPattern(), "ab_c", false},
      {keyPattern(), "a", true},
      {keyPattern(), "a" + std::string(15, '9'), true},
      {keyPattern(), "1abc", false},
      {keyPattern(), "a" + std::string(16, 'b'), false},
      {keyPattern(), "aB", false},
      {keyPattern(), "", false},
      {cohortCodePattern(), "SPRING_2026-A", true},
      {cohortCodePattern(), std::string(64, 'Z'), true},
      {cohortCodePattern(), std::string(65, 'Z'), false},
      {cohortCodePattern(), "spring", false},
      {cohortCodePattern(), "", false},
      {eventIDPattern(), "0123v", true},
      {eventIDPattern(), std::string(200, 'a'), true},
      {eventIDPattern(), "abcw1", false},
      {eventIDPattern(), "abcz1", false},
      {eventIDPattern(), "abcd", false},
      {eventIDPattern(), "ABCDE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pattern.matchesWhole(c.text), c.matches) << c.pattern.name() << " " << c.text;
}

// Each placeholder found, as the whole match "=" group 1.
std::vector<std::string> placeholders(const std::string& text) {
  std::vector<std::string> found;
  const RE2& re = placeholderPattern().re();
  re2::StringPiece groups[2];
  for (size_t at = 0; re.Match(text, at, text.size(), RE2::UNANCHORED, groups, 2);) {
    found.push_back(std::string(groups[0]) + "=" + std::string(groups[1]));
    // The match points into text, so the subtraction gives its offset, and the next search starts
    // right behind it. In "Hi {{name}}" the match is at 3 and 8 long, so the search goes on from
    // 11.
    at = static_cast<size_t>(groups[0].data() - text.data()) + groups[0].size();
  }
  return found;
}

TEST_F(IdPatternsTest, PlaceholdersInText) {
  EXPECT_EQ(placeholders("Hi {{name}}, see {{ place }} at {{time}}."),
            (std::vector<std::string>{"{{name}}=name", "{{ place }}= place ", "{{time}}=time"}));
  EXPECT_EQ(placeholders("empty {{}} one"), (std::vector<std::string>{"{{}}="}));
  // A brace inside the name prevents a match.
  EXPECT_EQ(placeholders("{{a{b}}"), std::vector<std::string>{});
  // With three braces the match starts at the second, leaving the outer pair out.
  EXPECT_EQ(placeholders("{{{a}}}"), (std::vector<std::string>{"{{a}}=a"}));
  EXPECT_EQ(placeholders("{single} {{open"), std::vector<std::string>{});
}

TEST_F(IdPatternsTest, BuildingTwiceKeepsThePatterns) {
  // Compares the address of the compiled expression, which should not be replaced by a second
  // build.
  const RE2* before = &slugPattern().re();
  buildSetupPack();
  EXPECT_EQ(&slugPattern().re(), before);
}

}  // namespace
}  // namespace velkin::idpatterns
