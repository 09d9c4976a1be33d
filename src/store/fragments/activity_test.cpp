// The feed and task-history fragments: every builder plans on PostgreSQL, and who sees which feed
// entry, on a fixture of an owner, a member, a viewer, a member who left, and an outsider.
#include "store/fragments/activity.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "sql_lint.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Names = std::set<std::string>;
using Table = std::map<std::string, Names>;  // persona -> entries; a persona left out sees none

const std::map<std::string, std::string> personas = {
    {"owner", "a1000000-0000-0000-0000-000000000001"},  {"member", "a1000000-0000-0000-0000-000000000002"},
    {"viewer", "a1000000-0000-0000-0000-000000000003"}, {"leaver", "a1000000-0000-0000-0000-000000000004"},
    {"outsider", "a1000000-0000-0000-0000-000000000005"},
};

class Feed : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("activity_fixture.sql"); }

  // Entries by their number: ea..07 is "07".
  Table table(const std::string& condition) {
    Table t;
    for (const auto& [persona, id] : personas) {
      Names found;
      for (const std::string& entry : db.column(
               "SELECT right(a.id::text,2) FROM workspace_activity a WHERE " + condition, {id}))
        found.insert(entry);
      if (!found.empty()) t[persona] = found;
    }
    return t;
  }

  std::string utcMinute(const std::string& expression, const std::string& task, std::vector<std::string> params = {}) {
    params.push_back(task);
    std::string n = std::to_string(params.size());
    return db.value("SELECT to_char((" + expression + ") AT TIME ZONE 'UTC','YYYY-MM-DD HH24:MI') FROM tasks t WHERE t.id=$" +
                        n + "::uuid",
                    params);
  }

  TestDatabase db;
};

// 01 and 02 name no item and are about the member and the viewer; 03 and 10 name the private task,
// 04, 11 and 16 the open one; 05 and 06 the private category (06 addressed to the member); 07 to 09
// are moved-out work (07 and 08 open to members, by the owner and by the viewer; 09 by the member,
// addressed to the viewer); 12 is the leaver's leaving, 13 and 14 its unassignments 50 and 51 after;
// 15 a note entry whose note is archived; 17 lies in another workspace.
TEST_F(Feed, WhoSeesWhichEntryInEachMode) {
  struct Case {
    int mode;
    Table expected;
  };
  const Names owner0 = {"01", "02", "03", "04", "05", "07", "08", "09", "10", "11", "12", "13", "14", "16"};
  const Names member0 = {"01", "02", "04", "06", "07", "08", "09", "11", "12", "16"};
  const Names viewer0 = {"02", "08", "09"};
  Names owner1 = owner0, member1 = member0;
  owner1.insert({"06", "15"});
  member1.insert("10");
  const Names leaverOwn = {"11", "12", "14"};
  const std::vector<Case> cases = {
      {0, {{"owner", owner0}, {"member", member0}, {"viewer", viewer0}}},
      {1, {{"owner", owner1}, {"member", member1}, {"viewer", viewer0}}},
      {2, {{"owner", {"17"}}, {"leaver", leaverOwn}}},
      {3,
       {{"owner", {"01", "02", "03", "04", "05", "06", "07", "15", "16", "17"}},
        {"member", {"09", "10"}},
        {"viewer", {"08"}},
        {"leaver", leaverOwn}}},
  };
  for (const Case& c : cases) EXPECT_EQ(table(activityShown(c.mode, "$1")), c.expected) << "mode " << c.mode;
}

TEST_F(Feed, AnUnassignmentCountsAsLeftWithinFiftyEntriesOfTheLeaving) {
  EXPECT_EQ(table("a.account_id=$1 AND " + activityLeftWith("$1")), (Table{{"leaver", {"13"}}}));
}

TEST_F(Feed, TheLastChangeOfATask) {
  const std::string open = "f1000000-0000-0000-0000-000000000001", quiet = "f1000000-0000-0000-0000-000000000003";
  // 04 and 11 change the open task, 10, 13 and 14 the private one; the archived note's entry, a join and another workspace's entry do not.
  EXPECT_EQ(utcMinute(lastActivityOf("t", ""), open), "2026-01-01 00:11");
  EXPECT_EQ(utcMinute(lastActivityOf("t", "$1"), open, {personas.at("owner")}), "2026-01-01 00:04");
  EXPECT_EQ(utcMinute(lastActivityOf("t", ""), quiet), "2025-06-02 08:30");
  const std::string since = "'2026-01-01 00:10+00'::timestamptz";
  EXPECT_EQ(db.column("SELECT t.title FROM tasks t WHERE " + changedSinceOf("t", since, "") + " ORDER BY 1"),
            (std::vector<std::string>{"open task", "private task"}));
  EXPECT_TRUE(db.column("SELECT t.title FROM tasks t WHERE " + changedSinceOf("t", since, "$1"),
                        {personas.at("owner")})
                  .empty());
}

TEST(Activity, TheTaskChangeKindsAreTheFifteenInOrder) {
  const std::vector<std::string> kinds = {
      "task_created",      "task_completed", "task_reopened",    "task_completion_reported", "task_assigned",
      "task_unassigned",   "task_archived",  "task_restored",    "task_updated",             "task_refiled",
      "comment_added",     "note_added",     "dependency_added", "dependency_removed",       "work_moved_in"};
  std::string list;
  for (const std::string& k : kinds) list += (list.empty() ? "('" : "','") + k;
  list += "')";
  EXPECT_EQ(taskChangeKinds, list);
  EXPECT_NE(lastActivityOf("t", "").find("la.kind IN " + list + " AND"), std::string::npos);
}

TEST(Activity, AModeThatIsNotOnePanics) {
  for (int mode : {-1, 4, 7}) {
    try {
      activityShown(mode, "$1");
      ADD_FAILURE() << "mode " << mode;
    } catch (const base::Panic& p) {
      EXPECT_STREQ(p.what(), "core: an activity mode that is not one");
    }
  }
}

TEST(Activity, UnknownModesTakeTheDefaultBranch) {
  EXPECT_EQ(activityFromFor(7), activityFromFor(0));
  EXPECT_EQ(activityColumnsFor(5), activityColumnsFor(0));
  EXPECT_EQ(lastActivityFor(5, "t.private", "t"), lastActivityFor(1, "t.private", "t"));
  EXPECT_NE(activityColumnsFor(0).find(",true, t.workspace_id::text,"), std::string::npos);
}

TEST(Activity, EveryBuilderPlans) {
  TestDatabase db;
  std::vector<std::pair<std::string, std::string>> texts;
  for (int mode = 0; mode <= 3; ++mode) {
    texts.push_back({"history " + std::to_string(mode), "SELECT " + activityColumnsFor(mode) + activityFromFor(mode)});
    texts.push_back({"shown " + std::to_string(mode),
                     "SELECT 1 FROM workspace_activity a WHERE " + activityShown(mode, "$1")});
  }
  const std::pair<const char*, std::string> conditions[] = {
      {"activityMember", activityMember("$1")},
      {"activityItemsResolve", activityItemsResolve("$1")},
      {"activityDocumentResolves", activityDocumentResolves("$1")},
      {"activityNoteResolves", activityNoteResolves("$1")},
      {"activityLeftWith", activityLeftWith("$1")},
      {"activityDocumentLeft", activityDocumentLeft("$1")},
      {"activitySubject", activitySubject("$1")},
      {"activityOnListAfter", activityOnListAfter("a", "$1")},
  };
  for (const auto& [name, c] : conditions)
    texts.push_back({name, "SELECT 1 FROM workspace_activity a WHERE " + c + " AND NOT " + c});
  texts.push_back({"activityCategory", "SELECT " + activityCategory("ac.name", "''", "$1") + " FROM workspace_activity a"});
  for (int mode : {0, 1, 2})
    texts.push_back({"lastActivityFor " + std::to_string(mode),
                     "SELECT " + lastActivityFor(mode, "t.private", "t") + " FROM tasks t"});
  texts.push_back({"changedSinceOf", "SELECT 1 FROM tasks t WHERE " + changedSinceOf("t", "$1::timestamptz", "$2")});
  for (const auto& [name, sql] : texts) {
    EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << name;
    EXPECT_EQ(db.planFailure(sql), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace velkin::store
