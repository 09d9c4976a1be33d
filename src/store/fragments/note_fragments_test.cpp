// The note fragments: the seven targets, a note's target title and workspace, its addressees and an
// item's counts.
#include "store/fragments/note_fragments.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "sql_lint.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// The two readers the tests pass as $1; what they may see differs.
const std::string owner = "a3000000-0000-0000-0000-000000000001", member = "a3000000-0000-0000-0000-000000000002";

TEST(NoteTargets, TheSevenTargets) {
  // Each list holds table, column and title, in the order the loop below collects them. No test in
  // this file calls buildNoteTargets, so the map has to be filled before they run.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"task", {"tasks", "task_id", "x.title"}},
      {"project", {"projects", "project_id", "x.name"}},
      {"milestone", {"project_milestones", "milestone_id", "x.name"}},
      {"routine", {"routines", "routine_id", "x.name"}},
      {"routine_step", {"routine_tasks", "routine_step_id", "x.name"}},
      {"goal", {"goals", "goal_id", "x.title"}},
      {"workspace", {"workspaces", "target_workspace_id", "x.name"}},
  };
  std::map<std::string, std::vector<std::string>> got;
  for (const auto& [kind, t] : noteTargets()) got[kind] = {t.table, t.column, t.title};
  EXPECT_EQ(got, expected);
  // One kind from each side of the flag, since the comparison above leaves remedy out.
  EXPECT_TRUE(noteTargets().at("milestone").remedy);
  EXPECT_FALSE(noteTargets().at("routine").remedy);
  EXPECT_EQ(targetWorkspaceScope("tw").workspace, "tw.id");
}

TEST(NoteTargets, ReadingThemBeforeTheyAreBuiltPanics) {
  // Passing an empty map reaches the panic without disturbing the shared one.
  EXPECT_THROW(noteTargetsInOrder(NoteTargets{}), base::Panic);
}

TEST(NoteTargets, EachWhenFollowsABlank) {
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this prefix.
  EXPECT_EQ(noteTargetTitle("n").rfind("CASE n.target_kind WHEN 'task' THEN ", 0), 0u);
  EXPECT_EQ(noteTargetWorkspace("n").rfind("CASE n.target_kind WHEN 'task' THEN (SELECT tw.workspace_id FROM tasks tw", 0),
            0u);
  // The workspace branch selects its own id instead of a workspace_id column. The END right behind
  // it pins it as the last branch, with no ELSE.
  EXPECT_NE(noteTargetWorkspace("n").find(" WHEN 'workspace' THEN (SELECT tw.id FROM workspaces tw WHERE "
                                          "tw.id=n.target_workspace_id) END"),
            std::string::npos);
}

class Notes : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so db is constructed and the file loaded
  // again each time.
  void SetUp() override { db.runFile("category_note_fixture.sql"); }
  TestDatabase db;
};

TEST_F(Notes, TitlesOnlyOfTargetsTheReaderReadsOrOwns) {
  // $1 is the reader and $2 the note. COALESCE turns a withheld title into a string that can be
  // compared.
  const std::string sql = "SELECT COALESCE(" + noteTargetTitle("n") + ",'<null>') FROM notes n WHERE n.id=$2::uuid";
  const std::string onPrivate = "a0b00000-0000-0000-0000-000000000004", onFiled = "a0b00000-0000-0000-0000-000000000001";
  // The same note gives two answers: the member neither reads nor owns the private task, while the
  // owner gets its title.
  EXPECT_EQ(db.value(sql, {member, onPrivate}), "<null>");
  EXPECT_EQ(db.value(sql, {owner, onPrivate}), "private task");
  EXPECT_EQ(db.value(sql, {member, onFiled}), "filed task");
  // Here $1 is the note's id: the workspace fragment takes no reader.
  EXPECT_EQ(db.value("SELECT (" + noteTargetWorkspace("n") + ")::text FROM notes n WHERE n.id=$1::uuid", {onFiled}),
            "e3000000-0000-0000-0000-000000000001");
}

TEST_F(Notes, CountsAndAddressees) {
  // A pinned note and a comment count; the archived note does not.
  EXPECT_EQ(db.value("SELECT (" + noteCounts("task_id", "t.id") + ")::text FROM tasks t WHERE t.title='filed task'",
                     {member}),
            "{1,1,1}");
  // count over no matching rows is 0, so an item without countable notes gives zeros and not NULL.
  EXPECT_EQ(db.value("SELECT (" + noteCounts("task_id", "t.id") + ")::text FROM tasks t WHERE t.title='filed task in project'",
                     {member}),
            "{0,0,0}");
  // Without addressees the labels are an empty array, not null, and the omitted count is still
  // present.
  EXPECT_EQ(db.value("SELECT " + noteAddressees("n") + " FROM notes n WHERE n.id='a0b00000-0000-0000-0000-000000000002'",
                     {member}),
            R"({"labels": [], "omitted": 0})");
}

// A comment announced twice (two comment_added entries) still lists each addressee once and counts
// the outsider once.
TEST_F(Notes, EachAddresseeOnce) {
  // The outsider gets an account below but no membership, which is what moves them from the labels
  // to the omitted count.
  const std::string comment = "a0b00000-0000-0000-0000-000000000002", outsider = "a3000000-0000-0000-0000-000000000009";
  db.run("INSERT INTO accounts (id, display_name) VALUES ('" + outsider + "', 'outsider')");
  // Two entries with three addressees make six joined rows; DISTINCT has to bring them back to
  // three accounts.
  for (const char* activity : {"a0c00000-0000-0000-0000-000000000001", "a0c00000-0000-0000-0000-000000000002"}) {
    db.run(std::string("INSERT INTO workspace_activity (id, workspace_id, kind, note_id) VALUES ('") + activity +
           "', 'e3000000-0000-0000-0000-000000000001', 'comment_added', '" + comment + "')");
    for (const std::string& to : {owner, member, outsider})
      db.run(std::string("INSERT INTO workspace_activity_addressees (activity_id, account_id, reason) VALUES ('") +
             activity + "', '" + to + "', 'addressed_to_you')");
  }
  // Flattens the JSON to one string: name and is_you for each label, then the omitted count. The
  // member comes before the owner because labels are sorted by display name, and the 1 at the end
  // is the outsider, who would count as 2 without DISTINCT.
  EXPECT_EQ(db.value("SELECT (SELECT string_agg((l->>'display_name')||':'||(l->>'is_you'), ',') FROM "
                     "jsonb_array_elements(j->'labels') l)||' '||(j->>'omitted') FROM (SELECT (" +
                         noteAddressees("n") + ")::jsonb AS j FROM notes n WHERE n.id=$2::uuid) a",
                     {member, comment}),
            "member:true,owner:false 1");
}

TEST(NoteFragments, EveryBuilderPlans) {
  TestDatabase db;
  // The fragments are placed as callers use them: in a select list, in a WHERE, and tied to an
  // outer row of another table through s.id.
  const std::string texts[] = {
      "SELECT " + noteTargetID("n") + "," + noteTargetTitle("n") + "," + noteTargetWorkspace("n") + " FROM notes n",
      "SELECT 1 FROM notes n WHERE " + noteRows("n") + " AND " + noteActive("n", "$1"),
      "SELECT " + noteAddressees("n") + " FROM notes n",
      "SELECT " + noteCounts("routine_step_id", "s.id") + " FROM routine_tasks s",
  };
  for (const std::string& sql : texts) {
    EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << sql.substr(0, 100);
    // An unset optional means the statement planned. This covers table and column names, which the
    // text comparisons above can't check against a schema.
    EXPECT_EQ(db.planFailure(sql), std::nullopt) << sql.substr(0, 100);
  }
}

}  // namespace
}  // namespace velkin::store
