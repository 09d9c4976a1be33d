// A goal's links to items outside a workspace, counted on rows.
#include "store/statements/feed/goal_hook_statements.h"

#include <gtest/gtest.h>

#include <string>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

// The goal of the team links a task and a project there: two items outside my personal workspace,
// none outside the team; nothing for an account that reads neither the links nor the items.
TEST(GoalLinks, ItemsElsewhere) {
  testing::TestDatabase db;
  db.runFile("task_digest_fixture.sql");
  const std::string me = "a5000000-0000-0000-0000-000000000001", goal = "95000000-0000-0000-0000-000000000001";
  const std::string& count = goalHookStatements().countGoalLinksElsewhere;
  EXPECT_EQ(db.value(count, {me, goal, "e5000000-0000-0000-0000-000000000001"}), "2");
  EXPECT_EQ(db.value(count, {me, goal, "e5000000-0000-0000-0000-000000000002"}), "0");
  EXPECT_EQ(db.value(count, {"a5000000-0000-0000-0000-000000000003", goal, "e5000000-0000-0000-0000-000000000001"}), "0");
}

}  // namespace
}  // namespace velkin::store
