// Assignees: the table of where each kind keeps them, who holds work, which shared work nobody who
// can change it holds, and an item's first assignee as a label.
#include "store/fragments/assignees.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "sql_lint.h"
#include "store/rules/read_rules.h"
#include "store/rules/write_rules.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Names = std::set<std::string>;
using Table = std::map<std::string, Names>;

// Each id is bound as $1 in turn, so one condition is checked from three points of view.
const std::map<std::string, std::string> personas = {
    {"owner", "a2000000-0000-0000-0000-000000000001"},
    {"member", "a2000000-0000-0000-0000-000000000002"},
    {"viewer", "a2000000-0000-0000-0000-000000000003"},
};
// The ids differ only in the last digit, 4 and 5, so an order by account id alone puts firstByID
// ahead.
const std::string firstByID = "a2000000-0000-0000-0000-000000000004", secondByID = "a2000000-0000-0000-0000-000000000005";

// The rules the catalogue passes: on the task t, for $1 and no second account.
workRules taskRules() {
  // The assignee rules must use the aliases hl and hw, because unheldOpenly and unheldLive paste
  // them inside the subqueries that define those rows. The two rules for a second account stay
  // empty, as assignmentUnassigned reads only the assignee rules and the readable one.
  scope s = taskScope("t");
  return {writableOpenly("$1", s), writableBy("$1", s), "", "", writableOpenly("hl.account_id", s),
          writableBy("hw.account_id", s), visibleTo("$1", s)};
}

class Assignees : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("assignee_fixture.sql"); }

  Table table(const std::string& condition) {
    Table t;
    for (const auto& [persona, id] : personas) {
      std::vector<std::string> params;
      // PostgreSQL rejects a bound parameter that the statement does not use, and a condition such
      // as mode 2 of assignmentUnassigned has no $1. The answer is then the same for all personas.
      if (testing::parameterCount(condition) > 0) params.push_back(id);
      Names found = db.columnSet("SELECT t.title FROM tasks t WHERE " + condition, params);
      // A persona with no rows gets no key, so an expected table has to leave that persona out
      // instead of giving it an empty set.
      if (!found.empty()) t[persona] = found;
    }
    return t;
  }
  // Who the label of the row names (its account id), or "<null>".
  std::string labelled(const std::string& from, const std::string& label, const std::string& actor) {
    // The label is built as text, so it is cast back to jsonb before a field can be read. The
    // actor is always bound, which means the label must use $1.
    return db.value("SELECT (" + label + ")::jsonb->>'account_id' " + from, {actor});
  }

  TestDatabase db;
};

TEST(AssigneeTables, TheFourKindsAndWhereTheirAssigneesAre) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"task", {"task_assignees", "task_id", "tasks"}},
      {"project", {"project_assignees", "project_id", "projects"}},
      {"routine", {"routine_assignees", "routine_id", "routines"}},
      {"routine_step", {"routine_task_assignees", "routine_task_id", "routine_tasks"}},
  };
  std::map<std::string, std::vector<std::string>> got;
  for (const auto& [kind, t] : assigneeTables()) got[kind] = {t.table, t.column, t.items};
  EXPECT_EQ(got, expected);
  // The map stores the function itself, so comparing addresses shows that steps get their own
  // scope.
  EXPECT_EQ(assigneeTables().at("routine_step").scope, &stepScope);
}

// An empty map is passed in directly, because emptying the shared one would break the other tests
// that read it.
TEST(AssigneeTables, ReadingThemBeforeTheyAreBuiltPanics) {
  EXPECT_THROW(assigneeTableOf(AssigneeTables{}, "task"), base::Panic);
  EXPECT_EQ(assigneeTableOf(assigneeTables(), "task").table, "task_assignees");
}

// Mode 0 ignores who asks, so the three personas get equal sets. In mode 1 the member loses the
// private task: the readable rule fails for them, the CASE falls to the plain test for any
// assignee, and the viewer's assignment makes that false. The viewer loses both held tasks in the
// same way.
TEST_F(Assignees, SharedWorkThatNobodyWhoCanChangeItHolds) {
  const Names nobodyWhoCan = {"unheld", "held by viewer", "private, held by viewer"};
  EXPECT_EQ(table(assignmentUnassigned("task", "t", 0, taskRules())),
            (Table{{"owner", nobodyWhoCan}, {"member", nobodyWhoCan}, {"viewer", nobodyWhoCan}}));
  EXPECT_EQ(table(assignmentUnassigned("task", "t", 2, taskRules())),
            (Table{{"owner", {"unheld"}}, {"member", {"unheld"}}, {"viewer", {"unheld"}}}));
  // A reader learns whether anyone who can change it holds it; anyone else only whether anyone does.
  EXPECT_EQ(table(assignmentUnassigned("task", "t", 1, taskRules())),
            (Table{{"owner", nobodyWhoCan}, {"member", {"unheld", "held by viewer"}}, {"viewer", {"unheld"}}}));
}

// A condition and its negation must split the tasks into two sets with no gap and no overlap.
// Without outer brackets NOT would bind to the first term only: for A AND B, a row with A true and
// B false would satisfy neither text. A condition that came out NULL would also leave its row in
// neither set.
TEST_F(Assignees, TheConditionsStandAloneUnderNot) {
  scope s = taskScope("t");
  const Names all = db.columnSet("SELECT t.title FROM tasks t");
  const std::pair<const char*, std::string> conditions[] = {
      {"unheldOpenly", unheldOpenly("task", "t", writableOpenly("hl.account_id", s))},
      {"unheldLive", unheldLive("task", "t", writableOpenly("hl.account_id", s), writableBy("hw.account_id", s))},
      {"assignmentUnassigned 0", assignmentUnassigned("task", "t", 0, taskRules())},
      {"assignmentUnassigned 1", assignmentUnassigned("task", "t", 1, taskRules())},
  };
  for (const auto& [name, c] : conditions) {
    std::vector<std::string> params;
    if (testing::parameterCount(c) > 0) params.push_back(personas.at("member"));
    Names yes = db.columnSet("SELECT t.title FROM tasks t WHERE " + c, params);
    Names no = db.columnSet("SELECT t.title FROM tasks t WHERE NOT " + c, params);
    Names both;
    for (const std::string& n : yes)
      if (no.count(n)) both.insert(n);
    // After the merge this set holds the rows from either side, so the overlap has to be collected
    // before it.
    no.insert(yes.begin(), yes.end());
    EXPECT_EQ(no, all) << name;
    EXPECT_EQ(both, Names{}) << name;
  }
}

// The viewer's assignments to live tasks do not count, since neither write rule holds for them,
// but the finished one does: holdsLive accepts work that is no longer live whatever the rules say.
TEST_F(Assignees, HeldLiveByTheAccount) {
  scope s = taskScope("t");
  std::string held = heldLiveBy("task", "t", "$1", writableOpenly("$1", s), writableBy("$1", s));
  EXPECT_EQ(table(held), (Table{{"owner", {"owner and member"}},
                                {"member", {"held by member", "owner and member", "personal, held by member"}},
                                {"viewer", {"done, held by viewer"}}}));
}

// The same two assignees give a different label for each actor. With equal marks the actor comes
// first; with the mark ha.account_id=$1 the owner's own row is marked true and sorts after the
// member's false, so the member is named and cannot_change is false.
TEST_F(Assignees, TheFirstAssigneeOfATask) {
  const std::string owner = personas.at("owner"), member = personas.at("member");
  auto task = [](const std::string& title) { return "FROM tasks t WHERE t.title='" + title + "'"; };
  // The actor first among equal marks; a marked actor after an unmarked other.
  EXPECT_EQ(labelled(task("owner and member"), assignedLabel("task", "t", "t.workspace_id", "$1", "false"), owner), owner);
  EXPECT_EQ(labelled(task("owner and member"), assignedLabel("task", "t", "t.workspace_id", "$1", "false"), member), member);
  EXPECT_EQ(labelled(task("owner and member"),
                     assignedLabel("task", "t", "t.workspace_id", "$1", "ha.account_id=$1"), owner),
            member);
  EXPECT_EQ(db.value("SELECT (" + assignedLabel("task", "t", "t.workspace_id", "$1", "ha.account_id=$1") +
                         ")::jsonb->>'cannot_change' " + task("owner and member"),
                     {owner}),
            "false");
  // Nobody assigned, and the actor in the actor's own personal workspace: no label.
  EXPECT_EQ(labelled(task("unheld"), assignedLabel("task", "t", "t.workspace_id", "$1", "false"), owner), "<null>");
  EXPECT_EQ(labelled(task("personal, held by member"), assignedLabel("task", "t", "t.workspace_id", "$1", "false"),
                     member),
            "<null>");
}

// The first two steps expect the account with the higher id, so a sort key ahead of the id must
// decide them: the turn, or a missing assignment time, which sorts first. The last expects the
// lower id, the final tie-break.
TEST_F(Assignees, TheFirstAssigneeOfAStep) {
  const std::string owner = personas.at("owner");
  auto step = [](const std::string& name) { return "FROM routine_tasks s WHERE s.name='" + name + "'"; };
  EXPECT_EQ(labelled(step("turn first"), stepAssigned("true"), owner), secondByID);
  EXPECT_EQ(labelled(step("untimed first"), stepAssigned("true"), owner), secondByID);
  EXPECT_EQ(labelled(step("id first"), stepAssigned("true"), owner), firstByID);
}

// Planning makes PostgreSQL resolve each table, column and alias, so a misspelt name or an
// unclosed bracket fails here without any rows.
TEST(Assignments, EveryBuilderPlans) {
  TestDatabase db;
  std::vector<std::string> texts;
  for (const auto& [kind, t] : assigneeTables()) {
    std::string from = " FROM " + t.items + " a";
    // The scope takes the same alias a as the FROM clause; otherwise the rules would refer to a
    // row the query does not have.
    scope s = t.scope("a");
    std::string x = writableOpenly("$1", s), y = writableBy("$1", s);
    texts.push_back("SELECT 1" + from + " WHERE " + keptMark(kind, "a", x, y, "true") + " AND " +
                    holdsLive(kind, "a", x, y) + " AND " + heldLiveBy(kind, "a", "$1", x, y));
    texts.push_back("SELECT 1" + from + " WHERE " + unheldLive(kind, "a", writableOpenly("hl.account_id", s),
                                                             writableBy("hw.account_id", s)));
    texts.push_back("SELECT " + assignedLabel(kind, "a", "a.workspace_id", "$1", "false") + from);
  }
  texts.push_back("SELECT " + stepAssigned(visibleTo("$1", stepScope("s"))) + " FROM routine_tasks s");
  // Modes 0 and 2 each build one branch, and mode 1 puts both inside a CASE.
  for (int mode : {0, 1, 2})
    texts.push_back("SELECT 1 FROM tasks t WHERE " + assignmentUnassigned("task", "t", mode, taskRules()));
  for (const std::string& sql : texts) {
    EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << sql.substr(0, 120);
    EXPECT_EQ(db.planFailure(sql), std::nullopt) << sql.substr(0, 120);
  }
}

}  // namespace
}  // namespace velkin::store
