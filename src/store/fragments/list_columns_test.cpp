// The list fragments: each plans; the document separator and the cursor text of an instant.
#include "store/fragments/list_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"
#include "sql_lint.h"
#include "store/fragments/assignees.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

TEST(ListColumns, EveryBuilderPlans) {
  TestDatabase db;
  // Both values of own and several assignee expressions are listed, because each changes the SQL
  // that is built. The task summary texts follow "SELECT 1" directly, as they begin with their own
  // space.
  const std::string texts[] = {
      "SELECT 1 FROM tasks t WHERE " + forGoal("t"),
      "SELECT 1 FROM tasks t WHERE " + hasOpenPrerequisite("dependent_task_id", "t.id", "$1", false),
      "SELECT 1 FROM tasks t WHERE " + hasOpenPrerequisite("dependent_task_id", "t.id", "$1", true),
      "SELECT 1" + taskSummaryFrom("$1"),
      "SELECT 1" + taskSummaryScope("$1", true),
      "SELECT " + stepColumnsWith(stepAssigned(visibleTo("$1", stepScope("s")))) + " FROM routine_tasks s",
      "SELECT " + stepColumnsWith(stepAssigned("true")) + " FROM routine_tasks s",
      "SELECT " + stepColumnsWith("NULL::text") + " FROM routine_tasks s",
      todayCounts("true"),
      todayCounts("(t.workspace_id=(SELECT pw.id FROM workspaces pw WHERE pw.created_by=$1 AND pw.kind='personal'))"),
      "SELECT 1 FROM work_sessions w WHERE " + placeMoved("w", "$1", "$2", "$3", "$4"),
      "SELECT " + documentJoin("$1") + " FROM documents d",
  };
  // No rows are loaded, so this checks that the texts lint and plan, not what they return. The
  // first 100 characters identify a failing one.
  for (const std::string& sql : texts) {
    EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << sql.substr(0, 100);
    EXPECT_EQ(db.planFailure(sql), std::nullopt) << sql.substr(0, 100);
  }
}

TEST(ListColumns, TheSeparatorBeforeAppendedText) {
  TestDatabase db;
  struct Case {
    std::string content, mode, separator;
  };
  // Take "a\r\nb" with blank_line: the CRLF inside selects CRLF, and the unfinished last line
  // needs two of them. "a\n" already has one break, so a single one completes the blank line.
  const std::vector<Case> cases = {
      {"a", "row", "\n"},
      {"a\r\n", "line_break", ""},
      {"a\r\nb", "blank_line", "\r\n\r\n"},
      {"a", "line_break", "\n"},
      {"a\n", "blank_line", "\n"},
      {"a\n\n", "blank_line", ""},
      {"a\n", "row", ""},
      {"a", "none", ""},
      {"", "row", ""},
      {"", "line_break", ""},
      {"", "blank_line", ""},
  };
  // The content is wrapped in a subselect named d because the fragment reads d.content.
  for (const Case& c : cases)
    EXPECT_EQ(db.value("SELECT " + documentJoin("$2") + " FROM (SELECT $1::text AS content) d", {c.content, c.mode}),
              c.separator)
        << c.mode << " after " << ::testing::PrintToString(c.content);
}

TEST(ListColumns, TheCursorTextOfAnInstant) {
  // 09:30:00.500 on 14 November 2026, two hours east of UTC.
  auto at = base::parseRFC3339("2026-11-14T09:30:00.500+02:00");
  // Stops the test before an empty result is dereferenced.
  ASSERT_TRUE(at);
  // The offset moves 09:30 back to 07:30, and .500 loses its trailing zeros. The next two lines
  // cover whole seconds, which get no fraction, and nine digits, which are all kept.
  EXPECT_EQ(instantKey(*at), "2026-11-14T07:30:00.5Z");
  EXPECT_EQ(instantKey(*base::parseRFC3339("2026-11-14T07:30:00Z")), "2026-11-14T07:30:00Z");
  EXPECT_EQ(instantKey(*base::parseRFC3339("2026-11-14T07:30:00.123456789Z")), "2026-11-14T07:30:00.123456789Z");
}

}  // namespace
}  // namespace velkin::store
