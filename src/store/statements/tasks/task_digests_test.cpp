// Today's tasks and counts, the unpicked shared tasks, the place digest, the task lines of a project
// and a goal, the assignee rows and who cannot change a piece of work, on task_digest_fixture.sql.
#include "store/statements/tasks/task_digests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/registry/registry.h"
#include "store/small_catalogues/small_catalogues.h"
#include "store/statements/tasks/task_columns.h"

namespace velkin::store {
namespace {

using testing::Params;
using testing::Rows;

const std::string me = "a5000000-0000-0000-0000-000000000001", project = "b5000000-0000-0000-0000-000000000001";

class TaskDigests : public ::testing::Test {
 protected:
  void SetUp() override {
    db.run("SET TimeZone='UTC'");
    db.runFile("task_digest_fixture.sql");
  }
  // The rows with the fixture's ids shortened: tasks T1.., accounts A1.., workspaces W1...
  Rows named(const std::string& sql, const Params& params = {}) {
    Rows rows = db.rows(sql, params);
    for (auto& row : rows)
      for (std::string& v : row)
        for (const auto& [long_, short_] : std::map<std::string, std::string>{
                 {"f5000000-0000-0000-0000-00000000000", "T"},
                 {"a5000000-0000-0000-0000-00000000000", "A"},
                 {"e5000000-0000-0000-0000-00000000000", "W"}})
          for (size_t at; (at = v.find(long_)) != std::string::npos;) v.replace(at, long_.size(), short_);
    return rows;
  }
  std::vector<std::string> firstColumn(const Rows& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.at(0));
    return out;
  }
  testing::TestDatabase db;
};

// Done today by me: the one completion. Open: due today and planned (held or personal); all open
// readable tasks add the overdue shared one nobody holds.
TEST_F(TaskDigests, TodaysCounts) {
  EXPECT_EQ(db.rows(countTodayHeld, {me, "2026-03-01", "10"}), (Rows{{"1", "2"}}));
  EXPECT_EQ(db.rows(countTodayAll, {me, "2026-03-01", "10"}), (Rows{{"1", "3"}}));
  EXPECT_EQ(db.rows(countTodayAll, {me, "2026-03-01", "2"}), (Rows{{"1", "2"}}));
}

// The planned and the started task first, then those due by the horizon, with the seven counts
// (all, started, overdue, due by the horizon, undated, changed since the basis, planned) on each row.
TEST_F(TaskDigests, TodaysTasksInTheirGroups) {
  Rows rows = named(listTodayTasks, {me, "2026-03-01", "2026-03-01T12:00:00Z", "2026-02-01T00:00:00Z", "2026-03-05", "50"});
  EXPECT_EQ(firstColumn(rows), (std::vector<std::string>{"T3", "T2", "T1", "T4"}));
  std::vector<std::string> groups;
  for (const auto& r : rows) {
    ASSERT_GE(r.size(), 8u);
    groups.push_back(r[r.size() - 8]);
    EXPECT_EQ(std::vector<std::string>(r.end() - 7, r.end()),
              (std::vector<std::string>{"4", "1", "1", "2", "1", "0", "1"}));
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"0", "0", "1", "1"}));
  EXPECT_EQ(firstColumn(named(listTodayTasks, {me, "2026-03-01", "2026-03-01T12:00:00Z", "2026-02-01T00:00:00Z",
                                               "2026-03-05", "2"})),
            (std::vector<std::string>{"T3", "T2"}));
}

// Shared open tasks nobody holds and I may change, by due date, then creation.
TEST_F(TaskDigests, UnpickedSharedTasks) {
  EXPECT_EQ(firstColumn(named(listUnpickedSharedTasks, {me})), (std::vector<std::string>{"T8", "T5", "T7"}));
  EXPECT_EQ(named(listUnpickedSharedTasks, {"a5000000-0000-0000-0000-000000000003"}), Rows{});
}

// A row for the listed project and one for the shared workspace: open, overdue, changed (none
// without an instant), unassigned, the samples, and the unpicked tasks of unlisted projects.
TEST_F(TaskDigests, WorkByPlace) {
  EXPECT_EQ(named(summarizeWorkByPlace, {me, "{" + project + "}", "2026-03-01", std::nullopt}),
            (Rows{{"project", project, "1", "0", "0", "1", R"({"T7: in project"})", "0"},
                  {"workspace", "W2", "3", "1", "0", "2", R"({"T8 due 2026-02-01: overdue","T5: nobody's"})", "0"}}));
  Rows unlisted = named(summarizeWorkByPlace, {me, "{}", "2026-03-01", "2026-01-01T00:00:00Z"});
  ASSERT_EQ(unlisted.size(), 1u);
  EXPECT_EQ(unlisted[0][0] + " " + unlisted[0][1] + " " + unlisted[0][7], "workspace W2 1");
}

// The open tasks of the project, and of the goal directly and through its project.
TEST_F(TaskDigests, TaskLinesOfAProjectAndAGoal) {
  EXPECT_EQ(firstColumn(named(taskLinesOf.at("project"), {me, project, "10"})), (std::vector<std::string>{"T7"}));
  EXPECT_EQ(firstColumn(named(taskLinesOf.at("goal"), {me, "95000000-0000-0000-0000-000000000001", "10"})),
            (std::vector<std::string>{"T4", "T7"}));
  EXPECT_EQ(named(taskLinesOf.at("goal"), {"a5000000-0000-0000-0000-000000000003", "95000000-0000-0000-0000-000000000001",
                                           "10"}),
            Rows{});
}

// The assignee rows of each kind, as the catalogue's heads give them; the stranger assigned to the
// step can change neither the routine nor the task.
TEST_F(TaskDigests, AssigneeRowsAndWhoCannotChange) {
  const std::map<std::string, std::vector<std::string>> assignees = {
      {"project", {"A2"}}, {"routine", {"A1"}}, {"routine_step", {"A2", "A3"}}, {"task", {"A1"}}};
  std::map<std::string, std::vector<std::string>> got;
  for (const CatalogueValue& v : catalogueValues())
    if (v.name == "assigneeTables" && v.key) {
      got[*v.key] = firstColumn(named(v.text));
      std::sort(got[*v.key].begin(), got[*v.key].end());
    }
  EXPECT_EQ(got, assignees);
  const std::string people = "{" + me + ",a5000000-0000-0000-0000-000000000002,a5000000-0000-0000-0000-000000000003}";
  EXPECT_EQ(named(listUnableToChange.at("task"), {"f5000000-0000-0000-0000-000000000005", people}), (Rows{{"A3"}}));
  EXPECT_EQ(named(listUnableToChange.at("routine"), {"d5000000-0000-0000-0000-000000000001", people}), (Rows{{"A3"}}));
}

}  // namespace
}  // namespace velkin::store
