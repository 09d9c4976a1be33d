/*
 * Checks which aliases and expressions the guards hand back unchanged and which they refuse, down
 * to the exact panic text. Each table runs its cases through panicOf, which gives an empty string
 * when nothing panicked; the returned value is compared inside the lambda and the panic text after
 * it. The last test asks a PostgreSQL database whether the refused spellings really reach the
 * alias.
 */
#include "store/rules/guards.h"

#include <gtest/gtest.h>

#include <string>

#include "base/panic/panic.h"
#include "panic_testing.h"
#include "postgres_testing.h"

namespace velkin::store {
namespace {

// These repeat the messages in guards.cpp word for word, and the refused text is expected right
// after them, so a change of wording there must be made here too.
const std::string aliasText = "core: a scope needs the alias of its row, and not one that starts acl_: ";
const std::string expressionText = "core: a scope needs an expression of its row, and not one that names an acl_ alias: ";
const std::string actorText =
    "core: an actor expression is a placeholder or a column of the row, and never names the aliases m, w or acl_: ";

using testing::panicOf;

// The name m passes as a row alias, although an actor may not name it. The quoted form fails on
// the pattern, which allows no quotes, before the prefix matters.
TEST(Guards, RowAlias) {
  struct Case {
    const char* alias;
    bool passes;
  };
  const Case cases[] = {
      {"t", true},      {"_x", true},    {"am", true},    {"Task_2", true}, {"m", true},
      {"", false},      {"1t", false},   {"t.x", false},  {"acl_x", false}, {"acl_", false},
      {"ACL_x", false}, {"Acl_R", false}, {"\"acl_r\"", false}, {"t x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    // When the guard panics, the inner comparison is never reached, and the comparison after it
    // decides the case.
    std::string got = panicOf([&] { EXPECT_EQ(rowAlias(c.alias), c.alias); });
    EXPECT_EQ(got, c.passes ? "" : aliasText + c.alias);
  }
}

TEST(Guards, RowExpression) {
  struct Case {
    const char* expression;
    bool passes;
  };
  // Spaces around an expression must survive, since the guard does not trim. Unlike the alias
  // check, the search for acl_ covers the whole text, so a leading quote does not hide it.
  const Case cases[] = {
      {"$2", true},   {" t.workspace_id ", true}, {"x.id", true},         {"", false},
      {" \t", false}, {"acl_m.workspace_id", false}, {"ACL_M.workspace_id", false}, {"\"acl_m\".id", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string got = panicOf([&] { EXPECT_EQ(rowExpression(c.expression), c.expression); });
    EXPECT_EQ(got, c.passes ? "" : expressionText + c.expression);
  }
}

TEST(Guards, ActorExpression) {
  struct Case {
    const char* expression;
    bool passes;
  };
  // Only a whole name m or w before a dot is refused. In am.created_by a letter stands before the
  // m, and in m_x.y an underscore follows it, so both pass; in $1=m.x the equals sign starts a new
  // name and the case is refused.
  const Case cases[] = {
      {"$1", true},          {"d.created_by", true}, {"am.created_by", true}, {"mw.x", true},
      {"sum.x", true},       {"m_x.y", true},        {"", false},             {"  ", false},
      {"m.created_by", false}, {"w.id", false},      {"(m.x)", false},        {"$1=m.x", false},
      {"M.created_by", false}, {"W.id", false},      {"\"m\".created_by", false}, {"\"W\".id", false},
      {"acl_a.id", false},   {"Acl_A.id", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string got = panicOf([&] { EXPECT_EQ(actorExpression(c.expression), c.expression); });
    EXPECT_EQ(got, c.passes ? "" : actorText + c.expression);
  }
}

// Blank in any white space, ASCII or not, is refused by both checks; the checks give back the
// argument itself.
TEST(Guards, BlankExpressions) {
  struct Case {
    std::string expression;
    bool passes;
  };
  // The lone byte \xA0 passes while \xC2\xA0 is blank, so blankness goes by whole UTF-8 characters
  // and not by single bytes.
  const Case cases[] = {
      {"\n", false},          {"\xC2\xA0", false},      {"\xE3\x80\x80\t", false}, {"\xC2\x85 \xE2\x80\xA8", false},
      {"\t$1", true},         {"\xC2\xA0$1", true},    {"\xE2\x80\x8B", true},      {"\x1F", true},
      {"\xA0", true},         {"!", true},             {"~ ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string_view given = c.expression;
    // Comparing the data pointers proves that the view points into the argument; a copy with equal
    // text would fail.
    std::string got = panicOf([&] { EXPECT_EQ(checkedRowExpression(given).data(), given.data()); });
    EXPECT_EQ(got, c.passes ? "" : expressionText + c.expression);
    got = panicOf([&] { EXPECT_EQ(checkedActor(given).data(), given.data()); });
    EXPECT_EQ(got, c.passes ? "" : actorText + c.expression);
  }
}

// PostgreSQL binds a name to its dot across white space and comments and decodes U& names, so each
// of these names the alias m, w or an acl_ one; both guards refuse them, and any U&" at all. A dot
// after a gap that follows no name, and a gap before a dot inside a string, are not qualifiers.
TEST(Guards, HiddenQualifiers) {
  struct Case {
    std::string expression;
    bool passes;
  };
  // The scan does not ask which name stands before the gap, so t .account_id is refused along with
  // m .account_id. In t.x * .5 the star ends the name, and in (t.x) .5 the bracket does, so the
  // later dot counts as a number's. The U&" search runs before quotes are considered, which is why
  // it is refused even inside a string.
  const Case cases[] = {
      {"m .account_id", false},
      {"m\t.account_id", false},
      {"m\n.account_id", false},
      {"m/**/.account_id", false},
      {"m/* /* nested */ */.account_id", false},
      {"m--why\n.account_id", false},
      {"\"m\" .account_id", false},
      {"W .id", false},
      {"$1=m .x", false},
      {"t .account_id", false},
      {"U&\"\\006d\".account_id", false},
      {"u&\"\\006d\".account_id", false},
      {"U&\"acl\\005fr\".workspace_id", false},
      {"U&\"x\"", false},
      {"coalesce(U&\"m\".x)", false},
      {"t.account_id", true},
      {"t.x * .5", true},
      {"t.x IN (1, .5)", true},
      {"(t.x) .5", true},
      {"' m .x'", true},
      {"E'\\' .x' || t.y", true},
      {"'U&\"m\"'", false},
      {"\"a b\".x", true},
      {"$2 ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string got = panicOf([&] { EXPECT_EQ(rowExpression(c.expression), c.expression); });
    EXPECT_EQ(got, c.passes ? "" : expressionText + c.expression);
    got = panicOf([&] { EXPECT_EQ(actorExpression(c.expression), c.expression); });
    EXPECT_EQ(got, c.passes ? "" : actorText + c.expression);
  }
}

// What the refused forms are to PostgreSQL: each names the column of the alias m or acl_r.
TEST(Guards, HiddenQualifiersBindToTheAlias) {
  // Only m has account_id and only acl_r has workspace_id, so getting 'bound' back shows that the
  // spelling resolved to that alias.
  testing::TestDatabase db;
  for (const char* expression : {"m .account_id", "m/**/.account_id", "m--\n.account_id", "U&\"\\006d\".account_id",
                                 "U&\"acl\\005fr\".workspace_id"})
    EXPECT_EQ(db.value(std::string("SELECT ") + expression +
                       "::text FROM (SELECT 'bound' AS account_id) m, (SELECT 'bound' AS workspace_id) acl_r"),
              "bound")
        << expression;
}

}  // namespace
}  // namespace velkin::store
