// The category fragments: the reserved ctg_ aliases, which category a piece of work shows, and a
// category's place among those its reader reads.
#include "store/fragments/categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "sql_lint.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// Bound as $1, so that the same query can be compared between two readers.
const std::string owner = "a3000000-0000-0000-0000-000000000001", member = "a3000000-0000-0000-0000-000000000002";

// Gives the panic's text, or empty text when f returns normally. Exceptions of other types pass
// through and fail the test.
std::string panicText(const std::function<void()>& f) {
  try {
    f();
  } catch (const base::Panic& p) {
    return p.what();
  }
  return "";
}

TEST(CategoryAlias, RefusesTheReservedPrefixInAnyCase) {
  const std::string refused =
      "core: the category fragments declare the aliases that start ctg_; a row or an actor expression never names "
      "one: ";
  struct Case {
    std::string alias, actor;
  };
  // The first three cases vary the letter case of the alias. The last two put the prefix inside a
  // longer actor, which shows that the actor is searched beyond its start.
  for (const Case& c : std::vector<Case>{{"ctg_p", "$1"}, {"CTG_p", "$1"}, {"Ctg_k", "$1"}, {"t", "t.ctg_x"},
                                         {"t", "(SELECT CTG_c.id)"}})
    EXPECT_EQ(panicText([&] { categoryAlias(c.alias, c.actor); }), refused + c.alias + ", " + c.actor) << c.alias;
  EXPECT_EQ(categoryAlias("t", "$1"), "t");
  // The reserved letters are allowed in an alias when they do not begin it.
  EXPECT_EQ(categoryAlias("tctg_", "$1"), "tctg_");
  // This alias passes the ctg_ check and is refused by the later rowAlias call.
  EXPECT_NE(panicText([] { categoryAlias("acl_t", "$1"); }), "");
}

TEST(CategoryShown, TheKindIsCheckedAfterTheAlias) {
  // The alias is valid here, so the call gets past categoryAlias and falls through the kinds to
  // the last panic.
  EXPECT_EQ(panicText([] { categoryShown("document", "t", "$1"); }),
            "core: a kind of work that takes no category: document");
  // Both arguments are wrong, and the alias message wins because categoryShown checks the alias
  // before it looks at the kind.
  EXPECT_NE(panicText([] { categoryShown("document", "ctg_t", "$1"); }).find("declare the aliases"), std::string::npos);
  // A step has to reach its routine through routine_id; matching on the step's own id would pick
  // an unrelated routine or none.
  EXPECT_NE(categoryShown("routine_step", "s", "$1").find("ctg_r.id=s.routine_id"), std::string::npos);
}

class Categories : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so each one loads the rows into its own
  // TestDatabase member.
  void SetUp() override { db.runFile("category_note_fixture.sql"); }
  // The actor is the sole parameter, so SQL passed here may use $1 and no higher number.
  std::string value(const std::string& sql, const std::string& actor) { return db.value(sql, {actor}); }
  TestDatabase db;
};

TEST_F(Categories, WhichCategoryWorkShows) {
  auto shown = [&](const std::string& kind, const std::string& from, const std::string& a) {
    return value("SELECT COALESCE(" + categoryNameShown(kind, a, "$1") + ",'<none>') " + from, member);
  };
  // This result comes from the ELSE branch, where the task's own row carries the category.
  EXPECT_EQ(shown("task", "FROM tasks t WHERE t.title='filed task'", "t"), "open");
  // A task in a project shows the project's category, even when the project has none.
  EXPECT_EQ(shown("task", "FROM tasks t WHERE t.title='filed task in project'", "t"), "<none>");
  EXPECT_EQ(shown("routine", "FROM routines r", "r"), "open");
  // The step reads the same category as the routine above, through its routine_id.
  EXPECT_EQ(shown("routine_step", "FROM routine_tasks s", "s"), "open");
  EXPECT_EQ(shown("project", "FROM projects p", "p"), "<none>");
}

TEST_F(Categories, LiveOrPrivateCategoriesAndTheirPlaces) {
  auto live = [&](const std::string& name, const std::string& actor) {
    // The name is pasted between single quotes, so it must not contain one.
    return value("SELECT COALESCE(" + categoryLive("c.id", "$1") + "::text,'<null>') FROM workspace_categories c WHERE "
                 "c.name='" + name + "'",
                 actor);
  };
  // Archived and private together still give an id; archived and open, on the next line, give
  // NULL.
  EXPECT_EQ(live("archived private", owner), "c3000000-0000-0000-0000-000000000005");
  EXPECT_EQ(live("archived open", owner), "<null>");
  // The category is hidden by the reader's scope here, not by archiving.
  EXPECT_EQ(live("private", member), "<null>");
  auto places = [&](const std::string& actor) {
    // The private category is left out of the listed rows, but the count inside categoryPlace
    // still includes it for a reader who may see it.
    return db.column("SELECT c.name||'='||COALESCE((" + categoryPlace("c", "$1") +
                         ")::text,'<null>') FROM workspace_categories c WHERE c.name<>'private' ORDER BY c.position",
                     {actor});
  };
  // The member cannot read the private category, so the two open ones are numbered 1 and 2.
  EXPECT_EQ(places(member), (std::vector<std::string>{"open=1", "open too=2", "archived open=<null>",
                                                      "archived private=<null>"}));
  // For the owner the private category takes place 2 and moves the next one to 3, although its own
  // row is not listed.
  EXPECT_EQ(places(owner), (std::vector<std::string>{"open=1", "open too=3", "archived open=<null>",
                                                     "archived private=<null>"}));
}

// No fixture is loaded: the texts are linted and planned, and the category rules are left to the
// tests above.
TEST(CategoryFragments, EveryBuilderPlans) {
  TestDatabase db;
  // Each table gets the alias t, so one alias serves all five kinds.
  const std::pair<const char*, const char*> rows[] = {
      {"task", "tasks t"}, {"project", "projects t"}, {"routine", "routines t"}, {"routine_step", "routine_tasks t"},
      {"goal", "goals t"}};
  std::vector<std::string> texts;
  for (const auto& [kind, from] : rows) {
    texts.push_back(std::string("SELECT ") + categoryShown(kind, "t", "$1") + " FROM " + from);
    texts.push_back(std::string("SELECT ") + categoryNameShown(kind, "t", "$1") + " FROM " + from);
  }
  texts.push_back("SELECT " + categoryPlace("c", "$1") + " FROM workspace_categories c");
  // The fragment begins at FROM and needs a select list in front. The cast tells the planner the
  // type of $2.
  texts.push_back("SELECT 1 " + categoriesCounted("$2::uuid", "$1"));
  for (const std::string& sql : texts) {
    EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{}) << sql.substr(0, 100);
    EXPECT_EQ(db.planFailure(sql), std::nullopt) << sql.substr(0, 100);
  }
}

}  // namespace
}  // namespace velkin::store
