#include "store/statements/sessions/work_session_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/refusals/refusals.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

const std::string owner = "a5000000-0000-0000-0000-000000000001", member = "a5000000-0000-0000-0000-000000000002";

class WorkSessions : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }
  TestDatabase db;
};

// Columns 8 to 13 of a session row: kind, item id, item name, workspace id, workspace name, readable;
// then the count.
std::vector<std::string> place(const std::vector<std::string>& row) {
  return {row[0].substr(0, 4) + row[0].back(), row[7], row[8].substr(0, 2) + row[8].back(), row[9], row[11], row[12],
          row[13]};
}

// A session on a project and a task is listed once, as the project's; one on a project the member no
// longer reads keeps its kind and id but shows no name or workspace.
TEST_F(WorkSessions, EachSessionIsListedOnceUnderItsKindsItem) {
  std::vector<std::vector<std::string>> listed;
  for (const auto& row : db.rows(workSessionStatements().listWorkSessions, {member, std::nullopt, std::nullopt, "10"}))
    listed.push_back(place(row));
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{
                        {"5e002", "project", "b52", "", "", "f", "2"},
                        {"5e001", "project", "b51", "open project", "A", "t", "2"},
                    }));
  auto read = db.rows(workSessionStatements().readWorkSession, {member, "5e000000-0000-0000-0000-000000000001"});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(place(read[0]), (std::vector<std::string>{"5e001", "project", "b51", "open project", "A", "t", "1"}));
  EXPECT_TRUE(db.rows(workSessionStatements().readWorkSession, {owner, "5e000000-0000-0000-0000-000000000001"}).empty());
}

TEST(WorkSessionValues, TheNotFoundErrorIsClassedNotFound) {
  const ErrorRef& e = workSessionStatements().errSessionNotFound;
  EXPECT_EQ(e->text(), "not found: session");
  EXPECT_EQ(classOf(e), "not_found");
}

// The latest session of a calling application (none of another), and the session to resume for an
// item the member reads (none for the restricted project the member does not).
TEST_F(WorkSessions, TheLatestAndTheResumableSession) {
  const std::string restricted = "5e000000-0000-0000-0000-000000000002";
  auto latest = db.rows(workSessionStatements().latestApplicationSession, {member, std::nullopt});
  ASSERT_EQ(latest.size(), 1u);
  EXPECT_EQ(latest[0][0], restricted);
  EXPECT_EQ(place(latest[0]), (std::vector<std::string>{"5e002", "project", "b52", "", "", "f", "1"}));
  EXPECT_EQ(db.rows(workSessionStatements().latestApplicationSession, {member, "1"}), testing::Rows{});
  const std::string since = "2026-01-01T00:00:00Z";
  EXPECT_EQ(db.rows(workSessionStatements().findResumableSession,
                    {member, std::nullopt, "{task}", "{f5000000-0000-0000-0000-000000000001}", since}),
            (testing::Rows{{"5e000000-0000-0000-0000-000000000001"}}));
  EXPECT_EQ(db.rows(workSessionStatements().findResumableSession,
                    {member, std::nullopt, "{project}", "{b5000000-0000-0000-0000-000000000002}", since}),
            testing::Rows{});
}

}  // namespace
}  // namespace velkin::store
