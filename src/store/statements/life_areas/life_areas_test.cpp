// Life area statements on rows: keyset paging of an area's work, filing only into the actor's own
// live area with each id once, and unfiling only the actor's filings.
#include "store/statements/life_areas/life_areas.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Rows = std::vector<std::vector<std::string>>;

// These ids must match the rows of life_area_fixture.sql. Of the areas, home is the filer's live
// one, old the filer's archived one, and theirs belongs to otherFiler.
const std::string filer = "a8000000-0000-0000-0000-000000000001", otherFiler = "a8000000-0000-0000-0000-000000000002";
const std::string home = "c8000000-0000-0000-0000-000000000001", old = "c8000000-0000-0000-0000-000000000002",
                  theirs = "c8000000-0000-0000-0000-000000000003";
const std::string task1 = "f8000000-0000-0000-0001-000000000001", task2 = "f8000000-0000-0000-0001-000000000002";

// Loads the fixture before each test and wraps the statements that need their parameters put in
// order. The helpers return counts and lists as text, so the tests compare plain strings.
class LifeAreaRows : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("life_area_fixture.sql"); }
  // One page after the cursor row (none: the first page).
  Rows page(const std::optional<std::vector<std::string>>& after, int size) {
    // The parameters are positional: $1 and $2 here, four cursor values as $3 to $6, and the page
    // size last as $7.
    std::vector<std::optional<std::string>> p = {filer, home};
    if (after) {
      const auto& r = *after;
      // Indexes into the page's select list, where 1 is the id, 2 the name, 4 the workspace name
      // and 7 the rank. A change to that list has to be followed here and in the test's key.
      p.insert(p.end(), {r[7], r[4], r[2], r[1]});  // rank, workspace name, name, id
    } else {
      // All four places must be filled even without a cursor, or the size would land in $3. The
      // NULL rank is what switches the comparison off.
      p.insert(p.end(), 4, std::nullopt);
    }
    p.push_back(std::to_string(size));
    return db.rows(listLifeAreaWorkPage, p);
  }
  std::string file(const std::string& actor, const std::string& area, const std::string& ids) {
    // RETURNING yields a row for each filing inserted or moved, and none for one left as it was,
    // so the count tells how many filings changed.
    return db.value("WITH f AS (" + fileLifeAreaItems.at("task") + " RETURNING 1) SELECT count(*)::text FROM f",
                    {actor, area, "task", ids, "2026-02-01"});
  }
  std::string filings(const std::string& account) {
    // string_agg over no rows is NULL, and COALESCE makes that the empty string the cases expect.
    // Ordering by task_id keeps the text stable.
    return db.value(
        "SELECT COALESCE(string_agg(task_id::text||'@'||life_area_id::text, ' ' ORDER BY task_id), '') FROM "
        "life_area_filings WHERE account_id=$1 AND task_id IS NOT NULL",
        {account});
  }
  TestDatabase db;
};

// Reads the whole list as one large page, checks its order, then walks it again in small pages and
// expects the same rows. The 32 rows are two workspaces of 3 + 2 + 2 + 9 = 16 items.
TEST_F(LifeAreaRows, PagesOfAnAreasWorkJoinIntoTheWholeListInItsOrder) {
  Rows all = page(std::nullopt, 1000);
  // Per workspace named same: 3 projects, 2 routines, 2 goals, 9 tasks; nothing done, archived or paused.
  ASSERT_EQ(all.size(), 32u);
  auto key = [](const std::vector<std::string>& r) { return std::make_tuple(std::stoi(r[7]), r[4], r[2], r[1]); };
  // The fixture has to contain neighbours that agree in rank, workspace name and item name but lie
  // in different workspaces. Only the id separates them, so without such a pair the paging below
  // would not prove that the cursor needs it.
  bool tieAcrossWorkspaces = false;
  for (size_t i = 1; i < all.size(); ++i) {
    // Strictly less, so a repeated row fails as well as a wrong order. C++ compares the names byte
    // by byte, so fixture names must sort the same way in the database.
    EXPECT_LT(key(all[i - 1]), key(all[i])) << i;
    auto [rank, workspace, name, id] = key(all[i]);
    auto [rank0, workspace0, name0, id0] = key(all[i - 1]);
    if (rank == rank0 && workspace == workspace0 && name == name0 && all[i][3] != all[i - 1][3]) tieAcrossWorkspaces = true;
  }
  EXPECT_TRUE(tieAcrossWorkspaces);
  EXPECT_EQ(all.front()[0], "project");
  EXPECT_EQ(all.back()[0], "task");
  // No item here has a nearer filing, so each one takes its area from its workspace.
  for (const auto& r : all) EXPECT_EQ(r[6], "workspace");
  // Both ways of ending are covered. With size 5 there are six full pages and a last one of 2
  // rows; with size 4 the eighth page is full, so a ninth, empty page ends the walk.
  for (int size = 1; size <= 7; ++size) {
    Rows joined;
    std::optional<std::vector<std::string>> cursor;
    for (;;) {
      Rows p = page(cursor, size);
      ASSERT_LE(p.size(), static_cast<size_t>(size));
      joined.insert(joined.end(), p.begin(), p.end());
      if (p.size() < static_cast<size_t>(size)) break;
      // Reached only after a full page, so there is a last row to take.
      cursor = p.back();
    }
    EXPECT_EQ(joined, all) << "page size " << size;
  }
}

TEST_F(LifeAreaRows, FilingTakesEachIdOnceAndOnlyTheActorsOwnLiveArea) {
  struct Case {
    const char* name;
    std::string actor, area, filed, filings;
  };
  // Each case passes three ids with task1 twice, so a successful filing changes 2 rows. In the
  // other three the area is archived or not the actor's, and nothing may be written.
  const std::vector<Case> cases = {
      {"own live area, an id repeated", filer, home, "2",
       task1 + "@" + home + " " + task2 + "@" + home},
      {"own archived area", filer, old, "0", ""},
      {"another account's area", filer, theirs, "0", ""},
      {"another account filing into the filer's area", otherFiler, home, "0", ""},
  };
  for (const Case& c : cases) {
    // Undoes each case, so the next one starts with no task filings and can't pass or fail on rows
    // left by the one before.
    db.run("SAVEPOINT c");
    EXPECT_EQ(file(c.actor, c.area, "{" + task1 + "," + task1 + "," + task2 + "}"), c.filed) << c.name;
    EXPECT_EQ(filings(c.actor), c.filings) << c.name;
    db.run("ROLLBACK TO SAVEPOINT c");
  }
  EXPECT_EQ(db.value("SELECT count(*)::text FROM life_area_filings WHERE task_id IS NOT NULL"), "0");
}

// Files one task three times. The first filing inserts, the second names the same area and must
// change 0 rows, leaving the date at 2026-02-01, and the third names another area and must update
// both area and date.
TEST_F(LifeAreaRows, FilingAgainKeepsTheInstantAndMovingSetsIt) {
  const std::string second = "c8000000-0000-0000-0000-000000000004";
  db.run("INSERT INTO life_areas (id, account_id, name) VALUES ('" + second + "', '" + filer + "', 'second')");
  auto filedAt = [&] {
    // Selects by task alone, so it relies on the move changing the existing row instead of adding
    // a second.
    return db.value("SELECT life_area_id::text||' '||filed_at::date::text FROM life_area_filings WHERE task_id=$1",
                    {task1});
  };
  auto fileAt = [&](const std::string& area, const std::string& at) {
    return db.value("WITH f AS (" + fileLifeAreaItems.at("task") + " RETURNING 1) SELECT count(*)::text FROM f",
                    {filer, area, "task", "{" + task1 + "}", at});
  };
  EXPECT_EQ(fileAt(home, "2026-02-01"), "1");
  EXPECT_EQ(fileAt(home, "2026-02-02"), "0");
  EXPECT_EQ(filedAt(), home + " 2026-02-01");
  EXPECT_EQ(fileAt(second, "2026-02-03"), "1");
  EXPECT_EQ(filedAt(), second + " 2026-02-03");
}

TEST_F(LifeAreaRows, UnfilingRemovesOnlyTheActorsFilings) {
  const std::string workspace = "e8000000-0000-0000-0000-000000000001";
  // Puts a second account's filing on the workspace that the fixture already files for the filer.
  // A delete that forgot the account would take both, and the last check would find nothing.
  db.run("INSERT INTO life_area_filings (account_id, life_area_id, kind, workspace_id, filed_at) VALUES ('" + otherFiler +
         "', '" + theirs + "', 'workspace', '" + workspace + "', now())");
  EXPECT_EQ(db.column(listFiledLifeAreaItems.at("workspace"), {filer, "{" + workspace + "}"}),
            std::vector<std::string>{workspace});
  db.rows(unfileLifeAreaItems.at("workspace"), {filer, "{" + workspace + "}"});
  EXPECT_EQ(db.column(listFiledLifeAreaItems.at("workspace"), {filer, "{" + workspace + "}"}), std::vector<std::string>{});
  EXPECT_EQ(db.column(listFiledLifeAreaItems.at("workspace"), {otherFiler, "{" + workspace + "}"}),
            std::vector<std::string>{workspace});
}

// The third column is the parent project, empty for a workspace and also for task1, which has
// none. The locking variant must return the same columns as the plain read.
TEST_F(LifeAreaRows, ItemReadsGiveTheWorkspaceAsItsOwnAndEmptyProjects) {
  const std::string workspace = "e8000000-0000-0000-0000-000000000001";
  EXPECT_EQ(db.rows(lifeAreaItemReads.at("workspace"), {filer, "{" + workspace + "}"}),
            (Rows{{workspace, "same", "", workspace, "same"}}));
  EXPECT_EQ(db.rows(lifeAreaItemLocks.at("task"), {filer, "{" + task1 + "}"}),
            (Rows{{task1, "t1", "", workspace, "same"}}));
  // An account outside the workspace may file none of its work.
  EXPECT_EQ(db.rows(lifeAreaItemReads.at("task"), {"a8000000-0000-0000-0000-0000000000ff", "{" + task1 + "}"}), Rows{});
}

// Every kind of the filing maps, run as they stand: the item read (and locked) for filing, filed
// into the filer's second live area, listed as filed, unfiled.
TEST_F(LifeAreaRows, EveryKindFiledListedAndUnfiled) {
  const std::string second = "c8000000-0000-0000-0000-000000000004";
  db.run("INSERT INTO life_areas (id, account_id, name) VALUES ('" + second + "', '" + filer + "', 'second')");
  const std::string same = "e8000000-0000-0000-0000-000000000001";
  // The read field is the row expected from both the plain and the locking read.
  struct Case {
    std::string kind, id;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"workspace", same, {same, "same", "", same, "same"}},
      {"project", "b8000000-0000-0000-0001-000000000001", {"b8000000-0000-0000-0001-000000000001", "p1", "", same, "same"}},
      {"routine", "d8000000-0000-0000-0001-000000000001", {"d8000000-0000-0000-0001-000000000001", "r", "", same, "same"}},
      {"goal", "98000000-0000-0000-0001-000000000001", {"98000000-0000-0000-0001-000000000001", "g1", "", same, "same"}},
      {"task", task1, {task1, "t1", "", same, "same"}},
  };
  // Checks the map's keys first, so a kind added to the statements but not to the cases below
  // fails here.
  std::set<std::string> kinds;
  for (const auto& [kind, text] : fileLifeAreaItems) kinds.insert(kind);
  EXPECT_EQ(kinds, (std::set<std::string>{"workspace", "project", "routine", "goal", "task"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string ids = "{" + c.id + "}";
    EXPECT_EQ(db.rows(lifeAreaItemReads.at(c.kind), {filer, ids}), Rows{c.read});
    EXPECT_EQ(db.rows(lifeAreaItemLocks.at(c.kind), {filer, ids}), Rows{c.read});
    EXPECT_EQ(db.rows(lifeAreaItemReads.at(c.kind), {"a8000000-0000-0000-0000-0000000000ff", ids}), Rows{});
    // The fixture already files this workspace in home, so for that kind the statement takes the
    // conflict branch and moves the filing to the second area.
    db.rows(fileLifeAreaItems.at(c.kind), {filer, second, c.kind, ids, "2026-02-01T00:00:00Z"});
    EXPECT_EQ(db.column(listFiledLifeAreaItems.at(c.kind), {filer, ids}), std::vector<std::string>{c.id});
    // Builds the column name from the kind, as in task_id, and checks that the filing landed in
    // the column for that kind and in the second area.
    EXPECT_EQ(db.value("SELECT life_area_id::text FROM life_area_filings WHERE account_id=$1 AND " + c.kind +
                           "_id=$2::uuid",
                       {filer, c.id}),
              second);
    db.rows(unfileLifeAreaItems.at(c.kind), {filer, ids});
    EXPECT_EQ(db.column(listFiledLifeAreaItems.at(c.kind), {filer, ids}), std::vector<std::string>{});
  }
}

// The areas that bear on items, the work each area holds, the work another area takes by a more
// specific filing, and the shared lock on a workspace's queue members.
TEST_F(LifeAreaRows, AreasOfItemsCountsAndTheQueueLock) {
  const std::string same = "e8000000-0000-0000-0000-000000000001", apart = "e8000000-0000-0000-0000-000000000003";
  const std::string second = "c8000000-0000-0000-0000-000000000004";
  // The counts run task, project, routine, goal: 18 + 6 + 4 + 4 = 32, the same total as the paging
  // test.
  EXPECT_EQ(db.rows(countLifeAreaWork, {filer}), (Rows{{home, "18", "6", "4", "4"}}));
  EXPECT_EQ(db.rows(countWorkFiledElsewhere, {filer, "{" + same + "}", "{}", home}), Rows{});
  // Gives task1 its own filing in the second area, nearer than the workspace's in home. One task
  // should therefore move from home's 18 to the second area, leaving 17 and 1.
  db.run("INSERT INTO life_areas (id, account_id, name) VALUES ('" + second + "', '" + filer + "', 'second');"
         "INSERT INTO life_area_filings (account_id, life_area_id, kind, task_id, filed_at) VALUES ('" + filer + "', '" +
         second + "', 'task', '" + task1 + "', now())");
  EXPECT_EQ(db.rows(countLifeAreaWork, {filer}), (Rows{{home, "17", "6", "4", "4"}, {second, "1", "0", "0", "0"}}));
  // Only task1 counts as filed elsewhere; the workspace apart has no such work and so gives no
  // row.
  EXPECT_EQ(db.rows(countWorkFiledElsewhere, {filer, "{" + same + "," + apart + "}", "{}", home}),
            (Rows{{"workspace", same, "1"}}));
  // After the position come four values for each of own and parent area and three for... the own
  // area has no readable flag, so it has three. The first row shows both of task1's areas at once,
  // since this statement reports all levels and leaves the choice to the caller. The workspace
  // item has no own area, because its filing is reported in the workspace columns, and here it has
  // none.
  EXPECT_EQ(db.rows(readItemLifeAreas, {filer, "{task,workspace}", "{" + task1 + "," + apart + "}", "{NULL,NULL}",
                                        "{" + same + "," + apart + "}"}),
            (Rows{{"1", second, "second", "t", "<null>", "<null>", "t", "f", home, "home", "t", "t"},
                  {"2", "<null>", "<null>", "t", "<null>", "<null>", "t", "f", "<null>", "<null>", "t", "f"}}));
  // The other account sees none of the filer's filings. It still gets a row because it has a live
  // area of its own.
  EXPECT_EQ(db.rows(readItemLifeAreas, {otherFiler, "{task}", "{" + task1 + "}", "{NULL}", "{" + same + "}"}),
            (Rows{{"1", "<null>", "<null>", "t", "<null>", "<null>", "t", "f", "<null>", "<null>", "t", "f"}}));
  EXPECT_EQ(db.rows(lockLiveQueueMembersShared, {filer, same}), (Rows{{"1"}}));
  // Counts only this connection's locks, so sessions running alongside can't disturb the result.
  EXPECT_EQ(db.value("SELECT count(*)::text FROM pg_locks WHERE locktype='advisory' AND mode='ShareLock' AND pid=pg_backend_pid()"),
            "1");
  // Not an active member of that workspace, so no row comes back and no lock is taken.
  EXPECT_EQ(db.rows(lockLiveQueueMembersShared, {otherFiler, apart}), Rows{});
}

}  // namespace
}  // namespace velkin::store
