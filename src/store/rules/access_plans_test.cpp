// Every access builder, on every constructor it accepts, with and without a seer, off-list and
// named, PREPAREs with untyped parameters and plans on PostgreSQL; the refused ones panic.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "sql_lint.h"
#include "store/registry/registry.h"
#include "store/rules/document_reach.h"
#include "store/rules/filing.h"
#include "store/rules/link_keys.h"
#include "store/rules/own_rows.h"
#include "store/rules/places_notes.h"
#include "store/rules/read_rules.h"
#include "store/rules/restriction.h"
#include "store/rules/rosters.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// One scope constructor with the FROM item its texts are planned against. The alias is what the
// constructor is called with, so it must be declared by that FROM item.
struct Row {
  const char* constructor;
  ScopeConstructor make;
  const char* from;  // the row's FROM item
  const char* alias;
};

// A new scope constructor belongs in this table: builders without an only set are then tried on it
// at once, and so are those whose set comes from allBut, unless it is named there. The workspace
// row passes x.id and not a bare alias, because workspaceScope takes the expression of the
// workspace itself.
const std::vector<Row> rows = {
    {"projectScope", projectScope, "projects p", "p"},
    {"milestoneScope", milestoneScope, "project_milestones ms", "ms"},
    {"taskScope", taskScope, "tasks t", "t"},
    {"taskActivityScope", taskActivityScope, "tasks ta", "ta"},
    {"noteRowScope", noteRowScope, "notes n", "n"},
    {"dependencyScope", dependencyScope, "work_dependencies dp", "dp"},
    {"workspaceScope", workspaceScope, "workspaces x", "x.id"},
    {"routineScope", routineScope, "routines r", "r"},
    {"stepScope", stepScope, "routine_tasks st", "st"},
    {"pauseScope", pauseScope, "routine_pauses pa", "pa"},
    {"verdictScope", verdictScope, "routine_task_completions vc", "vc"},
    {"goalScope", goalScope, "goals g", "g"},
    {"goalLinkScope", goalLinkScope, "goal_tasks gl", "gl"},
    {"documentScope", documentScope, "documents d", "d"},
    {"documentRowScope", documentRowScope, "documents dr", "dr"},
    {"documentLinkScope", documentLinkScope, "document_links l", "l"},
    {"categoryScope", categoryScope, "workspace_categories c", "c"},
    {"templateScope", templateScope, "project_templates pt", "pt"},
};

// Says where a text may stand in a statement: after WHERE, in a select list, or inside a subquery
// that already has a membership row acl_m.
enum class Shape { condition, expression, insideMembership };

// One builder call with fixed flags, and what is expected of it on the rows. The two sets differ:
// a constructor in refuses is tried and must panic, while one left out of a non-empty only is not
// tried, so nothing is claimed about it.
struct Builder {
  std::string name;
  Shape shape;
  std::function<std::string(const scope&, const Row&)> build;
  std::set<std::string> refuses;  // constructors it panics on
  std::set<std::string> only;     // when not empty: the constructors it is meant for (others not tried)
};

const std::set<std::string> documents = {"documentScope", "documentRowScope"};
// The six constructors whose work can be filed; the filing builders must panic on the other
// twelve.
const std::set<std::string> filed = {"projectScope", "milestoneScope", "taskScope", "taskActivityScope", "routineScope",
                                     "goalScope"};
const std::set<std::string> withProject = {"projectScope",      "milestoneScope", "taskScope",
                                           "taskActivityScope", "noteRowScope",   "documentLinkScope"};

// Works from the rows table, so a name that is no constructor has no effect in kept. The result
// serves as a refuses set in some calls and as an only set in others.
std::set<std::string> allBut(const std::set<std::string>& kept) {
  std::set<std::string> out;
  for (const Row& r : rows)
    if (!kept.count(r.constructor)) out.insert(r.constructor);
  return out;
}

// Makes an own-row condition that fits any row: t gives t.workspace_id IS NOT NULL, while x.id is
// used whole, since x.id.workspace_id would not be a column. What it selects does not matter, as
// the statement is only planned.
std::string ownOf(const Row& r) {
  return std::string(r.alias == std::string("x.id") ? "x.id" : std::string(r.alias) + ".workspace_id") + " IS NOT NULL";
}

std::vector<Builder> builders() {
  std::vector<Builder> b;
  auto cond = [&](std::string name, std::function<std::string(const scope&, const Row&)> f, std::set<std::string> refuses = {},
                  std::set<std::string> only = {}) {
    b.push_back({std::move(name), Shape::condition, std::move(f), std::move(refuses), std::move(only)});
  };
  auto expr = [&](std::string name, std::function<std::string(const scope&, const Row&)> f, std::set<std::string> refuses = {},
                  std::set<std::string> only = {}) {
    b.push_back({std::move(name), Shape::expression, std::move(f), std::move(refuses), std::move(only)});
  };
  // Takes no refuses set, so a constructor that the builder panics on has to be kept out of only.
  auto inside = [&](std::string name, std::function<std::string(const scope&, const Row&)> f, std::set<std::string> only) {
    b.push_back({std::move(name), Shape::insideMembership, std::move(f), {}, std::move(only)});
  };
  // A note has no form for a seer, so the calls that pass one expect a panic on it.
  const std::set<std::string> note = {"noteRowScope"};
  cond("visibleTo", [](const scope& s, const Row&) { return visibleTo("$1", s); });
  cond("visibleToNamed", [](const scope& s, const Row&) { return visibleToNamed("$1", s); });
  cond("visibleToOffList", [](const scope& s, const Row&) { return visibleToOffList("$1", s); });
  cond("visibleToSeenBy", [](const scope& s, const Row&) { return visibleToSeenBy("$1", "$2", s); }, note);
  cond("visibleToSeenByOffList", [](const scope& s, const Row&) { return visibleToSeenByOffList("$1", "$2", s); }, note);
  // Runs through the eight combinations of seer, off-list and named. readMode alone gives 4 x 18
  // texts without a seer and 4 x 17 with one, 140 in all, because the note refuses the seer.
  for (int seer = 0; seer < 2; ++seer)
    for (int off = 0; off < 2; ++off)
      for (int named = 0; named < 2; ++named) {
        // The flags end up in the trace of a failure: seer 1, off 0 and named 1 give readMode seer
        // named.
        std::string flags = std::string(seer ? " seer" : "") + (off ? " off-list" : "") + (named ? " named" : "");
        std::set<std::string> readRefuses = seer ? note : std::set<std::string>{};
        cond("readMode" + flags,
             [=](const scope& s, const Row&) { return readMode("$1", seer ? "$2" : "", off, named, s); }, readRefuses);
        // A category is refused with any flags, a note only with a seer, so writeMode is planned
        // on 17 constructors without a seer and on 16 with one.
        std::set<std::string> writeRefuses = {"categoryScope"};
        if (seer) writeRefuses.insert("noteRowScope");
        cond("writeMode" + flags,
             [=](const scope& s, const Row&) { return writeMode("$1", seer ? "$2" : "", off, named, s); }, writeRefuses);
        for (int write = 0; write < 2; ++write)
          cond(std::string("documentReach") + (write ? " write" : " read") + flags,
               [=](const scope& s, const Row&) { return documentReach("$1", write, seer ? "$2" : "", off, named, s); }, {},
               documents);
        // The set from allBut is the only set here, which leaves 13 constructors. The note is
        // among them, so with a seer it is tried and must panic.
        cond("settingAdmits" + flags,
             [=](const scope& s, const Row&) { return settingAdmits("$1", seer ? "$2" : "", off, named, s); },
             seer ? note : std::set<std::string>{},
             allBut({"documentScope", "documentRowScope", "templateScope", "workspaceScope", "dependencyScope"}));
        cond("projectAdmits" + flags,
             [=](const scope& s, const Row&) { return projectAdmits("$1", seer ? "$2" : "", off, named, s); }, {},
             withProject);
        cond("ownAdmits" + flags,
             [=](const scope& s, const Row&) {
               // Takes the workspace and the own part of the scope, not the scope itself, so just
               // the constructors listed below are tried.
               return ownAdmits(s.workspace, "$1", seer ? "$2" : "", off, named, s.own);
             },
             {}, {"taskScope", "routineScope", "goalScope", "documentScope", "categoryScope"});
        // With a seer the note is left out, since inside has no way to expect a panic. Without one
        // the empty string stands in its place, which allBut ignores, so the note is tried.
        inside("settingWrites" + flags,
               [=](const scope& s, const Row&) { return settingWrites("$1", seer ? "$2" : "", off, named, s); },
               allBut({"documentScope", "documentRowScope", "templateScope", "workspaceScope", "dependencyScope",
                       "categoryScope", seer ? "noteRowScope" : ""}));
        inside("projectWrites" + flags,
               [=](const scope& s, const Row&) { return projectWrites("$1", seer ? "$2" : "", off, named, s); },
               withProject);
        inside("ownWrites" + flags,
               [=](const scope& s, const Row&) {
                 return ownWrites(s.workspace, "$1", seer ? "$2" : "", off, named, s.own);
               },
               {"taskScope", "routineScope", "goalScope", "documentScope", "categoryScope"});
        // The write form of placeAdmits needs the acl_m row around it, while the read form below
        // is a condition of its own; hence the two shapes for one builder.
        inside("placeAdmits write" + flags,
               [=](const scope& s, const Row&) { return placeAdmits("$1", true, seer ? "$2" : "", off, named, s); },
               {"documentLinkScope"});
        cond("placeAdmits read" + flags,
             [=](const scope& s, const Row&) { return placeAdmits("$1", false, seer ? "$2" : "", off, named, s); }, {},
             {"documentLinkScope"});
      }
  cond("visibleInArchive", [](const scope& s, const Row&) { return visibleInArchive("$1", s); }, {"templateScope"});
  cond("writableBy", [](const scope& s, const Row&) { return writableBy("$1", s); }, {"categoryScope"});
  cond("writableByOffList", [](const scope& s, const Row&) { return writableByOffList("$1", s); }, {"categoryScope"});
  cond("writableBySeenByOffList", [](const scope& s, const Row&) { return writableBySeenByOffList("$1", "$2", s); },
       {"categoryScope", "noteRowScope"});
  // Eight constructors are refused, so the text is planned on the other ten.
  cond("writableOpenly", [](const scope& s, const Row&) { return writableOpenly("$1", s); },
       {"documentLinkScope", "noteRowScope", "documentScope", "documentRowScope", "templateScope", "categoryScope",
        "workspaceScope", "dependencyScope"});
  for (int write = 0; write < 2; ++write)
    cond(std::string("templateReach") + (write ? " write" : " read"),
         [=](const scope& s, const Row&) { return templateReach("$1", write, s); }, {}, {"templateScope"});
  cond("noteAdmits", [](const scope& s, const Row&) { return noteAdmits("$1", s); }, {}, note);
  inside("noteWrites", [](const scope& s, const Row&) { return noteWrites("$1", s); }, note);
  // Tried on all rows, so besides planning on the two document scopes it must panic on the sixteen
  // others; a scope that slips through shows as a missing refusal.
  cond("documentHolder", [](const scope& s, const Row&) { return documentHolder("$1", s); }, allBut(documents));
  expr("documentAccess", [](const scope& s, const Row&) { return documentAccess("$1", s); }, allBut(documents));
  cond("documentCreatorReads", [](const scope& s, const Row&) { return documentCreatorReads("$1", s); },
       allBut(documents));

  // The filed and private category modes yield a value and go into a select list; the held mode
  // below yields a truth value and goes after WHERE.
  expr("itemPlaced filed", [](const scope& s, const Row&) { return itemPlaced(Placed::filed, "", s); }, allBut(filed));
  expr("itemPlaced private category seer",
       [](const scope& s, const Row&) { return itemPlaced(Placed::privateCategory, "$1", s); }, allBut(filed));
  cond("itemPlaced held seer", [](const scope& s, const Row&) { return itemPlaced(Placed::held, "$1", s); },
       allBut(filed));
  expr("filedIn", [](const scope& s, const Row&) { return filedIn(s); }, allBut(filed));
  expr("privateCategoryOf", [](const scope& s, const Row&) { return privateCategoryOf(s); }, allBut(filed));
  expr("privateCategorySeenBy", [](const scope& s, const Row&) { return privateCategorySeenBy("$1", s); },
       allBut(filed));
  // Whether something is held privately is asked of documents as well as of filed work, so eight
  // constructors are accepted here, not six.
  std::set<std::string> held = filed;
  held.insert(documents.begin(), documents.end());
  cond("heldPrivately", [](const scope& s, const Row&) { return heldPrivately(s); }, allBut(held));
  cond("heldPrivatelySeenBy", [](const scope& s, const Row&) { return heldPrivatelySeenBy("$1", s); }, allBut(held));
  cond("documentHeldAs", [](const scope& s, const Row&) { return documentHeldAs("", s); }, allBut(documents));
  cond("documentHeldAs seer", [](const scope& s, const Row&) { return documentHeldAs("$1", s); }, allBut(documents));
  expr("documentCategories", [](const scope& s, const Row&) { return documentCategories(s); }, allBut(documents));
  expr("documentFiledIn", [](const scope& s, const Row&) { return documentFiledIn(s); }, allBut(documents));
  cond("documentWriterBlindSeenBy", [](const scope& s, const Row&) { return documentWriterBlindSeenBy("$1", s); },
       allBut(documents));
  // Narrower than filed: a routine and a goal can be filed, but linkKey must panic on them.
  expr("linkKey", [](const scope& s, const Row&) { return linkKey(s); },
       allBut({"projectScope", "milestoneScope", "taskScope", "taskActivityScope"}));
  // The builders from here to ownRestrictedRows that take an own condition get it from ownOf,
  // which needs the row and not just the scope.
  cond("visibleOrOwn", [](const scope& s, const Row& r) { return visibleOrOwn(ownOf(r), "$1", s); });
  cond("rowsFor with own", [](const scope& s, const Row& r) { return rowsFor(true, ownOf(r), "$1", s); });
  cond("rowsFor without own", [](const scope& s, const Row& r) { return rowsFor(false, ownOf(r), "$1", s); });
  cond("ownFormerRows", [](const scope& s, const Row& r) { return ownFormerRows(ownOf(r), "$1", s); });
  cond("ownRestrictedRows", [](const scope& s, const Row& r) { return ownRestrictedRows(ownOf(r), "$1", s); });
  cond("insideRestriction", [](const scope& s, const Row&) { return insideRestriction(s); });
  expr("projectAccess", [](const scope& s, const Row&) { return projectAccess("$1", s); }, documents);
  // The first argument is the creator expression and the second the actor, so $2 comes before $1
  // in the call. Both numbers must still appear in a text that uses either, or the gap would fail.
  cond("creatorReads", [](const scope& s, const Row&) { return creatorReads("$2", "$1", s); }, documents);
  cond("memberOf", [](const scope& s, const Row&) { return memberOf(s.workspace, "$1"); });
  cond("visibleIncludingArchived", [](const scope& s, const Row&) { return visibleIncludingArchived(s.workspace, "$1"); });
  expr("viewerCount", [](const scope& s, const Row&) { return viewerCount(s.workspace); });
  return b;
}

// Puts the text where its shape allows it, over the FROM item of the row, so that its columns
// resolve.
std::string wrap(const Builder& b, const Row& r, const std::string& text) {
  switch (b.shape) {
    case Shape::condition: return "SELECT 1 FROM " + std::string(r.from) + " WHERE " + text;
    case Shape::expression: return "SELECT " + text + " FROM " + std::string(r.from);
    case Shape::insideMembership:
      // Declares acl_m and nothing else from the membership query, so a fragment that needed acl_w
      // as well would fail to plan.
      return "SELECT 1 FROM " + std::string(r.from) + " WHERE EXISTS(SELECT 1 FROM memberships acl_m WHERE " + text + ")";
  }
  // Not reached for the three shapes; a function that returns a string needs a value on the path
  // past the switch.
  return text;
}

// Crosses each builder with each row, and for a pair that is tried checks first whether it panics,
// then the text by lint, then the plan. The checks do not stop the test, so one run reports all
// the pairs that fail.
TEST(AccessPlans, EveryBuilderOnEveryConstructorItAcceptsPlans) {
  TestDatabase db;
  int planned = 0;
  for (const Builder& b : builders()) {
    for (const Row& r : rows) {
      // An empty only means no restriction, not that nothing is accepted.
      if (!b.only.empty() && !b.only.count(r.constructor)) continue;
      SCOPED_TRACE(b.name + " on " + r.constructor);
      scope s = r.make(r.alias);
      std::string text;
      bool refused = false;
      try {
        text = b.build(s, r);
      } catch (const base::Panic&) {
        // Only a Panic counts as a refusal; another exception leaves the loop and fails the test.
        refused = true;
      }
      // Fails both ways: on a panic nobody expected, and on a constructor that should be refused
      // but gives a text.
      EXPECT_EQ(refused, b.refuses.count(r.constructor) == 1);
      if (refused) continue;
      std::string sql = wrap(b, r, text);
      EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << sql;
      EXPECT_EQ(db.planFailure(sql), std::nullopt) << sql;
      ++planned;
    }
  }
  // Keeps the test from passing on next to nothing, for instance after an only set is misspelt and
  // its builder is skipped on all rows. It is a floor, so new builders do not change it.
  EXPECT_GT(planned, 500);
}

// Plans the builders that do not take a scope of one of the rows, or that take a placeholder where
// a column usually stands. rosterShows appears both with columns of mm and with parameters alone,
// and the workspace scopes are built on $2, which PostgreSQL must give a type from its context.
TEST(AccessPlans, TheSmallBuildersPlan) {
  TestDatabase db;
  const std::vector<std::string> sql = {
      "SELECT " + sharedWorkspacesOf("$1"),
      "SELECT 1 FROM workspace_categories c WHERE " + categoryLabelled("c"),
      "SELECT 1 FROM memberships mm WHERE " + rosterShows("mm.account_id", "mm.workspace_id", "$1"),
      "SELECT 1 FROM memberships mm WHERE " + rosterShows("$2", "$3", "$1"),
      "SELECT 1 FROM workspaces x WHERE " + visibleTo("$1", workspaceScope("$2")),
      "SELECT 1 FROM workspaces x WHERE " + writableBy("$1", workspaceScope("$2")),
  };
  // Tries each mode without and with a seer, six texts in all.
  for (Placed mode : {Placed::filed, Placed::privateCategory, Placed::held})
    for (const char* seer : {"", "$1"}) {
      std::string p = placePlaced("d.workspace_id", mode, seer);
      // The held mode is a condition and goes after WHERE, the other two are values and are
      // selected. The join declares the link row as acl_b for all three.
      std::string text = mode == Placed::held ? "SELECT 1 FROM documents d JOIN document_links acl_b ON acl_b.document_id=d.id WHERE " + p
                                               : "SELECT " + p + " FROM documents d JOIN document_links acl_b ON acl_b.document_id=d.id";
      EXPECT_EQ(testing::lintSQL(text), std::vector<std::string>{}) << text;
      EXPECT_EQ(db.planFailure(text), std::nullopt) << text;
    }
  for (const std::string& text : sql) {
    EXPECT_EQ(testing::lintSQL(text), std::vector<std::string>{}) << text;
    EXPECT_EQ(db.planFailure(text), std::nullopt) << text;
  }
}

// The same two checks for the whole catalogue, with the wrapping done by checkingSQL(). The values
// must have been kept, and the trace adds the map key in brackets, since many values can share a
// name.
TEST(AccessPlans, EveryRegistryValuePlans) {
  TestDatabase db;
  for (const CatalogueValue& v : catalogueValues()) {
    SCOPED_TRACE(v.name + (v.key ? "[" + *v.key + "]" : ""));
    auto sql = checkingSQL(v);
    // Patterns and texts have no SQL to plan.
    if (!sql) continue;
    EXPECT_EQ(testing::lintSQL(*sql), std::vector<std::string>{}) << *sql;
    EXPECT_EQ(db.planFailure(*sql), std::nullopt) << *sql;
  }
}

// A blank lost between two pieces reads as one word to PostgreSQL: both layers catch it.
TEST(AccessPlans, AMissingBlankIsCaught) {
  TestDatabase db;
  std::string text = visibleTo("$1", taskScope("t"));
  // A text without this piece would make the test meaningless, so it stops here.
  size_t at = text.find(" AND ");
  ASSERT_NE(at, std::string::npos);
  // Drops only the blank before the first AND, so a AND b becomes aAND b.
  std::string broken = text.substr(0, at) + text.substr(at + 1);
  std::string sql = "SELECT 1 FROM tasks t WHERE " + broken;
  EXPECT_NE(testing::lintSQL(sql), std::vector<std::string>{});
  auto failure = db.planFailure(sql);
  ASSERT_TRUE(failure.has_value());
  // The failure names the step it came from; a glued word already fails in PREPARE, before a plan
  // is asked for.
  EXPECT_NE(failure->find("PREPARE"), std::string::npos) << *failure;
  // The unbroken text plans, so the missing blank alone caused the failure.
  EXPECT_EQ(db.planFailure("SELECT 1 FROM tasks t WHERE " + text), std::nullopt);
}

// An untyped parameter that the text never places fails to prepare: a skipped number shows.
TEST(AccessPlans, ASkippedParameterIsCaught) {
  TestDatabase db;
  // The only number used is $2. PostgreSQL then knows of a $1 as well but finds nothing to take
  // its type from.
  std::string sql = "SELECT 1 FROM tasks t WHERE " + visibleTo("$2", taskScope("t"));
  EXPECT_NE(testing::lintSQL(sql), std::vector<std::string>{});
  EXPECT_TRUE(db.planFailure(sql).has_value());
}

// Planning catches what PREPARE does not: an ON CONFLICT with no unique index to match.
TEST(AccessPlans, PlanningCatchesAMissingConflictTarget) {
  TestDatabase db;
  std::string sql =
      "INSERT INTO project_access (project_id,account_id,level) VALUES ($1,$2,'read') ON CONFLICT (account_id) DO NOTHING";
  auto failure = db.planFailure(sql);
  ASSERT_TRUE(failure.has_value());
  // Reaching this step shows that PREPARE accepted the statement: PostgreSQL looks for the
  // matching unique index when it plans.
  EXPECT_NE(failure->find("EXPLAIN EXECUTE"), std::string::npos) << *failure;
}

// Tests the lint without a database. The cases marked false matter as much as the others, since a
// lint that reports good SQL would fail the plan tests above.
TEST(SQLLint, CatchesWhatReadsBadly) {
  struct Case {
    const char* sql;
    bool bad;
  };
  // The bad cases are glued words, a skipped parameter, unbalanced brackets and an empty IN list.
  // The good ones show that falseFROM inside a quoted string is left alone, and that a bracket
  // right after EXISTS is no fault.
  const Case cases[] = {
      {"SELECT 1 WHERE falseFROM", true},
      {"SELECT NULLORDER BY 1", true},
      {"SELECT 1 WHERE $1AND true", true},
      {"SELECT 1 WHERE $1 AND $3", true},
      {"SELECT (1", true},
      {"SELECT 1)", true},
      {"SELECT 1 WHERE x IN ()", true},
      {"SELECT 1 WHERE x IN (1) UNION SELECT 2", false},
      {"SELECT 'falseFROM' WHERE NOT EXISTS(SELECT 1)", false},
      {"SELECT acl_m.role FROM memberships acl_m WHERE acl_m.account_id=$1 AND $2 IS NULL", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!testing::lintSQL(c.sql).empty(), c.bad) << c.sql;
  // One argument and a hundred more make 101 in a single call. The brackets balance and nothing is
  // glued, so the length of the list is what the lint has to report.
  std::string call = "SELECT coalesce(1";
  for (int i = 0; i < 100; ++i) call += ",1";
  EXPECT_FALSE(testing::lintSQL(call + ")").empty());
}

}  // namespace
}  // namespace velkin::store
