/*
 * Runs the column list in a real query on the fixture and compares five of its columns for an
 * active owner, an active viewer, a removed member and a caller with no membership row.
 */
#include "store/statements/sessions/workspace_row_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// Role, members, viewers, access and whether the caller owns it as a live shared workspace.
TEST(WorkspaceRows, CountsOnlyForActiveMembersAndPersonalIsActive) {
  TestDatabase db;
  db.runFile("feed_session_fixture.sql");
  // The LEFT JOIN keeps the workspace row when the account has no membership, which the last case
  // relies on.
  const std::string sql = "SELECT " + workspaceRowColumns() +
                          " FROM workspaces w LEFT JOIN memberships m ON m.workspace_id=w.id AND m.account_id=$1 "
                          "WHERE w.id=$2";
  auto shown = [&](const std::string& account, const std::string& workspace) {
    auto rows = db.rows(sql, {account, workspace});
    // Anything but exactly one row gives an empty list, so the comparison fails instead of
    // indexing a missing row.
    if (rows.size() != 1) return std::vector<std::string>{};
    const auto& r = rows[0];
    return std::vector<std::string>{r[3], r[6], r[7], r[9], r[10]};
  };
  const std::string a = "e5000000-0000-0000-0000-000000000001", personal = "e5000000-0000-0000-0000-000000000003";
  EXPECT_EQ(shown("a5000000-0000-0000-0000-000000000001", a),
            (std::vector<std::string>{"owner", "4", "1", "active", "t"}));
  EXPECT_EQ(shown("a5000000-0000-0000-0000-000000000003", a),
            (std::vector<std::string>{"viewer", "4", "1", "active", "f"}));
  // The membership row is still there, so its role shows, but removed_at turns both counts to 0.
  EXPECT_EQ(shown("a5000000-0000-0000-0000-000000000007", a),
            (std::vector<std::string>{"member", "0", "0", "removed", "f"}));
  // The member's personal workspace holds no membership row for them.
  EXPECT_EQ(shown("a5000000-0000-0000-0000-000000000002", personal),
            (std::vector<std::string>{"", "0", "0", "active", "f"}));
}

}  // namespace
}  // namespace velkin::store
