/*
 * Runs the category change, audience and session paging statements against a test database and
 * compares the returned rows with expected values written out by hand. Every test class loads
 * feed_session_fixture.sql before its test queries anything, so the ids and counts here hold only
 * for the rows of that fixture. The person asking is a bound parameter, which lets one statement
 * be tried for several people within a test.
 */
#include "store/statements/feed/activity_statements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/statements/sessions/work_session_statements.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

const std::string owner = "a5000000-0000-0000-0000-000000000001", member = "a5000000-0000-0000-0000-000000000002",
                  viewer = "a5000000-0000-0000-0000-000000000003", outsider = "a5000000-0000-0000-0000-000000000004",
                  other = "a5000000-0000-0000-0000-000000000005";
const std::string categoryA = "c5000000-0000-0000-0000-000000000001", categoryB = "c5000000-0000-0000-0000-000000000002";
const std::string entryA = "ac000000-0000-0000-0000-000000000001", entryB = "ac000000-0000-0000-0000-000000000002",
                  madePrivate = "ac000000-0000-0000-0000-000000000003";

class CategoryListChanges : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }
  TestDatabase db;
};

// Each case: who asks, about which entry, with which kind and category, and the changes shown.
TEST_F(CategoryListChanges, AnEntryIsTiedToItsCategoryAndWorkspaceAndItsOwnKind) {
  // The label goes into each failure message, because the loop carries on after a mismatch. The
  // changes are a vector, so a repeated or reordered row fails as well as a missing one.
  struct Case {
    const char* what;
    std::string actor, entry, kind, category;
    std::vector<std::string> changes;
  };
  // The second case needs the first beside it: the owner does get "added" for A's entry in A, so
  // an empty result for B's entry paired with A shows that the category passed in is checked
  // against the entry's own.
  const Case cases[] = {
      {"A's owner on A's entry", owner, entryA, "category_access_changed", categoryA, {"added"}},
      {"A's owner pairing B's entry with A's category", owner, entryB, "category_access_changed", categoryA, {}},
      {"A's owner on B's entry", owner, entryB, "category_access_changed", categoryB, {}},
      {"B's owner on B's entry", other, entryB, "category_access_changed", categoryB, {"added"}},
      {"one put on B's list by the entry", member, entryB, "category_access_changed", categoryB, {"added"}},
      {"a person named by the entry claiming it made the category open", viewer, madePrivate, "category_made_open",
       categoryA, {}},
      {"the viewer it took off the list", viewer, madePrivate, "category_made_private", categoryA, {}},
      {"the viewer on A's entry", viewer, entryA, "category_access_changed", categoryA, {}},
      {"the outsider on A's entry", outsider, entryA, "category_access_changed", categoryA, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> changes;
    // The braces turn each id or kind into a one-element PostgreSQL array literal; the actor alone
    // is passed as a plain value.
    for (const auto& row : db.rows(activityStatements().listCategoryListChanges,
                                   {c.actor, "{" + c.entry + "}", "{" + c.kind + "}", "{" + c.category + "}"})) {
      // Column 0 repeats the entry id and column 2 holds the change word. Column 1 is not checked.
      EXPECT_EQ(row[0], c.entry) << c.what;
      changes.push_back(row[2]);
    }
    EXPECT_EQ(changes, c.changes) << c.what;
  }
}

class Audience : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }
  TestDatabase db;
};

// Candidates 0 to 7, the admin acting: the owner reading the task; the actor; a removed member even
// beyond; the member in a personal workspace even beyond; the viewer on the restricted project, not
// beyond and beyond; the viewer on a kind outside the six; the outsider beyond. The assignees of
// items 0 and 1 come back at -1 and -2.
TEST_F(Audience, WhoMayBeToldOfAnEntry) {
  const std::string a = "e5000000-0000-0000-0000-000000000001", personal = "e5000000-0000-0000-0000-000000000003";
  const std::string removed = "a5000000-0000-0000-0000-000000000007", admin = "a5000000-0000-0000-0000-000000000006";
  const std::string task = "f5000000-0000-0000-0000-000000000001", restricted = "b5000000-0000-0000-0000-000000000002";
  // The first six parameters are parallel arrays: candidate n is element n of each, so a candidate
  // added to one must be added to all. Element 5, for instance, reads as workspace a, the viewer,
  // a project, the restricted one, true. The seventh is the actor, a single value.
  std::vector<std::optional<std::string>> params = {
      "{0,1,2,3,4,5,6,7}",
      "{" + a + "," + a + "," + a + "," + personal + "," + a + "," + a + "," + a + "," + a + "}",
      "{" + owner + "," + admin + "," + removed + "," + member + "," + viewer + "," + viewer + "," + viewer + "," +
          outsider + "}",
      "{task,task,task,task,project,project,whatever,task}",
      "{" + task + "," + task + "," + task + "," + task + "," + restricted + "," + restricted + "," + task + "," +
          task + "}",
      "{false,false,true,true,false,true,false,true}",
      admin,
  };
  // Shortens a row to its number and the first and last character of the account id, so owner
  // under candidate 0 becomes "0 a1". The ids used must therefore differ in their last digit, and
  // back() needs an id that is not empty.
  auto told = [&](const std::string& sql, const std::vector<std::optional<std::string>>& p) {
    std::vector<std::string> out;
    for (const auto& row : db.rows(sql, p)) out.push_back(row[0] + " " + row[1].substr(0, 1) + row[1].back());
    return out;
  };
  // Candidates 4 and 5 differ only in the sixth array, false against true, and only 5 comes back.
  // Candidate 6 comes back with false there, under the kind "whatever".
  EXPECT_EQ(told(activityStatements().listAddressable, params),
            (std::vector<std::string>{"0 a1", "5 a3", "6 a3"}));
  // These become $8 to $11, again read by position. They are added only after the first query has
  // run, since that one is sent seven parameters.
  params.insert(params.end(), {"{0,1}", "{" + a + "," + a + "}", "{task,task}",
                               "{" + task + ",f5000000-0000-0000-0000-000000000002}"});
  // Item n returns as -(n+1), so 0 gives -1 and 1 gives -2, which cannot collide with candidate
  // numbers counted from 0. The owner appears three times: one person reached under several
  // numbers is not merged.
  EXPECT_EQ(told(activityStatements().listAudience, params),
            (std::vector<std::string>{"-2 a1", "-1 a1", "0 a1", "5 a3", "6 a3"}));
}

class SessionActivity : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("feed_session_fixture.sql"); }
  TestDatabase db;
};

// Paging the member's session in pages of any size gives every entry once, in the order of instant,
// workspace and sequence, across the ties of one instant in two workspaces.
TEST_F(SessionActivity, KeysetPagesCoverEveryEntryOnceInOrder) {
  const std::vector<std::string> expected = {
      "ad000000-0000-0000-0000-000000000001", "ad000000-0000-0000-0000-000000000002",
      "ad000000-0000-0000-0000-000000000003", "ad000000-0000-0000-0000-000000000004",
      "ad000000-0000-0000-0000-000000000005", "ad000000-0000-0000-0000-000000000006"};
  const std::string& sql = workSessionStatements().listSessionActivity;
  const std::string session = "5e000000-0000-0000-0000-000000000001";
  // With six entries, size 6 fills its first page exactly and needs an empty second page to stop,
  // while size 7 ends on a short first page.
  for (int limit = 1; limit <= 7; ++limit) {
    SCOPED_TRACE("page size " + std::to_string(limit));
    std::vector<std::string> seen;
    // Empty optionals stand for the start of the session. They are declared inside the loop so
    // that each page size begins again from the first entry.
    std::optional<std::string> at, workspace, seq;
    // Size 1 needs seven requests, six full and one empty, so ten is enough. The bound also ends
    // the loop if the cursor fails to advance; the repeated entries then fail the comparison
    // below.
    for (int page = 0; page < 10; ++page) {
      auto rows = db.rows(sql, {member, session, at, workspace, seq, std::to_string(limit)});
      ASSERT_LE(rows.size(), static_cast<size_t>(limit));
      for (const auto& row : rows) seen.push_back(row[0]);
      if (rows.size() < static_cast<size_t>(limit)) break;
      // The cursor takes all three sort keys from the last row. With the instant alone, a page
      // ending between two entries of the same instant would skip or repeat the rest. The page is
      // full here, so back() has a row.
      at = rows.back()[6];
      workspace = rows.back()[1];
      seq = rows.back()[4];
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(SessionActivity, OthersSeeNoneOfTheMembersEntries) {
  const std::string session = "5e000000-0000-0000-0000-000000000001";
  // The cursor is null and the limit of 10 exceeds the session's six entries, so an empty result
  // cannot come from paging.
  for (const std::string& actor : {viewer, outsider, other})
    EXPECT_EQ(db.rows(workSessionStatements().listSessionActivity,
                      {actor, session, std::nullopt, std::nullopt, std::nullopt, "10"})
                  .size(),
              0u)
        << actor;
}

}  // namespace
}  // namespace velkin::store
