// The category pages as keyset properties, the work filed in a category as its reader sees it, and
// the counts of that work.
#include "store/statements/categories/category_statements.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"

namespace velkin::store {
namespace {

using testing::Params;
using testing::Rows;
using testing::TestDatabase;

// The account passed as $1 in the CategoryPages tests. It belongs to both workspaces named alpha
// and owns the personal one, so categories and work it cannot see are missing because of the
// rules, not for want of rows.
const std::string me = "a0000000-0000-0000-0000-000000000001";
// The one category with work of each kind filed in it. It is open and live at first;
// ItemsInTheirOrderAndEachReadable archives it near its end, so checks that need it live must come
// before that update.
const std::string filed = "c1000000-0000-0000-0000-000000000001";

// Two shared workspaces of one name, a personal one, and one where "me" is no member. Categories of
// repeated names, archived ones, and private ones with and without "me" on their list. In category
// c1...01: work "me" reads and work it does not, under repeated names.
constexpr const char* fixture = R"(
INSERT INTO accounts (id, display_name) VALUES ('a0000000-0000-0000-0000-000000000001', 'me'), ('a0000000-0000-0000-0000-000000000002', 'owner');
INSERT INTO workspaces (id, kind, name, created_by) VALUES
  ('e0000000-0000-0000-0000-000000000001', 'shared', 'alpha', 'a0000000-0000-0000-0000-000000000002'),
  ('e0000000-0000-0000-0000-000000000002', 'shared', 'alpha', 'a0000000-0000-0000-0000-000000000002'),
  ('e0000000-0000-0000-0000-000000000003', 'personal', 'mine', 'a0000000-0000-0000-0000-000000000001'),
  ('e0000000-0000-0000-0000-000000000004', 'shared', 'beta', 'a0000000-0000-0000-0000-000000000002');
INSERT INTO memberships (id, workspace_id, account_id, role) VALUES
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 'a0000000-0000-0000-0000-000000000001', 'member'),
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000001', 'member'),
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000003', 'a0000000-0000-0000-0000-000000000001', 'owner'),
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 'a0000000-0000-0000-0000-000000000002', 'owner'),
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000002', 'owner'),
  (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000004', 'a0000000-0000-0000-0000-000000000002', 'owner');
INSERT INTO workspace_categories (id, workspace_id, name, position, archived_at, revision, private) VALUES
  ('c1000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', 'work', 1, NULL, 1, false),
  ('c1000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', 'home', 2, NULL, 1, false),
  ('c1000000-0000-0000-0000-000000000003', 'e0000000-0000-0000-0000-000000000001', 'hidden', 3, NULL, 1, true),
  ('c1000000-0000-0000-0000-000000000004', 'e0000000-0000-0000-0000-000000000001', 'listed', 4, NULL, 1, true),
  ('c1000000-0000-0000-0000-000000000005', 'e0000000-0000-0000-0000-000000000001', 'old', 5, now(), 1, false),
  ('c1000000-0000-0000-0000-000000000006', 'e0000000-0000-0000-0000-000000000001', 'old', 6, now(), 1, false),
  ('c1000000-0000-0000-0000-000000000007', 'e0000000-0000-0000-0000-000000000001', 'aged', 7, now(), 1, false),
  ('c2000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000002', 'work', 1, NULL, 1, false),
  ('c2000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000002', 'work', 2, NULL, 1, false),
  ('c3000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000003', 'personal', 1, NULL, 1, false),
  ('c4000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000004', 'theirs', 1, NULL, 1, false);
INSERT INTO item_access (category_id, account_id, level) VALUES ('c1000000-0000-0000-0000-000000000004', 'a0000000-0000-0000-0000-000000000001', 'read');
INSERT INTO projects (id, workspace_id, category_id, name, status, restricted, created_by) VALUES
  ('b0000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'same', 'active', false, 'a0000000-0000-0000-0000-000000000002'),
  ('b0000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'same', 'paused', false, 'a0000000-0000-0000-0000-000000000002'),
  ('b0000000-0000-0000-0000-000000000003', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'finished', 'completed', false, 'a0000000-0000-0000-0000-000000000002'),
  ('b0000000-0000-0000-0000-000000000004', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'closed off', 'active', true, 'a0000000-0000-0000-0000-000000000002'),
  ('b0000000-0000-0000-0000-000000000005', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000002', 'elsewhere', 'active', false, 'a0000000-0000-0000-0000-000000000002');
INSERT INTO routines (id, workspace_id, category_id, name, private, archived_at, created_by) VALUES
  ('d0000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'daily', false, NULL, 'a0000000-0000-0000-0000-000000000002'),
  ('d0000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'gone', false, now(), 'a0000000-0000-0000-0000-000000000002'),
  ('d0000000-0000-0000-0000-000000000003', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'private routine', true, NULL, 'a0000000-0000-0000-0000-000000000002');
INSERT INTO goals (id, workspace_id, category_id, title, status, private, created_by) VALUES
  ('90000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'grow', 'active', false, 'a0000000-0000-0000-0000-000000000002'),
  ('90000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000001', 'reached', 'achieved', false, 'a0000000-0000-0000-0000-000000000002');
INSERT INTO tasks (id, workspace_id, project_id, category_id, title, status_meaning, private, created_by) VALUES
  ('f0000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', NULL, 'c1000000-0000-0000-0000-000000000001', 'same', 'not_started', false, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', NULL, 'c1000000-0000-0000-0000-000000000001', 'same', 'started', false, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000003', 'e0000000-0000-0000-0000-000000000001', NULL, 'c1000000-0000-0000-0000-000000000001', 'done one', 'done', false, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000004', 'e0000000-0000-0000-0000-000000000001', NULL, 'c1000000-0000-0000-0000-000000000001', 'secret', 'not_started', true, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000005', 'e0000000-0000-0000-0000-000000000001', 'b0000000-0000-0000-0000-000000000001', 'c1000000-0000-0000-0000-000000000002', 'same', 'not_started', false, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000006', 'e0000000-0000-0000-0000-000000000001', 'b0000000-0000-0000-0000-000000000001', NULL, 'private in project', 'not_started', true, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000007', 'e0000000-0000-0000-0000-000000000001', 'b0000000-0000-0000-0000-000000000004', NULL, 'behind the wall', 'not_started', false, 'a0000000-0000-0000-0000-000000000002'),
  ('f0000000-0000-0000-0000-000000000008', 'e0000000-0000-0000-0000-000000000001', 'b0000000-0000-0000-0000-000000000003', NULL, 'in finished', 'started', false, 'a0000000-0000-0000-0000-000000000002');
)";

// Tests on the fixture above. GoogleTest builds a new object for each TEST_F, so db is constructed
// and the rows are inserted again before each body runs.
class CategoryPages : public ::testing::Test {
 protected:
  void SetUp() override { db.run(fixture); }

  // Walks the statement page by page; the cursor of the next page comes from the last row.
  std::vector<std::string> walk(const std::string& sql, const Params& before, size_t cursorSize, int size,
                                const std::function<Params(const std::vector<std::string>&)>& cursorOf,
                                size_t idColumn) {
    // Collects one column, the id, rather than names: names repeat in the fixture, so a walk that
    // swapped two rows of one name would go unnoticed if names were compared.
    std::vector<std::string> out;
    // Each cursor value starts out as NULL, which asks for the first page. cursorSize must equal
    // the number of cursor parameters of the statement, six for categories and three for items, or
    // the page size lands on the wrong parameter.
    Params cursor(cursorSize);
    // The cap ends the walk when a cursor does not advance. The repeated ids collected by then
    // make the comparison in the test fail instead of leaving it to hang.
    for (int pages = 0; pages < 100; ++pages) {
      Params params = before;
      // The order of appending fixes the parameter numbers. For categories, before fills $1 to $3,
      // the cursor $4 to $9 and the size $10; for items they are $1 and $2, $3 to $5, and $6.
      params.insert(params.end(), cursor.begin(), cursor.end());
      params.push_back(std::to_string(size));
      Rows rows = db.rows(sql, params);
      for (const auto& r : rows) out.push_back(r[idColumn]);
      // A short page is the last one. When the size divides the total, one more empty page is
      // read: eight rows by two give four full pages and a fifth with none. The break also keeps
      // rows.back() off an empty result, which holds as long as size is at least 1.
      if (static_cast<int>(rows.size()) < size) break;
      cursor = cursorOf(rows.back());
    }
    return out;
  }

  TestDatabase db;
};

// Reorders a result row into the sort key: workspace name, workspace id, archived, place, name,
// id. An archived row has no place, and a NULL inside a row comparison can leave the result
// unknown, so it is sent as 0. The row of "aged" becomes alpha, e0...01, t, 0, aged, c1...07.
Params categoryCursor(const std::vector<std::string>& r) {
  // id, name, place, archived, revision, workspace, workspace name, private
  return {r[6], r[5], r[3], r[2] == "<null>" ? "0" : r[2], r[1], r[0]};
}

// The key is the number of the kind, the name and the id, while the row holds the id before the
// name. The id must be part of it: three tasks are named "same", and a cursor of 4 and "same"
// alone could not tell which of them ended the page.
Params itemCursor(const std::vector<std::string>& r) { return {r[0], r[3], r[2]}; }

TEST_F(CategoryPages, CategoriesInTheirOrder) {
  // Six NULLs ask for the first page, and a size of 100 is well above the eight rows expected, so
  // this is the full order in one read. The empty workspace takes in both workspaces named alpha.
  Rows all = db.rows(listCategoriesPage, {me, "", "true", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt, "100"});
  std::vector<std::string> seen;
  // Id, name, place and archived. The category "listed" is stored at position 4 but shows place 3,
  // since the private "hidden" at position 3 is not counted for this reader. The personal
  // workspace's category and the one of beta do not appear at all.
  for (const auto& r : all) seen.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
  // By workspace name, then workspace id; live by place before archived ones (place 0) by name, id.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "c1000000-0000-0000-0000-000000000001 work 1 f",
                      "c1000000-0000-0000-0000-000000000002 home 2 f",
                      "c1000000-0000-0000-0000-000000000004 listed 3 f",
                      "c1000000-0000-0000-0000-000000000007 aged <null> t",
                      "c1000000-0000-0000-0000-000000000005 old <null> t",
                      "c1000000-0000-0000-0000-000000000006 old <null> t",
                      "c2000000-0000-0000-0000-000000000001 work 1 f",
                      "c2000000-0000-0000-0000-000000000002 work 2 f",
                  }));
  // One workspace without archived ones: "work", "home" and "listed" remain. Of its seven
  // categories three are archived and "hidden" is private.
  Rows live = db.rows(listCategoriesPage, {me, "e0000000-0000-0000-0000-000000000001", "false", std::nullopt,
                                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "100"});
  EXPECT_EQ(live.size(), 3u);
}

TEST_F(CategoryPages, EveryCategoryPageWalkGivesTheUnpagedOrder) {
  for (const char* archived : {"true", "false"}) {
    Params before{me, "", archived};
    // The reference order comes from the same walk at a size that fits everything on one page, so
    // the cursor is never used for it. CategoriesInTheirOrder checks that order against
    // written-out rows.
    std::vector<std::string> all = walk(listCategoriesPage, before, 6, 100, categoryCursor, 0);
    // Without this, two empty walks would compare equal and the loop below would prove nothing.
    ASSERT_FALSE(all.empty());
    // Size 1 makes each row a cursor in turn, including the two archived categories named "old",
    // which differ in id alone. Sizes 8 and 5 are the exact totals with and without archived ones,
    // so those walks must end on an empty page.
    for (int size : {1, 2, 3, 5, 8})
      EXPECT_EQ(walk(listCategoriesPage, before, 6, size, categoryCursor, 0), all) << archived << " by " << size;
  }
}

TEST_F(CategoryPages, ItemsInTheirOrderAndEachReadable) {
  // Three NULLs ask for the first page. The nine rows leave out the completed project, the
  // achieved goal, the done task, the archived routine, and the private routine and task that "me"
  // is not let into.
  Rows all = db.rows(listCategoryItemsPage, {me, filed, std::nullopt, std::nullopt, std::nullopt, "100"});
  std::vector<std::string> seen;
  // The kind's number, the kind, the name, whether the row is filed itself ("item") or comes
  // through its project ("project"), and that project's name. The last is empty for an item, hence
  // the trailing space in the expected text.
  for (const auto& r : all) seen.push_back(r[0] + " " + r[1] + " " + r[3] + " " + r[4] + " " + r[6]);
  // Projects, routines, goals, tasks, each by name then id. A task of a filed project comes from it,
  // whatever the project's state and the task's own category; the rules read a private task of an
  // open project through the project; nothing of the restricted project shows.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1 project same item ",
                      "1 project same item ",
                      "2 routine daily item ",
                      "3 goal grow item ",
                      "4 task in finished project finished",
                      "4 task private in project project same",
                      "4 task same item ",
                      "4 task same item ",
                      "4 task same project same",
                  }));
  // For each kind the page can return, its table under the alias x and the read scope for that
  // alias. Both must use the same alias, as they are joined into one query below.
  const std::map<std::string, std::pair<std::string, scope>> kinds = {
      {"project", {"projects x", projectScope("x")}},
      {"routine", {"routines x", routineScope("x")}},
      {"goal", {"goals x", goalScope("x")}},
      {"task", {"tasks x", taskScope("x")}},
  };
  // Asks the read rules about each listed row on its own, apart from the page statement. A row the
  // page shows but the rules refuse counts 0 and fails with its id. A kind missing from the map
  // makes at() throw.
  for (const auto& r : all) {
    const auto& [from, s] = kinds.at(r[1]);
    EXPECT_EQ(db.value("SELECT count(*) FROM " + from + " WHERE x.id=$2::uuid AND " + visibleTo("$1", s), {me, r[2]}),
              "1")
        << r[2];
  }
  // The category itself is the caller's to test: archived, it still lists its work, and counts none.
  db.run("UPDATE workspace_categories SET archived_at=now() WHERE id='c1000000-0000-0000-0000-000000000001'");
  // The page still gives its nine rows, since it does not test the category's own state. Whoever
  // calls it must check first that the reader may see the category.
  EXPECT_EQ(db.rows(listCategoryItemsPage, {me, filed, std::nullopt, std::nullopt, std::nullopt, "100"}).size(), 9u);
  // The count statement does test the category, so an archived one yields no row rather than a row
  // of zeros. The braces make a one-element PostgreSQL array of the id.
  EXPECT_EQ(db.rows(countCategoryItems, {me, "{" + filed + "}"}).size(), 0u);
}

TEST_F(CategoryPages, EveryItemPageWalkGivesTheUnpagedOrder) {
  Params before{me, filed};
  // Column 2 is the item's id, which itemCursor places last in the key. The reference is again a
  // single page of 100.
  std::vector<std::string> all = walk(listCategoryItemsPage, before, 3, 100, itemCursor, 2);
  ASSERT_EQ(all.size(), 9u);
  // Size 1 puts a page break between the two projects named "same", where the id alone decides
  // what comes next. Size 3 divides the nine rows, so that walk ends on an empty fourth page.
  for (int size : {1, 2, 3, 6}) EXPECT_EQ(walk(listCategoryItemsPage, before, 3, size, itemCursor, 2), all) << size;
}

TEST_F(CategoryPages, CountsMatchTheItemsPage) {
  // Four categories are asked for: the filed one, the private one without "me" on its list, an
  // archived one, and one of a workspace "me" does not belong to. Only the first may answer.
  Rows counts = db.rows(countCategoryItems, {me, "{c1000000-0000-0000-0000-000000000001,c1000000-0000-0000-0000-000000000003,"
                                                 "c1000000-0000-0000-0000-000000000005,c4000000-0000-0000-0000-000000000001}"});
  ASSERT_EQ(counts.size(), 1u);
  // Of the item page's rows: two projects, one routine, one goal, five tasks. Private, archived and
  // other workspaces' categories give no row.
  EXPECT_EQ(counts[0], (std::vector<std::string>{filed, "2", "1", "1", "5"}));
}

// The single-category reads, the shown categories and the positions, on the category and note
// fixture: the member reads the open categories, not the private one that lists nobody; the
// archived ones have no place.
TEST(CategoryReads, OneCategoryTheShownOnesAndThePositions) {
  TestDatabase db;
  // This test stands apart from CategoryPages and takes its rows from a file, so the ids below
  // must match those in that file.
  db.runFile("category_note_fixture.sql");
  const std::string owner = "a3000000-0000-0000-0000-000000000001", member = "a3000000-0000-0000-0000-000000000002",
                    stranger = "a3000000-0000-0000-0000-0000000000ff", team = "e3000000-0000-0000-0000-000000000001",
                    open = "c3000000-0000-0000-0000-000000000001", closed = "c3000000-0000-0000-0000-000000000002",
                    openToo = "c3000000-0000-0000-0000-000000000003";
  // The flag beside the workspace tells whether the caller reads the category. A member gets the
  // workspace with "f" for the closed one, while a stranger gets no row, so the two refusals stay
  // distinct.
  EXPECT_EQ(db.rows(readCategoryWorkspace, {member, open}), (Rows{{team, "t"}}));
  EXPECT_EQ(db.rows(readCategoryWorkspace, {member, closed}), (Rows{{team, "f"}}));
  EXPECT_EQ(db.rows(readCategoryWorkspace, {stranger, open}), Rows{});
  // The first eight columns are those of readCategoryRow, checked further down; the lock statement
  // adds a ninth.
  EXPECT_EQ(db.rows(shareLockCategory, {member, open}), (Rows{{open, "open", "1", "f", "<null>", team, "team", "f", "t"}}));
  // PostgreSQL keeps a granted row lock in the row itself, not in pg_locks, so the test looks for
  // the table lock that a locking select takes with it. That lock lasts until the transaction
  // ends, and plain reads take a weaker mode that does not match. This must therefore follow the
  // locking read.
  EXPECT_EQ(db.value("SELECT count(*)::text FROM pg_locks WHERE locktype='tuple' OR (locktype='relation' AND "
                     "relation='workspace_categories'::regclass AND mode='RowShareLock')"),
            "1");
  EXPECT_EQ(db.rows(readCategoryRow, {member, open}), (Rows{{open, "open", "1", "f", "<null>", team, "team", "f"}}));
  EXPECT_EQ(db.rows(readCategoryRow, {member, closed}), Rows{});
  EXPECT_EQ(db.rows(hasVisibleCategories, {member}), (Rows{{"t"}}));
  EXPECT_EQ(db.rows(hasVisibleCategories, {stranger}), (Rows{{"f"}}));
  // The member's list keeps the gap left by the closed category, 1 and 3, where the owner sees 1,
  // 2 and 3. The positions are not renumbered for the reader.
  EXPECT_EQ(db.column(listCategoryPositions, {member, team}), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(db.column(listCategoryPositions, {owner, team}), (std::vector<std::string>{"1", "2", "3"}));
  // The sub-select also runs as a statement of its own with the account as $1. Its rows are
  // compared as a set, so their order does not matter.
  EXPECT_EQ(db.columnSet(readableCategoryIds, {member}), (std::set<std::string>{open, openToo}));
  EXPECT_EQ(db.columnSet(readableCategoryIds, {owner}), (std::set<std::string>{open, closed, openToo}));
  // The filed task, a task in the project without a category, the routine's step, the private task
  // the member neither reads nor created, the routine.
  auto shown = [&](const Params& p) {
    // Compared as a set, since the test makes no claim on the order of the rows. Each row starts
    // with the place of its pair in the two arrays, counted from 1, which is how a caller matches
    // answers to questions.
    Rows r = db.rows(listShownCategories, p);
    return std::set<std::vector<std::string>>(r.begin(), r.end());
  };
  // Five pairs go in and three rows come back. Pairs 2 and 4, the task without a category and the
  // task the member cannot read, give no row. Pair 3, the step, shows its routine's category and
  // is marked "routine" instead of "item".
  EXPECT_EQ(shown(
                    {member, "{task,task,routine_step,task,routine}",
                     "{f3000000-0000-0000-0000-000000000001,f3000000-0000-0000-0000-000000000002,"
                     "d3000000-0000-0000-0000-000000000011,f3000000-0000-0000-0000-000000000003,"
                     "d3000000-0000-0000-0000-000000000001}"}),
            (std::set<std::vector<std::string>>{
                {"5", open, "open", "item", "f"}, {"1", open, "open", "item", "f"}, {"3", open, "open", "routine", "f"}}));
  // Makes every task open by its status, so a task left out of the count below is left out for
  // another reason than being done.
  db.run("UPDATE tasks SET status_meaning='started'");
  EXPECT_EQ(db.value(countOpenProjectTasks, {member, "{b3000000-0000-0000-0000-000000000001}"}), "1");
}

}  // namespace
}  // namespace velkin::store
