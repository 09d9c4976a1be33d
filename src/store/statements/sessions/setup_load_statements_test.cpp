// Setup loads on rows: the live loads with their open tasks, the texts that keep a placeholder, and
// an earlier load of the same pack.
#include "store/statements/sessions/setup_load_statements.h"

#include <gtest/gtest.h>

#include <string>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::Rows;

const std::string me = "a5000000-0000-0000-0000-000000000001", stranger = "a5000000-0000-0000-0000-000000000003",
                  team = "e5000000-0000-0000-0000-000000000002", project = "b5000000-0000-0000-0000-000000000001",
                  pack = "55000000-0000-0000-0000-000000000001", live = "56000000-0000-0000-0000-000000000001",
                  undone = "56000000-0000-0000-0000-000000000002";

class SetupLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    db.run("SET TimeZone='UTC'");
    db.runFile("task_digest_fixture.sql");
    db.runFile("setup_load_fixture.sql");
  }
  testing::TestDatabase db;
};

// The live load, unannounced, with its two open readable tasks and no running pause; nothing for
// an account that reads no project of it.
TEST_F(SetupLoads, TheLiveLoads) {
  const Rows live_ = {{live, "Starter", "1", "2026-02-01 00:00:00+00", "ok", "t", "", team, team, "team", "shared",
                       project, "launch", "<null>", "2", "0"}};
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupLoads, {me, "false", "10"}), live_);
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupLoads, {me, "true", "10"}), live_);
  db.run("UPDATE setup_loads SET announced_at=now()");
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupLoads, {me, "true", "10"}), Rows{});
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupLoads, {stranger, "false", "10"}), Rows{});
}

// The project first, then the tasks by the length of their key, then the key.
TEST_F(SetupLoads, TextsThatKeepAPlaceholder) {
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupPlaceholders, {me, "{" + live + "}"}),
            (Rows{{live, "launch", "for {{team}}"}, {live, "call {{client}}", ""}, {live, "call {{client}}", ""}}));
  db.run("UPDATE tasks SET title='call them'");
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupPlaceholders, {me, "{" + live + "}"}),
            (Rows{{live, "launch", "for {{team}}"}}));
  EXPECT_EQ(db.rows(setupLoadStatements().listSetupPlaceholders, {stranger, "{" + live + "}"}), Rows{});
}

TEST_F(SetupLoads, AnEarlierLoadOfThePack) {
  EXPECT_EQ(db.rows(setupLoadStatements().findEarlierSetupLoad, {me, pack, team, live}),
            (Rows{{undone, "Starter", "1", project, "launch"}}));
  EXPECT_EQ(db.rows(setupLoadStatements().findEarlierSetupLoad, {stranger, pack, team, live}), Rows{});
}

}  // namespace
}  // namespace velkin::store
