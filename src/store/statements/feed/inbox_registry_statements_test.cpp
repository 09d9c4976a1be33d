#include "store/statements/feed/inbox_registry_statements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "feed_session_people.h"
#include "postgres_testing.h"
#include "store/statements/feed/routine_statements.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Ids = std::set<std::string>;

const auto& people = testing::feedSessionPeople;
using testing::workspaceA;

struct PatternCase {
  std::string text;
  bool matches;
};

TEST(InboxRegistryStatements, Identifier) {
  const PatternCase cases[] = {
      {"a", true},  {"a" + std::string(63, 'z'), true}, {"a" + std::string(64, 'z'), false}, {"ab_9", true},
      {"9ab", false}, {"_ab", false}, {"Ab", false}, {"aB", false}, {"a-b", false}, {"", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(inboxRegistryStatements().identifierPattern.matchesWhole(c.text), c.matches) << c.text;
}

TEST(InboxRegistryStatements, Hex64AndUUIDCase) {
  const std::string lower(64, 'a');
  const PatternCase cases[] = {
      {lower, true}, {std::string(63, 'a'), false}, {std::string(65, 'a'), false}, {std::string(64, 'A'), false},
      {std::string(63, 'a') + "g", false}, {std::string(32, '0') + std::string(32, 'f'), true},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(inboxRegistryStatements().hex64Pattern.matchesWhole(c.text), c.matches) << c.text;
  // Capitals: the UUID pattern takes them, the hexadecimal one does not.
  EXPECT_TRUE(routineStatements().uuidAnyCasePattern.matchesWhole("ABCDEF01-2345-6789-ABCD-EF0123456789"));
  EXPECT_FALSE(inboxRegistryStatements().hex64Pattern.matchesWhole("ABCDEF" + std::string(58, '0')));
}

TEST(InboxRegistryStatements, RegistryName) {
  const PatternCase cases[] = {
      {"a", true},         {"9", true},          {"A" + std::string(95, 'b'), true}, {"A" + std::string(96, 'b'), false},
      {"agent.v2_x-y", true}, {".agent", false}, {"_agent", false},                  {"-agent", false},
      {"a b", false},      {"", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(inboxRegistryStatements().registryNamePattern.matchesWhole(c.text), c.matches) << c.text;
}

// The owner test's account and the AND after it stand apart (once "$1AND").
TEST(InboxRegistryStatements, TheApprovalOwnerTestReadsApart) {
  EXPECT_NE(inboxRegistryStatements().inboxFrom.find("acl_r.account_id=$1 AND acl_r.removed_at"), std::string::npos);
  EXPECT_NE(inboxRegistryStatements().inboxFrom.find(" AND (i.kind<>'approval'  OR ("), std::string::npos);
}

class InboxAndRegistry : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }

  std::map<std::string, Ids> table(const std::string& sql, bool withWorkspace) {
    std::map<std::string, Ids> out;
    for (const auto& [name, id] : people) {
      std::vector<std::optional<std::string>> params{id};
      if (withWorkspace) params.push_back(workspaceA);
      for (const auto& row : db.rows(sql, params)) out[name].insert(row[0].substr(0, 2) + row[0].back());
    }
    return out;
  }

  TestDatabase db;
};

TEST_F(InboxAndRegistry, WhoseInboxShowsWhichItem) {
  // Approvals: only to an owner, once decided or while still the open gate; a deferral keeps the gate.
  EXPECT_EQ(table("SELECT i.id::text" + inboxRegistryStatements().inboxFrom, false),
            (std::map<std::string, Ids>{{"owner", {"1b3", "1b6", "1b7"}}, {"member", {"1b1", "1b2"}}}));
}

// Uncategorised entries need an active membership and no viewer role; the others need their category
// read, which a viewer is held back from outside a private category that lists them. The outsider and
// B's owner see none.
TEST_F(InboxAndRegistry, WhoSeesWhichRegistryEntry) {
  const Ids both = {"7e1", "7e2"};
  EXPECT_EQ(table("SELECT id::text" + inboxRegistryStatements().registryFrom, true),
            (std::map<std::string, Ids>{{"owner", both}, {"admin", both}, {"member", both}}));
}

}  // namespace
}  // namespace velkin::store
