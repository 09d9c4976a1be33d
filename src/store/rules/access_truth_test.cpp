// The access rules on rows: who reads and writes what, on a fixture of personas and rows. The
// expected tables follow the rules' decision order: an active member of a live workspace only; the
// owner always; the governing list (project's, else the item's, else the followed item's) whatever
// the privacy; else closed by restriction, a private category without the actor on its list, the
// item's privacy, or the viewer role (unless a private category that lists the viewer holds the row).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "store/rules/filing.h"
#include "store/rules/link_keys.h"
#include "store/rules/read_rules.h"
#include "store/rules/restriction.h"
#include "store/rules/rosters.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Names = std::set<std::string>;
using Table = std::map<std::string, Names>;  // persona -> rows; a persona left out reads nothing

// Account ids by persona name; the fixture's rows must carry the same ids. A test binds the id as
// $1 or $2, and a name missing here makes personas.at throw std::out_of_range. A persona added
// here is run by table() in each test that compares whole tables.
const std::map<std::string, std::string> personas = {
    {"owner", "a0000000-0000-0000-0000-000000000001"},    {"admin", "a0000000-0000-0000-0000-000000000002"},
    {"member", "a0000000-0000-0000-0000-000000000003"},   {"viewer", "a0000000-0000-0000-0000-000000000004"},
    {"reader", "a0000000-0000-0000-0000-000000000005"},   {"writer", "a0000000-0000-0000-0000-000000000006"},
    {"removed", "a0000000-0000-0000-0000-000000000007"},  {"outsider", "a0000000-0000-0000-0000-000000000008"},
    {"other owner", "a0000000-0000-0000-0000-000000000009"},
};

// One kind of row: the query that names its rows, to which a condition on them is appended.
struct Kind {
  // Also a switch in the tests: "categories" skips the write rules and "notes" the seer rules. A
  // rename must reach those comparisons and the keys of the read and write maps.
  std::string name;
  // One column and an open WHERE with its trailing space, so that a rendered rule can be appended
  // as it is.
  std::string select;  // "SELECT t.title FROM tasks t WHERE "
  // Built on the alias that select uses, since the rule's text refers to the row through it.
  scope rowScope;
};

// Each entry gives its alias twice, in the FROM clause and in the scope call. Were the two to
// differ, the rule would name a table that the query does not have and PostgreSQL would refuse the
// statement.
std::vector<Kind> kinds() {
  return {
      {"tasks", "SELECT t.title FROM tasks t WHERE ", taskScope("t")},
      {"projects", "SELECT p.name FROM projects p WHERE ", projectScope("p")},
      {"routines", "SELECT r.name FROM routines r WHERE ", routineScope("r")},
      {"steps", "SELECT s.name FROM routine_tasks s WHERE ", stepScope("s")},
      {"goals", "SELECT g.title FROM goals g WHERE ", goalScope("g")},
      {"documents", "SELECT d.title FROM documents d WHERE ", documentScope("d")},
      {"notes", "SELECT n.body FROM notes n WHERE ", noteRowScope("n")},
      {"categories", "SELECT c.name FROM workspace_categories c WHERE ", categoryScope("c")},
  };
}

// Ties a rendered rule to the names it lets through: a test appends the rule's text to a select,
// runs it for one persona or, by table(), for each, and compares the names with those written by
// hand. Where whole sets are compared, a row too many fails as surely as a row too few.
class AccessTruth : public ::testing::Test {
 protected:
  // Google Test builds a new AccessTruth for each test, so db is constructed and the fixture
  // loaded before each body runs.
  void SetUp() override { db.runFile("access_fixture.sql"); }

  // Binds the persona's id as $1. The result is a set, so order is lost and two rows of one name
  // count as one: fixture rows need distinct names for a test to tell them apart.
  Names rows(const std::string& query, const std::string& persona) {
    return db.columnSet(query, {personas.at(persona)});
  }
  // $1 is the actor and $2 the seer. A query whose text names no $2 goes to the one-persona
  // overload instead, as Invariants does.
  Names rows(const std::string& query, const std::string& persona, const std::string& seer) {
    return db.columnSet(query, {personas.at(persona), personas.at(seer)});
  }
  Table table(const std::string& query) {
    Table t;
    for (const auto& [persona, id] : personas) {
      Names found = rows(query, persona);
      // A persona with no rows gets no key. Map equality compares keys too, so leaving a persona
      // out of an expected table asserts that it gets nothing, while listing it with an empty set
      // would fail.
      if (!found.empty()) t[persona] = found;
    }
    return t;
  }

  TestDatabase db;
};

// The eight tasks of the live workspace, which its owner reads in full. Personal, archived and
// other-workspace tasks are kept out, so one of them slipping through shows as an extra title.
const Names allTasksOfLive = {"open task",          "private task",          "task in open project",
                              "private task in open project", "task in restricted project", "task in filed project",
                              "task in private cat", "task in open cat"};
// What the admin and the member reach without a list entry. "private task in open project" belongs
// here because the project governs it and the task's own privacy is not consulted. "task in filed
// project" does not, as its project is filed in the private category.
const Names openTasks = {"open task", "task in open project", "private task in open project", "task in open cat"};

// The admin reads just the four open tasks: the role opens nothing private. The viewer is the
// reverse case, shut out of open tasks by role and let into the two that the private category
// holds, because its list names the viewer.
TEST_F(AccessTruth, ReadingTasks) {
  Names member = openTasks;
  member.insert("personal task");
  const Table expected = {
      {"owner", allTasksOfLive},
      {"admin", openTasks},
      {"member", member},
      {"viewer", {"task in filed project", "task in private cat"}},
      {"reader", allTasksOfLive},
      {"writer", allTasksOfLive},
      {"other owner", {"other workspace private task"}},
  };
  EXPECT_EQ(table("SELECT t.title FROM tasks t WHERE " + visibleTo("$1", taskScope("t"))), expected);
}

// Against the reading table, the reader falls from eight tasks to the four open ones: a read entry
// gives no write, while open tasks ask for no entry. The viewer is gone altogether and the writer
// keeps all eight.
TEST_F(AccessTruth, WritingTasks) {
  Names member = openTasks;
  member.insert("personal task");
  const Table expected = {
      {"owner", allTasksOfLive},
      {"admin", openTasks},
      {"member", member},
      {"reader", openTasks},
      {"writer", allTasksOfLive},
      {"other owner", {"other workspace private task"}},
  };
  EXPECT_EQ(table("SELECT t.title FROM tasks t WHERE " + writableBy("$1", taskScope("t"))), expected);
}

// The counterpart of ReadingTasks, whose table holds no archived task: visibleTo leaves out the
// rows of an archived workspace, and visibleInArchive gives those rows and no live ones.
TEST_F(AccessTruth, ArchivedWorkspaceRowsAreReadOnlyInTheArchive) {
  const Table expected = {{"owner", {"archived workspace task"}}, {"member", {"archived workspace task"}}};
  EXPECT_EQ(table("SELECT t.title FROM tasks t WHERE " + visibleInArchive("$1", taskScope("t"))), expected);
}

// Read and write rules in pairs for four kinds. On the write side of each pair the reader loses
// the private or restricted rows and the viewer has no entry, while the owner keeps everything.
// The writer loses only the orphan step.
TEST_F(AccessTruth, ProjectsRoutinesStepsAndGoals) {
  const Names everyone = {"owner", "admin", "member", "reader", "writer"};
  struct Case {
    std::string query;
    Table expected;
  };
  auto of = [](std::map<std::string, Names> m) { return Table(m.begin(), m.end()); };
  const std::vector<Case> cases = {
      {"SELECT p.name FROM projects p WHERE " + visibleTo("$1", projectScope("p")),
       of({{"owner", {"open project", "restricted project", "filed project"}},
           {"admin", {"open project"}},
           {"member", {"open project"}},
           {"viewer", {"filed project"}},
           {"reader", {"open project", "restricted project", "filed project"}},
           {"writer", {"open project", "restricted project", "filed project"}}})},
      {"SELECT p.name FROM projects p WHERE " + writableBy("$1", projectScope("p")),
       of({{"owner", {"open project", "restricted project", "filed project"}},
           {"admin", {"open project"}},
           {"member", {"open project"}},
           {"reader", {"open project"}},
           {"writer", {"open project", "restricted project", "filed project"}}})},
      {"SELECT r.name FROM routines r WHERE " + visibleTo("$1", routineScope("r")),
       of({{"owner", {"open routine", "private routine"}},
           {"admin", {"open routine"}},
           {"member", {"open routine"}},
           {"reader", {"open routine", "private routine"}},
           {"writer", {"open routine", "private routine"}}})},
      {"SELECT r.name FROM routines r WHERE " + writableBy("$1", routineScope("r")),
       of({{"owner", {"open routine", "private routine"}},
           {"admin", {"open routine"}},
           {"member", {"open routine"}},
           {"reader", {"open routine"}},
           {"writer", {"open routine", "private routine"}}})},
      // A step whose routine is missing is read by every member, viewers included, and written by the
      // owner alone.
      {"SELECT s.name FROM routine_tasks s WHERE " + visibleTo("$1", stepScope("s")),
       of({{"owner", {"open step", "private step", "orphan step"}},
           {"admin", {"open step", "orphan step"}},
           {"member", {"open step", "orphan step"}},
           {"viewer", {"orphan step"}},
           {"reader", {"open step", "private step", "orphan step"}},
           {"writer", {"open step", "private step", "orphan step"}}})},
      {"SELECT s.name FROM routine_tasks s WHERE " + writableBy("$1", stepScope("s")),
       of({{"owner", {"open step", "private step", "orphan step"}},
           {"admin", {"open step"}},
           {"member", {"open step"}},
           {"reader", {"open step"}},
           {"writer", {"open step", "private step"}}})},
      {"SELECT g.title FROM goals g WHERE " + visibleTo("$1", goalScope("g")),
       of({{"owner", {"open goal", "private goal"}},
           {"admin", {"open goal"}},
           {"member", {"open goal"}},
           {"reader", {"open goal", "private goal"}},
           {"writer", {"open goal", "private goal"}}})},
      {"SELECT g.title FROM goals g WHERE " + writableBy("$1", goalScope("g")),
       of({{"owner", {"open goal", "private goal"}},
           {"admin", {"open goal"}},
           {"member", {"open goal"}},
           {"reader", {"open goal"}},
           {"writer", {"open goal", "private goal"}}})},
  };
  // Sixty characters cover the whole select, 41 for the steps, and the start of the rule, which is
  // enough to tell which kind failed.
  for (const Case& c : cases) EXPECT_EQ(table(c.query), c.expected) << c.query.substr(0, 60);
}

TEST_F(AccessTruth, Categories) {
  const Names both = {"open cat", "private cat"};
  // The admin and the member have no entry on the private category, so their role alone leaves it
  // closed. The viewer's entry opens that one category and not the open one.
  Table read = {{"owner", both}, {"admin", {"open cat"}}, {"member", {"open cat"}},
                {"viewer", {"private cat"}}, {"reader", both}, {"writer", both}};
  EXPECT_EQ(table("SELECT c.name FROM workspace_categories c WHERE " + visibleTo("$1", categoryScope("c"))), read);
  // Named lifts the viewer rule only.
  read["viewer"] = both;
  EXPECT_EQ(table("SELECT c.name FROM workspace_categories c WHERE " + visibleToNamed("$1", categoryScope("c"))), read);
}

// Documents take access from their places as well as from their own list. For "two-place doc" one
// open place is enough, so the admin and the member read it. "unplaced doc" falls to its creator,
// the member, and to the owner.
TEST_F(AccessTruth, Documents) {
  const Table read = {
      {"owner", {"unplaced doc", "viewer doc", "restricted doc", "two-place doc", "private doc", "private cat doc"}},
      {"admin", {"two-place doc"}},
      {"member", {"unplaced doc", "two-place doc"}},
      {"viewer", {"viewer doc", "private cat doc"}},
      {"reader", {"restricted doc", "two-place doc", "private doc", "private cat doc"}},
      {"writer", {"restricted doc", "two-place doc", "private cat doc"}},
  };
  EXPECT_EQ(table("SELECT d.title FROM documents d WHERE " + visibleTo("$1", documentScope("d"))), read);
  // The reader keeps only the document with an open place. "private doc" is left to the owner,
  // since the reader's entry on it is for reading and the writer has none.
  const Table write = {
      {"owner", {"unplaced doc", "viewer doc", "restricted doc", "two-place doc", "private doc", "private cat doc"}},
      {"admin", {"two-place doc"}},
      {"member", {"unplaced doc", "two-place doc"}},
      {"reader", {"two-place doc"}},
      {"writer", {"restricted doc", "two-place doc", "private cat doc"}},
  };
  EXPECT_EQ(table("SELECT d.title FROM documents d WHERE " + writableBy("$1", documentScope("d"))), write);
}

TEST_F(AccessTruth, NotesAndThePersonalNoteIsItsAuthorsAlone) {
  // Notes whose item is closed to a member without an entry. A note follows its item, so the
  // reader reads all six and writes none of them, while the writer does both.
  const Names closed = {"note on private task",    "note on restricted project", "note on task in restricted project",
                        "note on private routine", "note on private step",       "note on private goal"};
  Names all = closed;
  all.insert("note on workspace");
  Names member = {"note on workspace", "personal note"};
  // "personal note" is missing even from the owner's set: owning the workspace does not reach
  // another account's personal note. The viewer has no key and so reads no note, not even the one
  // on the workspace.
  const Table read = {{"owner", all},      {"admin", {"note on workspace"}}, {"member", member},
                      {"reader", all},     {"writer", all}};
  EXPECT_EQ(table("SELECT n.body FROM notes n WHERE " + visibleTo("$1", noteRowScope("n"))), read);
  const Table write = {{"owner", all},       {"admin", {"note on workspace"}}, {"member", member},
                       {"reader", {"note on workspace"}}, {"writer", all}};
  EXPECT_EQ(table("SELECT n.body FROM notes n WHERE " + writableBy("$1", noteRowScope("n"))), write);
}

// Entries of the removed member and the outsider admit nothing; the viewer's write entries let the
// viewer read and write those rows (and what follows them), nothing more. A document whose only place
// lies in another workspace has a place, so no holder reads it, and no place of its own workspace:
// nobody reads it. An archived document is judged as any other (the statements leave it out).
TEST_F(AccessTruth, EntriesThatDoNotCountAndRareDocuments) {
  // Adds to the rows that SetUp loaded, so it must run before the first table() call below.
  db.runFile("access_entries_fixture.sql");
  const std::vector<std::string> withEntries = {"tasks", "projects", "routines", "steps", "goals", "documents",
                                                "categories"};
  std::map<std::string, Table> read, write;
  // Runs the rules once and keeps the results by kind name, so the checks below only look them up.
  // operator[] makes an empty table for an unknown name, on which a count is zero and EXPECT_FALSE
  // passes: the names used below must match those in kinds().
  for (const Kind& k : kinds()) {
    read[k.name] = table(k.select + visibleTo("$1", k.rowScope));
    if (k.name != "categories") write[k.name] = table(k.select + writableBy("$1", k.rowScope));
  }
  for (const std::string& kind : withEntries) {
    SCOPED_TRACE(kind);
    // table() stores no empty sets, so a count of zero means that the persona reads no row of this
    // kind.
    EXPECT_FALSE(read[kind].count("removed"));
    EXPECT_FALSE(read[kind].count("outsider"));
  }
  // Rows that follow a listed one come with it, such as the task in the restricted project. Whole
  // sets are compared, so an entry that also let the viewer write an open row would fail here.
  const std::map<std::string, Names> viewerWrites = {
      {"tasks", {"private task", "task in restricted project"}},
      {"projects", {"restricted project"}},
      {"routines", {"private routine"}},
      {"steps", {"private step"}},
      {"goals", {"private goal"}},
      {"documents", {"restricted doc", "two-place doc", "private doc", "archived restricted doc"}},
  };
  for (const auto& [kind, rows] : viewerWrites) EXPECT_EQ(write[kind]["viewer"], rows) << kind;
  // The first two come with the added write entries, the last two from the private category's list
  // as in ReadingTasks. No open task joins them.
  EXPECT_EQ(read["tasks"]["viewer"], (Names{"private task", "task in restricted project", "task in filed project",
                                             "task in private cat"}));
  EXPECT_EQ(read["routines"]["viewer"], (Names{"private routine"}));
  EXPECT_EQ(read["goals"]["viewer"], (Names{"private goal"}));
  EXPECT_EQ(read["projects"]["viewer"], (Names{"restricted project", "filed project"}));
  EXPECT_EQ(read["documents"]["viewer"], (Names{"viewer doc", "restricted doc", "two-place doc", "private doc",
                                                 "private cat doc", "archived restricted doc"}));
  EXPECT_FALSE(read["documents"].count("other owner"));
  // Against the table in Documents only "archived doc" is new, so the added entries open nothing
  // else to the member.
  EXPECT_EQ(read["documents"]["member"], (Names{"unplaced doc", "two-place doc", "archived doc"}));
  EXPECT_EQ(read["documents"]["owner"].count("other workspace doc"), 0u);
  // The writer gains "archived restricted doc" and still not "private doc", where no entry names
  // the writer.
  EXPECT_EQ(write["documents"]["writer"], (Names{"restricted doc", "two-place doc", "private cat doc",
                                                  "archived restricted doc"}));
}

// A seer on documents: only the places that the seer reads count, for the place test and for the
// test that there is none; the private document's list entry counts whoever sees.
TEST_F(AccessTruth, ASeerOnDocuments) {
  std::string query = "SELECT d.title FROM documents d WHERE " + visibleToSeenBy("$1", "$2", documentScope("d"));
  EXPECT_EQ(rows(query, "reader", "owner"), (Names{"restricted doc", "two-place doc", "private doc", "private cat doc"}));
  EXPECT_EQ(rows(query, "reader", "writer"), (Names{"restricted doc", "two-place doc", "private doc", "private cat doc"}));
  // The member reads neither the restricted project nor the private category, so those places stop
  // counting and "restricted doc" and "private cat doc" go with them. With no place left to count,
  // a document falls to its creator or an owner, and the reader is neither.
  EXPECT_EQ(rows(query, "reader", "member"), (Names{"two-place doc", "private doc"}));
  // "private cat doc" drops out in the same way. "viewer doc" stays, as it does not depend on a
  // place that the member would have to read.
  EXPECT_EQ(rows(query, "viewer", "member"), (Names{"viewer doc"}));
}

// The seer hides the actor's category-list entries that the seer cannot know of.
TEST_F(AccessTruth, ASeerHidesCategoryEntriesTheyCannotKnow) {
  std::string query = "SELECT t.title FROM tasks t WHERE " + visibleToSeenBy("$1", "$2", taskScope("t"));
  // Only the two tasks held by the private category are taken out. "private task" and "task in
  // restricted project" stay, as entries on the item's or the project's own list are not hidden
  // from the seer.
  Names readerSeenByMember = allTasksOfLive;
  readerSeenByMember.erase("task in filed project");
  readerSeenByMember.erase("task in private cat");
  EXPECT_EQ(rows(query, "reader", "member"), readerSeenByMember);
  EXPECT_EQ(rows(query, "reader", "owner"), allTasksOfLive);
  EXPECT_EQ(rows(query, "reader", "writer"), allTasksOfLive);
  // A seer without an active membership knows of no category entry, the same as a member who is
  // not on the list.
  EXPECT_EQ(rows(query, "reader", "removed"), readerSeenByMember);
}

// Writing off the list as a seer sees it: a category's write entry counts only where the seer may
// know of it, the seer test standing inside the category's sub-select.
TEST_F(AccessTruth, ASeerHidesCategoryWriteEntriesTheyCannotKnow) {
  std::string query = "SELECT t.title FROM tasks t WHERE " + writableBySeenByOffList("$1", "$2", taskScope("t"));
  // The writer's entry on the private category counts for the owner and for the reader, who is on
  // the same list, and not for the member. "open task" needs no entry, so it stays writable in the
  // member's view.
  EXPECT_TRUE(rows(query, "writer", "owner").count("task in private cat"));
  EXPECT_TRUE(rows(query, "writer", "reader").count("task in private cat"));
  EXPECT_FALSE(rows(query, "writer", "member").count("task in private cat"));
  EXPECT_FALSE(rows(query, "writer", "member").count("task in filed project"));
  EXPECT_TRUE(rows(query, "writer", "member").count("open task"));
}

TEST_F(AccessTruth, RostersShowAViewerOnlyWhoIsLinkedAndAnOutsiderNobody) {
  // removed_at already takes the removed account out of the listed rows, so rosterShows is tried
  // on the six active members. $1 is the account that looks.
  std::string query =
      "SELECT a.display_name FROM memberships mm JOIN accounts a ON a.id=mm.account_id WHERE "
      "mm.workspace_id='e0000000-0000-0000-0000-000000000001' AND mm.removed_at IS NULL AND " +
      rosterShows("mm.account_id", "mm.workspace_id", "$1");
  const Names all = {"owner", "admin", "member", "viewer", "reader", "writer"};
  // The viewer sees the owner, themselves and the reader and writer, who share the private
  // category's list with them, but not the admin or the member. The removed member and the
  // outsider have no key, so both must see nobody.
  const Table expected = {{"owner", all},  {"admin", all},  {"member", all},
                          {"viewer", {"owner", "viewer", "reader", "writer"}},
                          {"reader", all}, {"writer", all}};
  EXPECT_EQ(table(query), expected);
}

// An upper-case alias is the lower-case one to PostgreSQL: the read rule written on the row alias
// ACL_R (past the guards, by hand) lets a member who owns another workspace (their personal one) read
// this workspace's private task: the owner test's own acl_r shadows the row.
// The guards refuse that alias, in any case.
TEST_F(AccessTruth, AnUpperCaseReservedAliasWouldLeakAndIsRefused) {
  EXPECT_THROW(taskScope("ACL_R"), base::Panic);
  EXPECT_THROW(taskScope("Acl_r"), base::Panic);
  // Rendered on a permitted alias and rewritten by hand below, because taskScope panics on the
  // reserved one.
  std::string rule = visibleTo("$1", taskScope("t"));
  std::string onACLR;
  for (size_t i = 0; i < rule.size(); ++i) {
    // Matches "t." only where it starts an identifier: in "(t.id" the character before is a
    // bracket, so it is replaced, while in "acl_t.id" it is an underscore, so the text stays. The
    // cast is needed because isalnum is undefined for a negative char.
    bool rowAlias = rule.compare(i, 2, "t.") == 0 && (i == 0 || !(std::isalnum(static_cast<unsigned char>(rule[i - 1])) || rule[i - 1] == '_'));
    if (rowAlias) {
      onACLR += "ACL_R.";
      // Steps over the "t"; the loop's own increment then steps over the dot.
      ++i;
    } else {
      onACLR += rule[i];
    }
  }
  // The alias stands unquoted, so PostgreSQL folds it to acl_r. In double quotes it would keep its
  // case and not meet the inner alias.
  Names leaked = rows("SELECT ACL_R.title FROM tasks ACL_R WHERE " + onACLR, "member");
  EXPECT_TRUE(leaked.count("private task")) << "the unguarded alias no longer shows the leak";
  // The control: the same rule on the plain alias hides the row from the same member, so the
  // difference lies in the alias alone.
  EXPECT_FALSE(rows("SELECT t.title FROM tasks t WHERE " + rule, "member").count("private task"));
}

// Filing, link keys and restriction, as values on the fixture's rows.
TEST_F(AccessTruth, FilingLinkKeysAndRestriction) {
  const std::string privateCat = "c0000000-0000-0000-0000-000000000002";
  // Selects one rendered expression from the one row of that name, and returns it as text: a null
  // reads "<null>" and a boolean "t" or "f". The name is pasted between single quotes, so it must
  // not contain one. params is for expressions that name $1.
  auto byName = [&](const std::string& select, const std::string& table, const std::string& alias,
                    const std::string& nameColumn, const std::string& name, std::vector<std::string> params = {}) {
    return db.value("SELECT " + select + " FROM " + table + " " + alias + " WHERE " + alias + "." + nameColumn + "='" +
                        name + "'",
                    params);
  };
  scope p = projectScope("p");
  // A key spells out what governs the row: "workspace|" when it is open, "private:" with account
  // and level pairs joined by commas when a list closes it, and "category:" with the id when a
  // private category holds it.
  EXPECT_EQ(byName(linkKey(p), "projects", "p", "name", "open project"), "workspace|");
  EXPECT_EQ(byName(linkKey(p), "projects", "p", "name", "restricted project"),
            "private:a0000000-0000-0000-0000-000000000005:read,a0000000-0000-0000-0000-000000000006:write");
  EXPECT_EQ(byName(linkKey(p), "projects", "p", "name", "filed project"), "category:" + privateCat + "|");
  scope t = taskScope("t");
  // The task is private itself, but its open project governs, so the key is the project's and not
  // a list.
  EXPECT_EQ(byName(linkKey(t), "tasks", "t", "title", "private task in open project"), "workspace|");
  EXPECT_EQ(byName(linkKey(t), "tasks", "t", "title", "private task"),
            "private:a0000000-0000-0000-0000-000000000005:read,a0000000-0000-0000-0000-000000000006:write");
  EXPECT_EQ(byName(linkKey(t), "tasks", "t", "title", "task in private cat"), "category:" + privateCat + "|");

  // The task has its category through its project. The next line gives null because a category
  // that is not private does not count as a filing.
  EXPECT_EQ(byName(filedIn(t), "tasks", "t", "title", "task in filed project"), privateCat);
  EXPECT_EQ(byName(filedIn(t), "tasks", "t", "title", "task in open cat"), "<null>");
  EXPECT_EQ(byName(privateCategoryOf(t), "tasks", "t", "title", "task in private cat"), privateCat);
  EXPECT_EQ(byName(heldPrivately(t), "tasks", "t", "title", "task in restricted project"), "t");
  EXPECT_EQ(byName(heldPrivately(t), "tasks", "t", "title", "open task"), "f");
  // A seer who is neither on the category's list nor an owner does not see the filing.
  std::string seen = privateCategorySeenBy("$1", t);
  EXPECT_EQ(byName(seen, "tasks", "t", "title", "task in private cat", {personas.at("member")}), "<null>");
  EXPECT_EQ(byName(seen, "tasks", "t", "title", "task in private cat", {personas.at("reader")}), privateCat);
  EXPECT_EQ(byName(seen, "tasks", "t", "title", "task in private cat", {personas.at("removed")}), "<null>");

  scope d = documentScope("d");
  EXPECT_EQ(byName(heldPrivately(d), "documents", "d", "title", "unplaced doc"), "f");
  EXPECT_EQ(byName(heldPrivately(d), "documents", "d", "title", "private doc"), "t");
  // A closed place makes the document held privately, and one open place among two undoes that, as
  // the next line shows.
  EXPECT_EQ(byName(heldPrivately(d), "documents", "d", "title", "restricted doc"), "t");
  EXPECT_EQ(byName(heldPrivately(d), "documents", "d", "title", "two-place doc"), "f");
  // The result is a PostgreSQL array printed as text: one id in braces here, and empty braces when
  // no private category holds a place.
  EXPECT_EQ(byName(documentCategories(d), "documents", "d", "title", "private cat doc"), "{" + privateCat + "}");
  EXPECT_EQ(byName(documentCategories(d), "documents", "d", "title", "two-place doc"), "{}");
  EXPECT_EQ(byName(insideRestriction(d), "documents", "d", "title", "restricted doc"), "t");
  EXPECT_EQ(byName(insideRestriction(d), "documents", "d", "title", "two-place doc"), "f");
  // A document without places is not inside a restriction; having none is not read as having only
  // restricted ones.
  EXPECT_EQ(byName(insideRestriction(d), "documents", "d", "title", "unplaced doc"), "f");

  // The member created the unplaced document and reads it only as its creator; the owner's is no blind spot.
  std::string blind = documentWriterBlindSeenBy("$1", d);
  EXPECT_EQ(byName(blind, "documents", "d", "title", "unplaced doc", {personas.at("admin")}), "t");
  EXPECT_EQ(byName(blind, "documents", "d", "title", "restricted doc", {personas.at("admin")}), "f");
  EXPECT_EQ(byName(blind, "documents", "d", "title", "private doc", {personas.at("admin")}), "f");

  // One word for how the actor stands to the restricted project: "role" for the owner, who needs
  // no entry, then the level of the entry, or "none". A member without an entry and an outsider
  // get the same answer.
  std::string access = projectAccess("$1", t);
  const std::string restricted = "task in restricted project";
  EXPECT_EQ(byName(access, "tasks", "t", "title", restricted, {personas.at("owner")}), "role");
  EXPECT_EQ(byName(access, "tasks", "t", "title", restricted, {personas.at("reader")}), "read");
  EXPECT_EQ(byName(access, "tasks", "t", "title", restricted, {personas.at("writer")}), "write");
  EXPECT_EQ(byName(access, "tasks", "t", "title", restricted, {personas.at("member")}), "none");
  EXPECT_EQ(byName(access, "tasks", "t", "title", restricted, {personas.at("outsider")}), "none");
  EXPECT_EQ(byName(access, "tasks", "t", "title", "task in open project", {personas.at("member")}), "");
  // The owner created the task; the member reads it not, so the owner reads it by role, not as creator.
  std::string creator = creatorReads("t.created_by", "$1", t);
  EXPECT_EQ(byName(creator, "tasks", "t", "title", restricted, {personas.at("reader")}), "f");
}

// Compares the rules with one another instead of with tables written by hand, for each kind and
// persona. A row added to the fixture is therefore checked here without any edit to the test.
TEST_F(AccessTruth, Invariants) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    bool writable = k.name != "categories";
    Names ownerRows = rows(k.select + visibleTo("$1", k.rowScope), "owner");
    // Selects by workspace alone, with no access rule, to get an independent list of what exists.
    // The id is written into the text, so nothing is bound.
    Names liveRows = db.columnSet(k.select + k.rowScope.workspace + "='e0000000-0000-0000-0000-000000000001'");
    if (k.name == "notes") liveRows.erase("personal note");  // another account's personal note
    EXPECT_EQ(ownerRows, liveRows) << "the owner of a live workspace reads every row";
    for (const char* nobody : {"removed", "outsider"}) {
      EXPECT_EQ(rows(k.select + visibleTo("$1", k.rowScope), nobody), Names{}) << nobody;
      if (writable) {
        EXPECT_EQ(rows(k.select + writableBy("$1", k.rowScope), nobody), Names{}) << nobody;
      }
    }
    for (const auto& [persona, id] : personas) {
      SCOPED_TRACE(persona);
      Names plain = rows(k.select + visibleTo("$1", k.rowScope), persona);
      Names offList = rows(k.select + visibleToOffList("$1", k.rowScope), persona);
      // std::includes needs both ranges sorted, which iterating a std::set gives. The second range
      // must lie within the first: without list entries a persona may lose rows but never gain
      // any.
      EXPECT_TRUE(std::includes(plain.begin(), plain.end(), offList.begin(), offList.end())) << "off-list implies plain";
      if (k.name != "notes") {
        for (const auto& [seer, seerId] : personas) {
          std::string seenBy = k.select + visibleToSeenBy("$1", "$2", k.rowScope);
          // Where the seer changes nothing (a category's own list), the text does not name it.
          Names seen = seenBy.find("$2") == std::string::npos ? rows(seenBy, persona) : rows(seenBy, persona, seer);
          // Seeing through another account may only take rows away. Nine personas by nine seers
          // make 81 queries for each kind that takes part.
          EXPECT_TRUE(std::includes(plain.begin(), plain.end(), seen.begin(), seen.end())) << "seen by " << seer;
        }
      }
      if (!writable) continue;
      Names written = rows(k.select + writableBy("$1", k.rowScope), persona);
      // Catches a write rule that admits someone the read rule refuses, who could then change a
      // row without being able to read it.
      EXPECT_TRUE(std::includes(plain.begin(), plain.end(), written.begin(), written.end())) << "a write implies a read";
      Names writtenOffList = rows(k.select + writableByOffList("$1", k.rowScope), persona);
      // The same narrowing as for reads: dropping the list entries must not make a new row
      // writable.
      EXPECT_TRUE(std::includes(written.begin(), written.end(), writtenOffList.begin(), writtenOffList.end()));
    }
  }
}

}  // namespace
}  // namespace velkin::store
