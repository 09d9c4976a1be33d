// The task orders: their markers filled in, and keyset paging as a property. Walking every page of
// an order over rows with tied keys and no due dates gives the unpaged order exactly.
#include "store/statements/tasks/task_sorts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/registry/registry.h"
#include "store/statements/tasks/task_columns.h"
#include "store/statements/tasks/task_rules.h"

namespace velkin::store {
namespace {

using testing::Params;
using testing::TestDatabase;

const std::string me = "a0000000-0000-0000-0000-000000000001";

// joinSQL and keys are std::function members, which have no equality between two functions, so
// only the texts and kinds are compared. The size of 5 counts the empty name as an entry of its
// own.
TEST(TaskSorts, TheEmptyNameIsCreatedAndUnknownNamesFindNothing) {
  const taskSort& empty = taskSorts.at("");
  const taskSort& created = taskSorts.at("created");
  EXPECT_EQ(empty.order, created.order);
  EXPECT_EQ(empty.after, created.after);
  EXPECT_EQ(empty.carried, created.carried);
  EXPECT_EQ(empty.kinds, created.kinds);
  EXPECT_EQ(taskSorts.size(), 5u);
  EXPECT_EQ(taskSorts.find("oldest"), taskSorts.end());
  EXPECT_EQ(taskSorts.at("due").kinds, (std::vector<cursorKey>{cursorDate, cursorInstant}));
}

// In the orders {t} is the table's name and takes no dot; each cursor marker is a parameter.
TEST(TaskSorts, MarkersBecomeTheTableAndParameters) {
  struct Case {
    const char* sort;
    int first;
    const char* order;
    const char* after;
  };
  // The starting numbers differ (2, 5, 4, 2) so that a fixed first parameter would fail. "due" is
  // the case with two key values, which puts its id at $6 when it starts from 4.
  const Case cases[] = {
      {"created", 2, "tasks.created_at,tasks.id", "(tasks.created_at,tasks.id)>($2::timestamptz,$3::uuid)"},
      {"newest", 5, "tasks.created_at DESC,tasks.id DESC", "(tasks.created_at,tasks.id)<($5::timestamptz,$6::uuid)"},
      {"due", 4, "COALESCE(tasks.due_date,'infinity'::date),tasks.created_at,tasks.id",
       "(COALESCE(tasks.due_date,'infinity'::date),tasks.created_at,tasks.id)>(COALESCE(NULLIF($4::text,'')::date,"
       "'infinity'::date),$5::timestamptz,$6::uuid)"},
      {"last_activity", 2, "la.at DESC,tasks.id DESC", "(la.at,tasks.id)<($2::timestamptz,$3::uuid)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sortOrder(taskSorts.at(c.sort), "tasks"), c.order);
    EXPECT_EQ(sortAfter(taskSorts.at(c.sort), "tasks", c.first), c.after);
  }
  // Any brace left in a whole page means a marker nobody filled, in the join or the select list as
  // well as in the order. An array literal with braces in the read rule would fail here too.
  for (const auto& [name, s] : taskSorts)
    for (bool flag : {false, true}) EXPECT_EQ(taskSortPage(s, flag, "tasks.id").find('{'), std::string::npos) << name;
}

// In the column template {t} is the table's reference with its dot.
TEST(TaskSorts, TheColumnTemplateTakesTheReferenceWithItsDot) {
  EXPECT_NE(taskColumnsTemplate.find("{t}id::text,{t}title,{t}note,"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(taskColumnsUnaliased.rfind("tasks.id::text,tasks.title,tasks.note,", 0), 0u);
  EXPECT_EQ(taskColumns.rfind("t.id::text,t.title,t.note,", 0), 0u);
  for (const std::string* text : {&taskColumnsUnaliased, &taskColumns}) {
    EXPECT_EQ(text->find("{t}"), std::string::npos);
    // Two dots in a row would show that the reference's own dot met another one written in the
    // template.
    EXPECT_EQ(text->find(".."), std::string::npos);
  }
  // Only a prefix is compared, so taskColumns may carry more columns after the ones taskColumnsOn
  // gives.
  EXPECT_EQ(taskColumnsOn("t."), taskColumns.substr(0, taskColumnsOn("t.").size()));
}

// Runs the page statements on a small set of tied rows. unpaged gives the expected order, walked
// collects the same ids page by page, and rowOf and instant turn a result row back into the
// TaskRow that an order's keys function reads.
class TaskPaging : public ::testing::Test {
 protected:
  void SetUp() override {
    // With UTC the timestamps come back ending in "+00", the one offset instant() rewrites, and
    // the literals below without a zone are read as UTC.
    db.run("SET TimeZone='UTC'");
    // Ties are deliberate: t1 to t3 share a creation instant, as do t4 to t6 and t7 with t8, and
    // t1, t5 and t9 share a last change. t9 is the oldest, so creation order differs from id
    // order. The .123456 fraction shows up a cursor that loses microseconds. The eleventh task
    // sits in a workspace where the account has no membership, so no order may return it.
    db.run(R"(INSERT INTO accounts (id, display_name) VALUES ('a0000000-0000-0000-0000-000000000001', 'me');
      INSERT INTO workspaces (id, kind, name, created_by) VALUES
        ('e0000000-0000-0000-0000-000000000001', 'shared', 'team', 'a0000000-0000-0000-0000-000000000001'),
        ('e0000000-0000-0000-0000-000000000002', 'shared', 'elsewhere', 'a0000000-0000-0000-0000-000000000002');
      INSERT INTO memberships (id, workspace_id, account_id, role) VALUES
        (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 'a0000000-0000-0000-0000-000000000001', 'owner');
      INSERT INTO tasks (id, workspace_id, title, status_meaning, due_date, created_at, created_by) VALUES
        ('f0000000-0000-0000-0000-000000000001', 'e0000000-0000-0000-0000-000000000001', 't1', 'not_started', NULL, '2026-01-01 10:00:00', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000002', 'e0000000-0000-0000-0000-000000000001', 't2', 'not_started', '2026-02-01', '2026-01-01 10:00:00', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000003', 'e0000000-0000-0000-0000-000000000001', 't3', 'started', NULL, '2026-01-01 10:00:00', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000004', 'e0000000-0000-0000-0000-000000000001', 't4', 'done', '2026-02-01', '2026-01-01 10:00:00.5', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000005', 'e0000000-0000-0000-0000-000000000001', 't5', 'not_started', '2026-01-15', '2026-01-01 10:00:00.5', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000006', 'e0000000-0000-0000-0000-000000000001', 't6', 'not_started', NULL, '2026-01-01 10:00:00.5', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000007', 'e0000000-0000-0000-0000-000000000001', 't7', 'not_started', '2026-02-01', '2026-01-02 09:00:00.123456', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000008', 'e0000000-0000-0000-0000-000000000001', 't8', 'not_started', NULL, '2026-01-02 09:00:00.123456', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-000000000009', 'e0000000-0000-0000-0000-000000000001', 't9', 'not_started', '2026-01-15', '2025-12-31 23:59:59', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-00000000000a', 'e0000000-0000-0000-0000-000000000001', 't10', 'not_started', NULL, '2026-01-03 00:00:00', 'a0000000-0000-0000-0000-000000000001'),
        ('f0000000-0000-0000-0000-00000000000b', 'e0000000-0000-0000-0000-000000000002', 'not mine', 'not_started', NULL, '2026-01-01 10:00:00', 'a0000000-0000-0000-0000-000000000002');
      INSERT INTO workspace_activity (id, workspace_id, seq, kind, account_id, recorded_at, task_id) VALUES
        (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 1, 'task_updated', 'a0000000-0000-0000-0000-000000000001', '2026-01-05 08:00:00', 'f0000000-0000-0000-0000-000000000001'),
        (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 2, 'task_updated', 'a0000000-0000-0000-0000-000000000001', '2026-01-05 08:00:00', 'f0000000-0000-0000-0000-000000000005'),
        (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 3, 'comment_added', 'a0000000-0000-0000-0000-000000000001', '2026-01-05 08:00:00', 'f0000000-0000-0000-0000-000000000009'),
        (gen_random_uuid(), 'e0000000-0000-0000-0000-000000000001', 4, 'task_completed', 'a0000000-0000-0000-0000-000000000001', '2026-01-06 08:00:00.25', 'f0000000-0000-0000-0000-000000000004'))");
  }

  // "2026-01-01 10:00:00.5+00" as the row's instant.
  static base::Timestamp instant(std::string text) {
    // Index 10 is the blank after the ten characters of the date; RFC 3339 text has a T there.
    text[10] = 'T';
    if (text.ends_with("+00")) text.replace(text.size() - 3, 3, "Z");
    auto t = base::parseRFC3339(text);
    // Throwing ends the test at once, so a misread timestamp can't pass on as a wrong cursor.
    if (!t) throw std::runtime_error("not an instant: " + text);
    return *t;
  }

  // Fills just the fields the keys functions read, plus the id. The columns must come as id, due
  // date, creation and then the carried value.
  static TaskRow rowOf(const std::vector<std::string>& r, bool lastActivity) {
    TaskRow row;
    row.task.ID = r[0];
    row.task.DueDate = r[1];
    row.task.CreatedAt = instant(r[2]);
    // "due" carries a fourth column as well, but it is a date or NULL and not an instant, so the
    // caller's flag decides whether it is parsed.
    if (lastActivity) row.LastActivityAt = instant(r[3]);
    return row;
  }

  // Uses the join, read rule and order of the page statement but no cursor and no limit, so a
  // difference from walked comes from the paging alone.
  std::vector<std::string> unpaged(const taskSort& s, bool flag) {
    std::vector<std::string> ids;
    for (const auto& r : db.rows("SELECT tasks.id::text FROM tasks" + s.joinSQL(flag) + " WHERE " +
                                     taskListWorkRules.readable + " ORDER BY " + sortOrder(s, "tasks"),
                                 {me}))
      ids.push_back(r[0]);
    return ids;
  }

  std::vector<std::string> walked(const taskSort& s, bool flag, int size) {
    // The due date is selected as text with '' for none, the form Task.DueDate takes, so the keys
    // function sees what it would see on a real row.
    const std::string page = taskSortPage(s, flag, "tasks.id::text,COALESCE(tasks.due_date::text,''),tasks.created_at");
    std::vector<std::string> ids;
    // One unset value for each key and one for the id: all NULL, which asks for the first page.
    Params cursor(s.kinds.size() + 1);
    // The limit ends a walk whose cursor fails to advance; such a walk then shows as repeated ids.
    // Ten tasks one by one need eleven pages, far below it.
    for (int pages = 0; pages < 100; ++pages) {
      Params params{me};
      params.insert(params.end(), cursor.begin(), cursor.end());
      params.push_back(std::to_string(size));
      auto rows = db.rows(page, params);
      for (const auto& r : rows) ids.push_back(r[0]);
      // A full page may be the last one, so the walk asks again: size 10 reads ten rows and then
      // none. As size is at least 1, an empty page stops here, before rows.back() is called on it.
      if (static_cast<int>(rows.size()) < size) break;
      TaskRow last = rowOf(rows.back(), s.carried == ",la.at");
      std::vector<std::string> keys = s.keys(last);
      EXPECT_EQ(keys.size(), s.kinds.size());
      // The keys go first and the id after them, the order in which sortAfter numbers the
      // parameters.
      cursor.assign(keys.begin(), keys.end());
      cursor.push_back(last.task.ID);
    }
    return ids;
  }

  // googletest makes a new fixture object for each test, so each test has its own TestDatabase
  // member.
  TestDatabase db;
};

TEST_F(TaskPaging, EveryPageWalkGivesTheUnpagedOrder) {
  for (const auto& [name, s] : taskSorts)
    for (bool flag : {false, true}) {
      std::vector<std::string> all = unpaged(s, flag);
      // Ten of the eleven tasks are readable. Without this check two empty lists would compare
      // equal and the test would prove nothing.
      ASSERT_EQ(all.size(), 10u) << name;
      // Sizes 1 and 2 cut inside the groups of three tied rows, 10 ends exactly on the last row,
      // and 11 gets everything in one short page.
      for (int size : {1, 2, 3, 4, 10, 11}) EXPECT_EQ(walked(s, flag, size), all) << name << " by " << size;
    }
}

// The page statements as the catalogue holds them, with the whole task columns: a first page of
// four and one of all give the order's first rows.
TEST_F(TaskPaging, TheCataloguePagesWithTheTaskColumns) {
  for (const auto& [name, s] : taskSorts)
    for (bool flag : {false, true}) {
      SCOPED_TRACE(name + (flag ? " with the flag" : ""));
      // Gives keys such as "(empty).page(false)" and "due.page(true)"; they must match the
      // catalogue's keys letter for letter.
      const std::string key = (name.empty() ? "(empty)" : name) + ".page(" + (flag ? "true" : "false") + ")";
      const std::string* page = nullptr;
      for (const CatalogueValue& v : catalogueValues())
        if (v.name == "taskSorts" && v.key == key) page = &v.text;
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(*page, taskSortPage(s, flag, taskColumnsUnaliased));
      std::vector<std::string> all = unpaged(s, flag);
      for (size_t size : {size_t{4}, all.size()}) {
        Params params{me};
        // resize adds unset values, so the cursor is all NULL. For "due" that makes four
        // parameters with the account, and the size pushed next is $5.
        params.resize(1 + s.kinds.size() + 1);
        params.push_back(std::to_string(size));
        std::vector<std::string> ids;
        // Reads the id from the first column, so this relies on taskColumnsUnaliased starting with
        // tasks.id.
        for (const auto& r : db.rows(*page, params)) ids.push_back(r[0]);
        EXPECT_EQ(ids, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(size)));
      }
    }
}

// The orders as the Parts tell them, on this fixture.
TEST_F(TaskPaging, TheOrdersOnTiedRows) {
  // Each tail is the last hex digit of an id, so "a" stands for the task titled t10.
  auto ids = [](std::initializer_list<const char*> tails) {
    std::vector<std::string> out;
    for (const char* t : tails) out.push_back(std::string("f0000000-0000-0000-0000-00000000000") + t);
    return out;
  };
  // t9 was created on 2025-12-31 and leads; the ids then order the ties at 10:00:00 (1, 2, 3), at
  // 10:00:00.5 (4, 5, 6) and on 2 January (7, 8).
  EXPECT_EQ(unpaged(taskSorts.at("created"), false), ids({"9", "1", "2", "3", "4", "5", "6", "7", "8", "a"}));
  // The exact reverse of "created", which holds only because the id descends along with the
  // instant.
  EXPECT_EQ(unpaged(taskSorts.at("newest"), false), ids({"a", "8", "7", "6", "5", "4", "3", "2", "1", "9"}));
  // Dated by date, then creation and id; the undated last, as 'infinity'.
  EXPECT_EQ(unpaged(taskSorts.at("due"), false), ids({"9", "5", "2", "4", "7", "1", "3", "6", "8", "a"}));
  // Newest change first; a task with no change takes its creation; ties by id, descending.
  EXPECT_EQ(unpaged(taskSorts.at("last_activity"), false), ids({"4", "9", "5", "1", "a", "8", "7", "6", "3", "2"}));
}

// "due" resumed from an undated row goes on among the undated rows, after every dated one.
TEST_F(TaskPaging, AnEmptyDueCursorResumesAmongTheUndated) {
  const taskSort& due = taskSorts.at("due");
  // The cursor is t1's. Its empty date becomes 'infinity', so dated rows compare lower and drop
  // out; t3 has the same instant and a higher id, so it comes next.
  auto rows = db.rows(taskSortPage(due, false, "tasks.id::text"),
                      {me, "", "2026-01-01T10:00:00Z", "f0000000-0000-0000-0000-000000000001", "10"});
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r[0]);
  EXPECT_EQ(ids, (std::vector<std::string>{"f0000000-0000-0000-0000-000000000003",
                                           "f0000000-0000-0000-0000-000000000006",
                                           "f0000000-0000-0000-0000-000000000008",
                                           "f0000000-0000-0000-0000-00000000000a"}));
}

// The cursor comes back from the client: its values are bound, so quotes and comment marks stay data
// and fail as values of the wrong type, never as SQL.
TEST_F(TaskPaging, ACursorIsBoundNeverPasted) {
  const std::string page = taskSortPage(taskSorts.at("due"), false, "tasks.id::text");
  // Each call spoils one value and keeps the others valid, so the code tells which cast refused
  // it: 22007 for a malformed date or instant, 22P02 for text that is no uuid.
  EXPECT_EQ(db.failureCode(page, {me, "2026-01-01');--", "2026-01-01T10:00:00Z", "f0000000-0000-0000-0000-000000000001", "5"}),
            "22007");
  EXPECT_EQ(db.failureCode(page, {me, "", "2026-01-01T10:00:00Z", "'); DELETE FROM tasks;--", "5"}), "22P02");
  EXPECT_EQ(db.failureCode(page, {me, "", "x' OR '1'='1", "f0000000-0000-0000-0000-000000000001", "5"}), "22007");
  // All eleven inserted tasks, the unreadable one included, are still there after the DELETE text
  // was bound as an id.
  EXPECT_EQ(db.value("SELECT count(*) FROM tasks"), "11");
}

}  // namespace
}  // namespace velkin::store
