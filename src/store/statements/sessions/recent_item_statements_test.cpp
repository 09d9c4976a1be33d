// Recent items on rows: each kind's readable items, newest first, in every workspace or in one.
#include "store/statements/sessions/recent_item_statements.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

const std::string me = "a5000000-0000-0000-0000-000000000001", mine = "e5000000-0000-0000-0000-000000000001";

TEST(RecentItems, EachKindNewestFirstInEveryWorkspaceOrInOne) {
  testing::TestDatabase db;
  db.runFile("task_digest_fixture.sql");
  // Reduces each row to "name@workspace", from columns 1 and 3, and keeps the order the statement
  // gave.
  auto names = [&](const std::string& kind, const std::string& workspace, const std::string& limit) {
    std::vector<std::string> out;
    for (const auto& r : db.rows(recentItemStatements().recentItemsOf.at(kind), {me, workspace, limit}))
      out.push_back(r[1] + "@" + r[3]);
    return out;
  };
  const std::map<std::string, std::vector<std::string>> all = {
      {"goal", {"ship@team"}},
      {"project", {"launch@team"}},
      {"routine", {"weekly@team"}},
      {"task", {"overdue@team", "in project@team", "nobody's@team", "assigned@team", "planned@mine", "started@mine",
                "today@mine"}},
  };
  std::map<std::string, std::vector<std::string>> got;
  // Runs every kind the map holds, so a kind added there without an expected list makes the
  // comparison fail.
  for (const auto& [kind, text] : recentItemStatements().recentItemsOf) got[kind] = names(kind, "", "10");
  EXPECT_EQ(got, all);
  // The workspace filter works before the limit: four team tasks are newer than these two, yet
  // both places go to tasks of this workspace.
  EXPECT_EQ(names("task", mine, "2"), (std::vector<std::string>{"planned@mine", "started@mine"}));
  // The only goal belongs to the team workspace, so nothing is left.
  EXPECT_EQ(names("goal", mine, "10"), std::vector<std::string>{});
  // Another account gets no rows from the same statement, which shows that $1 decides what is
  // readable.
  EXPECT_EQ(db.rows(recentItemStatements().recentItemsOf.at("task"), {"a5000000-0000-0000-0000-000000000003", "", "10"}),
            testing::Rows{});
}

}  // namespace
}  // namespace velkin::store
