/*
 * Checks the morning and evening texts both raw and as parsed templates. buildWorkflows runs once
 * before the tests, which then read the templates through morningTemplate and eveningTemplate. The
 * helpers find markers, headings and quoted names in the raw text by simple prefix and character
 * searches, independently of parseTemplate, so the two views can be held against each other.
 * Sizes, counts, section order and names are written out here, so changing a text often means
 * changing the expected values too.
 */
#include "guidance/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "guidance/guidance.h"

namespace velkin::guidance {
namespace {

using strings = std::vector<std::string>;

class TextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildWorkflows(); }
};

// A final line break adds no empty line: "a\n" gives one line and "a\n\n" gives two. An empty text
// gives no lines at all, whereas parseTemplate gives one.
strings splitLines(std::string_view text) {
  strings lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    lines.emplace_back(text.substr(start, end - start));
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// A level-two section as the raw text shows it: its title, the condition of the block that holds
// its heading (a whole-section block), and the blocks that open inside it ("gap" for the gap block).
struct section {
  std::string title;
  std::string headingCondition;
  strings blocks;
  // Compares title, heading condition and blocks, in order, which lets whole section lists be
  // compared with EXPECT_EQ.
  bool operator==(const section&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show readable sections when a
// comparison fails.
void PrintTo(const section& s, std::ostream* os) {
  *os << s.title << " [" << s.headingCondition << "] {";
  for (const auto& b : s.blocks) *os << b << " ";
  *os << "}";
}

std::vector<section> sectionsOf(std::string_view text) {
  strings lines = splitLines(text);
  // Starts with an untitled section that collects the blocks before the first level-two heading,
  // so back() is valid from the start.
  std::vector<section> sections = {{"", "", {}}};
  // The condition of the when block now open, or empty; a heading met while it is set takes it as
  // its headingCondition.
  std::string open;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("<!-- when ", 0) == 0) {
      // "<!-- when " is 10 characters and " -->" is 4, hence 14. For "<!-- when shared -->", 20
      // characters long, this takes 6 from position 10: "shared".
      open = line.substr(10, line.size() - 14);
      // A when marker directly above a level-two heading wraps whole sections. It must not be
      // listed under the section before it, so only the heading records it: "The plan" lists
      // setup_work but not the first_time block that opens right after it.
      bool wholeSection = i + 1 < lines.size() && lines[i + 1].rfind("## ", 0) == 0;
      if (!wholeSection) sections.back().blocks.push_back(open);
    } else if (line.rfind("<!-- gap lines", 0) == 0) {
      // The prefix fits the gap marker with or without a comment. open stays empty, since a gap
      // block carries no condition.
      sections.back().blocks.push_back("gap");
    } else if (line == "<!-- end -->") {
      open.clear();
    } else if (line.rfind("## ", 0) == 0) {
      // The prefix includes the blank, so "### " headings start no section. open is not cleared
      // here, so two headings inside one block both get its condition.
      sections.push_back({line.substr(3), open, {}});
    }
  }
  return sections;
}

// The condition names in order of first appearance.
strings firstAppearances(const template_& t) {
  // Works from the parsed lines, so a condition counts from its first stored line, and a when
  // block with nothing in it would not appear.
  strings order;
  for (const auto& line : t.lines)
    if (!line.condition.empty() && std::find(order.begin(), order.end(), line.condition) == order.end())
      order.push_back(line.condition);
  return order;
}

// Counts opening markers in the raw text, so two blocks with the same condition count as two,
// which the parsed lines alone could not tell apart.
std::map<std::string, int> whenBlocks(std::string_view text) {
  std::map<std::string, int> counts;
  for (const auto& line : splitLines(text))
    if (line.rfind("<!-- when ", 0) == 0) ++counts[line.substr(10, line.size() - 14)];
  return counts;
}

// Every `word` of lower-case letters and underscores that the text quotes in backticks.
std::set<std::string> quotedNames(std::string_view text) {
  std::set<std::string> names;
  for (size_t open = text.find('`'); open != std::string_view::npos; open = text.find('`', open + 1)) {
    size_t close = text.find('`', open + 1);
    // A backtick without a partner ends the search.
    if (close == std::string_view::npos) break;
    std::string_view word = text.substr(open + 1, close - open - 1);
    // The test for an empty word is needed because find_first_not_of also returns npos for an
    // empty string. Quotes with a blank, digit or capital are skipped.
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos)
      names.emplace(word);
    // Moves on to the closing backtick, so that the next search starts after it. Otherwise "`a`
    // and `b`" would also pair the backticks around " and ".
    open = close;
  }
  return names;
}

// Names the texts quote that are no tools: fields of the context results, tool arguments and the
// four status meanings.
const std::set<std::string> notTools = {
    "abridged",   "cancelled",     "done",          "entry_date",   "for_you_only", "gaps",         "handoff",
    "include_out_of_reach", "loop_instructions", "memories", "not_started", "own_tasks",
    "reflection_cadence", "request_key", "started", "team_steps",
};

// Sets are compared for equality, so this fails both when a listed tool is no longer quoted and
// when a new lower-case word is quoted. Such a word belongs either in the tool list or in
// notTools.
void expectTools(std::string_view text, const std::set<std::string>& tools) {
  std::set<std::string> named;
  for (const auto& name : quotedNames(text))
    if (!notTools.count(name)) named.insert(name);
  EXPECT_EQ(named, tools);
}

// The size in bytes is within 2% of the size the text is written to.
void expectSize(std::string_view text, size_t written) {
  // Multiplying both sides by 100 keeps the comparison in whole numbers. For 34600 written bytes
  // the text may have 33908 to 35292.
  EXPECT_GE(text.size() * 100, written * 98) << text.size() << " bytes";
  EXPECT_LE(text.size() * 100, written * 102) << text.size() << " bytes";
}

// Every sentence of 40 characters or more stands once in the text: a long text is long for what
// it says, not for saying it twice.
void expectNoSentenceTwice(std::string_view text) {
  std::map<std::string, int> seen;
  for (const auto& line : splitLines(text)) {
    size_t start = 0;
    while (start < line.size()) {
      // Sentences are split at ". " within a line, so none runs over a line break; the rest of a
      // line counts as its last sentence.
      size_t end = line.find(". ", start);
      if (end == std::string::npos) end = line.size();
      std::string sentence = line.substr(start, end - start);
      if (sentence.size() >= 40) {
        EXPECT_EQ(++seen[sentence], 1) << sentence;
      }
      // Skips the full stop and the blank. After the last sentence this goes past the end of the
      // line, which ends the loop.
      start = end + 2;
    }
  }
}

// parseTemplate would accept other wording after the colon; the test that uses this holds both
// texts to this one.
const std::string gapMarker = "<!-- gap lines: each line only when its gap is listed or its list was cut for size -->";

TEST_F(TextsTest, MorningCounts) {
  const template_& t = morningTemplate();
  EXPECT_EQ(morningText.substr(0, 26), "# Velkin morning planning\n");
  // Asks for exactly one line break at the end.
  EXPECT_TRUE(morningText.ends_with("\n") && !morningText.ends_with("\n\n"));
  expectSize(morningText, 34600);
  expectNoSentenceTwice(morningText);
  EXPECT_EQ(splitLines(morningText).size(), 206u);
  // The 206 raw lines less 158 stored ones leave 48 marker lines, an opening and an end for each
  // of 24 blocks: 23 when blocks and the gap block.
  EXPECT_EQ(t.lines.size(), 158u);
  EXPECT_EQ(t.gaps, (strings{"profile_missing", "memories_has_more", "timezone_missing", "date_unresolved",
                             "tasks_has_more", "own_tasks_has_more", "projects_has_more", "team_open_has_more",
                             "workspaces_has_more", "goals_has_more", "routines_has_more",
                             "routine_verdicts_hidden", "team_steps_has_more", "team_formats_has_more",
                             "team_formats_unavailable_has_more", "plan_missing", "recorded_activity_only",
                             "completions_has_more", "undated_activity", "completions_hidden",
                             "reflections_missing", "reflections_has_more", "adjustments_has_more",
                             "adjustment_applicability_unknown", "journal_missing", "journal_has_more",
                             "journal_private_skipped", "review_unfinished", "review_missing",
                             "review_archived"}));
  // Lists the conditions that open more than one block; the loop below expects one block for each
  // other condition. A name added to conditions therefore also needs a block in the morning text.
  std::map<std::string, int> expected = {{"shared", 6}, {"formats", 2}};
  for (auto c : conditions)
    if (!expected.count(std::string(c))) expected[std::string(c)] = 1;
  EXPECT_EQ(whenBlocks(morningText), expected);
  EXPECT_EQ(firstAppearances(t),
            (strings{"shared", "formats", "instructions", "personal", "paused", "about_you", "memory_instructions",
                     "about_you_due", "setup_work", "first_time", "rounds", "life_areas", "categories", "hidden",
                     "handoff", "journal", "unreflected"}));
}

TEST_F(TextsTest, EveningCounts) {
  const template_& t = eveningTemplate();
  EXPECT_EQ(eveningText.substr(0, 24), "# Velkin evening review\n");
  EXPECT_TRUE(eveningText.ends_with("\n") && !eveningText.ends_with("\n\n"));
  expectSize(eveningText, 26222);
  expectNoSentenceTwice(eveningText);
  EXPECT_EQ(splitLines(eveningText).size(), 154u);
  // Here 154 less 114 leaves 40 marker lines, for 19 when blocks and the gap block.
  EXPECT_EQ(t.lines.size(), 114u);
  EXPECT_EQ(t.gaps, (strings{"profile_missing", "memories_has_more", "timezone_missing", "date_unresolved",
                             "plan_missing", "recorded_activity_only", "completions_has_more", "undated_activity",
                             "completions_hidden", "review_missing", "review_archived", "review_unfinished",
                             "journal_missing", "journal_has_more", "journal_private_skipped",
                             "routines_has_more", "routine_verdicts_hidden", "goals_has_more",
                             "team_formats_has_more", "team_formats_unavailable_has_more"}));
  // Written out in full because the evening text uses only ten of the conditions.
  EXPECT_EQ(whenBlocks(eveningText),
            (std::map<std::string, int>{{"shared", 5}, {"personal", 4}, {"formats", 2}, {"first_time", 2},
                                        {"rounds", 1}, {"memory_instructions", 1}, {"instructions", 1},
                                        {"hidden", 1}, {"about_you_due", 1}, {"about_you", 1}}));
  EXPECT_EQ(firstAppearances(t), (strings{"first_time", "formats", "instructions", "personal", "shared", "about_you",
                                          "memory_instructions", "about_you_due", "hidden", "rounds"}));
}

TEST_F(TextsTest, LinesNameOnlyTheirGapsAndKnownConditions) {
  for (const template_* t : {&morningTemplate(), &eveningTemplate()}) {
    size_t gapLines = 0;
    for (const auto& line : t->lines) {
      // Blocks cannot nest, so a line may carry a condition or a gap name but not both.
      EXPECT_TRUE(line.condition.empty() || line.gap.empty());
      if (!line.condition.empty()) {
        EXPECT_NE(std::find(conditions.begin(), conditions.end(), line.condition), conditions.end());
      }
      if (!line.gap.empty()) {
        ++gapLines;
        EXPECT_NE(std::find(t->gaps.begin(), t->gaps.end(), line.gap), t->gaps.end());
        // Asks for more than 20 characters beyond the name. A line for plan_missing, 12 characters
        // long, needs at least 33.
        EXPECT_GT(line.text.size(), line.gap.size() + 20) << line.gap << " says what the gap means";
      }
    }
    // With a single line per gap, the number of gap lines must equal the number of names.
    EXPECT_EQ(gapLines, t->gaps.size());
  }
}

TEST_F(TextsTest, BothGapMarkersReadTheSame) {
  for (std::string_view text : {morningText, eveningText}) {
    strings lines = splitLines(text);
    // The short prefix counts gap markers of whatever wording. With one such line and the exact
    // marker present, that line must be the marker.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("<!-- gap", 0) == 0; }),
              1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), gapMarker), lines.end());
  }
}

// Agrees with the six shared blocks in MorningCounts: five open inside sections, and the sixth
// holds both "Shared workspaces" and "What changed in the team".
TEST_F(TextsTest, MorningSections) {
  EXPECT_EQ(sectionsOf(morningText),
            (std::vector<section>{
                {"", "", {}},
                {"Orienting", "", {"gap", "shared"}},
                {"The person's loop", "", {"formats", "instructions", "personal", "formats", "paused", "shared"}},
                {"What Velkin keeps about the person", "", {"about_you", "memory_instructions", "about_you_due"}},
                {"The plan", "", {"setup_work"}},
                {"The first plan", "first_time", {}},
                {"Tasks and their statuses", "", {}},
                {"Projects", "", {"shared"}},
                {"Routines", "", {"rounds", "shared"}},
                {"Goals", "", {"shared"}},
                {"Life areas", "life_areas", {}},
                {"Categories", "categories", {}},
                {"Shared workspaces", "shared", {}},
                {"What changed in the team", "shared", {}},
                {"Work no longer visible", "hidden", {}},
                {"Notes, comments and documents", "", {}},
                {"Working on something", "", {}},
                {"Saving and refusals", "", {}},
                {"The handoff from the evening", "handoff", {}},
                {"The journal and looking back", "", {"journal", "unreflected"}},
            }));
}

TEST_F(TextsTest, EveningSections) {
  EXPECT_EQ(sectionsOf(eveningText),
            (std::vector<section>{
                {"", "", {"first_time"}},
                {"The person's evening", "", {"formats", "instructions", "personal", "formats", "shared"}},
                {"What Velkin keeps about the person", "", {"about_you", "memory_instructions", "about_you_due"}},
                {"Reading the day", "", {"shared", "hidden"}},
                {"Routine steps", "", {"rounds", "shared"}},
                {"Goals", "", {"personal", "shared"}},
                {"Notes and comments", "", {"shared"}},
                {"The conversation", "", {"personal"}},
                {"What the person reports", "", {}},
                {"Saving the review", "", {}},
                {"The journal", "", {}},
                {"Finishing", "", {"personal", "first_time"}},
                {"Gaps", "", {"gap"}},
            }));
  // The gap block is followed by the closing paragraph of worked examples.
  strings lines = splitLines(eveningText);
  // Searching backwards finds the last end marker, and the distance from rbegin is then the number
  // of lines after it.
  auto end = std::find(lines.rbegin(), lines.rend(), "<!-- end -->");
  ASSERT_NE(end, lines.rend());
  // At least three: the empty line checked next and two or more lines of closing text.
  EXPECT_GE(end - lines.rbegin(), 3);
  // This index is the line right after the marker. With 154 lines and 3 after the marker, the
  // marker is at index 150 and the empty line at 151.
  EXPECT_EQ(lines[lines.size() - static_cast<size_t>(end - lines.rbegin())], "");
}

TEST_F(TextsTest, MorningNamesItsTools) {
  expectTools(morningText,
              {"add_note", "confirm_memory", "create_journal_entry", "forget_memory", "get_evening_review_context",
               "get_journal_entry", "get_memory_context", "get_morning_context", "get_onboarding_context",
               "get_profile", "get_task", "list_documents", "list_hooks", "list_memories", "list_notes",
               "list_projects", "list_routines", "list_task_statuses", "list_tasks", "list_workspace_activity",
               "list_workspaces", "mark_workspace_activity_seen", "open_work", "save_daily_plan",
               "save_evening_review", "save_memory", "save_memory_portrait", "set_goal_links",
               "set_workspace_loop_format", "update_memory", "update_profile"});
}

TEST_F(TextsTest, EveningNamesItsTools) {
  expectTools(eveningText,
              {"add_note", "confirm_memory", "correct_task_completion", "create_journal_entry", "forget_memory",
               "get_evening_review", "get_evening_review_context", "get_journal_entry", "get_memory_context",
               "get_profile", "list_goals", "list_memories", "list_routines", "list_task_completions",
               "list_workspace_activity", "list_workspaces", "mark_workspace_activity_seen",
               "record_routine_verdict", "save_evening_review", "save_memory", "save_memory_portrait",
               "set_task_status", "set_workspace_loop_format", "transition_evening_review", "update_memory",
               "update_profile"});
}

TEST_F(TextsTest, BuildingTwiceKeepsTheTemplates) {
  const template_* before = &morningTemplate();
  // Copied before the second build, because before points to the live template and would show a
  // changed count on both sides.
  size_t lines = before->lines.size();
  buildWorkflows();
  // The address must stay the same as well as the content, so that references taken earlier still
  // refer to the current template.
  EXPECT_EQ(&morningTemplate(), before);
  EXPECT_EQ(morningTemplate().lines.size(), lines);
}

}  // namespace
}  // namespace velkin::guidance
