#include "store/statements/feed/note_roster_statements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "feed_session_people.h"
#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Names = std::set<std::string>;

const auto& people = testing::feedSessionPeople;
using testing::workspaceA;
using testing::workspaceB;
const std::string openProject = "b5000000-0000-0000-0000-000000000001";
const std::string restrictedProject = "b5000000-0000-0000-0000-000000000002";

std::string nameOf(const std::string& id) {
  for (const auto& [name, account] : people)
    if (account == id) return name;
  return id;
}

class Rosters : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }

  // The members each persona is shown (by name), personas shown nobody left out.
  std::map<std::string, Names> roster(const std::string& sql, const std::vector<std::string>& after) {
    std::map<std::string, Names> out;
    for (const auto& [name, id] : people) {
      std::vector<std::optional<std::string>> params{id};
      params.insert(params.end(), after.begin(), after.end());
      for (const auto& row : db.rows(sql, params)) out[name].insert(nameOf(row[0]));
    }
    return out;
  }

  TestDatabase db;
};

TEST_F(Rosters, TheWorkspaceRosterNeedsTheActorsMembership) {
  const Names all = {"owner", "admin", "member", "viewer"};
  // The viewer sees the restricted roster: themselves and the owner; nobody else shares an item they read.
  EXPECT_EQ(roster(noteRosterStatements().listMembers, {workspaceA}),
            (std::map<std::string, Names>{{"owner", all}, {"admin", all}, {"member", all}, {"viewer", {"owner", "viewer"}}}));
}

// The project is $3; the actor must read it. A project of another workspace gives no rows.
TEST_F(Rosters, TheProjectRosterNeedsMembershipAndTheProject) {
  const std::string& sql = noteRosterStatements().listProjectMembers;
  const Names all = {"owner", "admin", "member", "viewer"};
  EXPECT_EQ(roster(sql, {workspaceA, restrictedProject}), (std::map<std::string, Names>{{"owner", all}}));
  // A viewer is held back from a project outside a private category that lists them.
  EXPECT_EQ(roster(sql, {workspaceA, openProject}),
            (std::map<std::string, Names>{{"owner", all}, {"admin", all}, {"member", all}}));
  EXPECT_EQ(roster(sql, {workspaceB, openProject}), (std::map<std::string, Names>{}));
}

TEST_F(Rosters, TheProjectRosterMarksACreatorWhoLostTheProject) {
  std::map<std::string, std::string> marked;
  for (const auto& row : db.rows(noteRosterStatements().listProjectMembers,
                                 {people.at("owner"), workspaceA, restrictedProject}))
    marked[nameOf(row[0])] = row[6];
  // The member created it and is not on its list; the admin cannot read it either but created nothing.
  EXPECT_EQ(marked, (std::map<std::string, std::string>{
                        {"owner", "f"}, {"admin", "f"}, {"member", "t"}, {"viewer", "f"}}));
}

// Each count stops at $2: the owner created three open tasks and one open project.
TEST_F(Rosters, OwnSavesAreCappedAtTheLimit) {
  EXPECT_EQ(db.rows(noteRosterStatements().countOwnSaves, {people.at("owner"), "10"}),
            (std::vector<std::vector<std::string>>{{"3", "1", "0", "0", "0", "0"}}));
  EXPECT_EQ(db.rows(noteRosterStatements().countOwnSaves, {people.at("owner"), "1"}),
            (std::vector<std::vector<std::string>>{{"1", "1", "0", "0", "0", "0"}}));
}

TEST(NoteRosterStatements, TheProjectRosterNamesThreeParameters) {
  EXPECT_EQ(testing::parameterCount(noteRosterStatements().listProjectMembers), 3);
}

}  // namespace
}  // namespace velkin::store
