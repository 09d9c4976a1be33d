// The open tests of a task and a project, and the workspace label, on rows.
#include "store/fragments/work_compositions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panic_testing.h"
#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

TEST(WorkCompositions, TextsStandUnbracketed) {
  // The exact text is pinned because callers join it with their own terms and must know that it
  // has no brackets.
  EXPECT_EQ(openTaskOf("t"), "t.status_meaning IN ('not_started','started') AND t.archived_at IS NULL");
  EXPECT_EQ(openProjectOf("ep"), "ep.status<>'completed' AND ep.archived_at IS NULL");
  // A non-empty string is the message of the panic. An alias beginning with acl_, a column in
  // place of an alias, and a blank expression are all refused.
  EXPECT_NE(testing::panicOf([] { openTaskOf("acl_t"); }), "");
  EXPECT_NE(testing::panicOf([] { openProjectOf("t.id"); }), "");
  EXPECT_NE(testing::panicOf([] { workspaceLabelOf(" "); }), "");
}

TEST(WorkCompositions, OpenTaskAndProjectOnRows) {
  TestDatabase db;
  // The titles name the state of each row. Both archived rows carry an otherwise open status
  // ('started' and 'active'), so archived_at alone keeps them out of the results.
  db.run(R"(INSERT INTO tasks (id, title, status_meaning, archived_at) VALUES
    (gen_random_uuid(), 'not started', 'not_started', NULL), (gen_random_uuid(), 'started', 'started', NULL),
    (gen_random_uuid(), 'done', 'done', NULL), (gen_random_uuid(), 'cancelled', 'cancelled', NULL),
    (gen_random_uuid(), 'archived', 'started', now());
  INSERT INTO projects (id, name, status, archived_at) VALUES
    (gen_random_uuid(), 'active', 'active', NULL), (gen_random_uuid(), 'paused', 'paused', NULL),
    (gen_random_uuid(), 'completed', 'completed', NULL), (gen_random_uuid(), 'archived', 'active', now()))");
  EXPECT_EQ(db.columnSet("SELECT t.title FROM tasks t WHERE " + openTaskOf("t")),
            (std::set<std::string>{"not started", "started"}));
  // Without brackets the caller's NOT binds to the first term only; callers bracket where they negate.
  EXPECT_EQ(db.columnSet("SELECT t.title FROM tasks t WHERE NOT (" + openTaskOf("t") + ")"),
            (std::set<std::string>{"done", "cancelled", "archived"}));
  // Paused counts as open, since the test excludes a single status and does not list the open
  // ones.
  EXPECT_EQ(db.columnSet("SELECT p.name FROM projects p WHERE " + openProjectOf("p")),
            (std::set<std::string>{"active", "paused"}));
}

TEST(WorkCompositions, WorkspaceLabelGivesTheCallersAccess) {
  TestDatabase db;
  // The acting account, passed as $1. It created workspace 1 below; the others belong to a second
  // account.
  const std::string me = "a0000000-0000-0000-0000-000000000001";
  // The last digit of each id is the key used in the cases. Workspaces 1, 3 and 7 get no
  // membership for the acting account. Workspace 2 has a live one, so its label can come only from
  // archived_at. In 5 and 6 the membership has ended, and removed_by tells the two apart: the
  // member's own id in 5, another account's in 6.
  db.run(R"(INSERT INTO workspaces (id, kind, name, created_by, archived_at) VALUES
    ('e0000000-0000-0000-0000-000000000001', 'personal', 'mine', 'a0000000-0000-0000-0000-000000000001', NULL),
    ('e0000000-0000-0000-0000-000000000002', 'shared', 'archived', 'a0000000-0000-0000-0000-000000000002', now()),
    ('e0000000-0000-0000-0000-000000000003', 'shared', 'never', 'a0000000-0000-0000-0000-000000000002', NULL),
    ('e0000000-0000-0000-0000-000000000004', 'shared', 'member', 'a0000000-0000-0000-0000-000000000002', NULL),
    ('e0000000-0000-0000-0000-000000000005', 'shared', 'left', 'a0000000-0000-0000-0000-000000000002', NULL),
    ('e0000000-0000-0000-0000-000000000006', 'shared', 'put out', 'a0000000-0000-0000-0000-000000000002', NULL),
    ('e0000000-0000-0000-0000-000000000007', 'personal', 'theirs', 'a0000000-0000-0000-0000-000000000002', NULL);
  INSERT INTO memberships (id, workspace_id, account_id, role, removed_at, removed_by) VALUES
    (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000001', 'member', NULL, NULL),
    (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000004', 'a0000000-0000-0000-0000-000000000001', 'member', NULL, NULL),
    (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000005', 'a0000000-0000-0000-0000-000000000001', 'member', now(), 'a0000000-0000-0000-0000-000000000001'),
    (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000006', 'a0000000-0000-0000-0000-000000000001', 'member', now(), 'a0000000-0000-0000-0000-000000000002'))");
  struct Case {
    const char* workspace;
    const char* kind;
    const char* name;
    const char* access;
  };
  // Workspaces 1 and 7 are both personal and without a membership: the first is active because the
  // caller created it, the second falls through to 'removed'. Never having been a member (3) reads
  // the same as having been put out (6).
  const Case cases[] = {
      {"1", "personal", "mine", "active"},      {"2", "shared", "archived", "archived"},
      {"3", "shared", "never", "removed"},      {"4", "shared", "member", "active"},
      {"5", "shared", "left", "left"},          {"6", "shared", "put out", "removed"},
      {"7", "personal", "theirs", "removed"},
  };
  for (const Case& c : cases) {
    // The workspace field is the final digit, so "5" gives the id ending in 0005.
    std::string id = std::string("e0000000-0000-0000-0000-00000000000") + c.workspace;
    std::string label = db.value("SELECT (" + workspaceLabelOf("$2::uuid") + ")::jsonb::text", {me, id});
    // The expected text relies on the key order of jsonb, which sorts shorter keys first: kind,
    // name, then access.
    EXPECT_EQ(label, std::string(R"({"kind": ")") + c.kind + R"(", "name": ")" + c.name + R"(", "access": ")" +
                         c.access + R"("})")
        << c.name;
  }
  // No workspace has this id. The sub-select then finds no row and is NULL, which differs from the
  // 'removed' label of a workspace that exists.
  EXPECT_EQ(db.value("SELECT " + workspaceLabelOf("$2::uuid") + " IS NULL",
                     {me, "e0000000-0000-0000-0000-000000000009"}),
            "t");
}

// The personal-workspace sub-selects are scalar: the store keeps one personal workspace an account.
TEST(WorkCompositions, OnePersonalWorkspaceAnAccount) {
  TestDatabase db;
  // One personal and two shared workspaces for the same account are accepted, which shows that the
  // limit does not touch the shared kind.
  db.run("INSERT INTO workspaces (id, kind, name, created_by) VALUES (gen_random_uuid(), 'personal', 'a', "
         "'a0000000-0000-0000-0000-000000000001'), (gen_random_uuid(), 'shared', 'b', "
         "'a0000000-0000-0000-0000-000000000001'), (gen_random_uuid(), 'shared', 'c', "
         "'a0000000-0000-0000-0000-000000000001')");
  // The second personal workspace of the same account has to fail in the database, which run
  // reports as a runtime_error.
  EXPECT_THROW(db.run("INSERT INTO workspaces (id, kind, name, created_by) VALUES (gen_random_uuid(), 'personal', "
                      "'d', 'a0000000-0000-0000-0000-000000000001')"),
               std::runtime_error);
}

}  // namespace
}  // namespace velkin::store
