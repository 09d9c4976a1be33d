// Export kinds: the two constructors and their limits, the assignee value of an exported item, and
// the switchable mail kinds read from mail's table.
#include "store/readers/export_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "store_build_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// The fields are distinct (f0, f1 and so on) but share the expression t.id, so the list can be any
// length and still plan against tasks t.
std::vector<exportPair> pairs(size_t n) {
  std::vector<exportPair> out;
  for (size_t i = 0; i < n; ++i) out.push_back({'f' + std::to_string(i), "t.id"});
  return out;
}

TEST(ExportKinds, TheQueryOfAKind) {
  exportKind k = exportKindOf("k", "t", "FROM t x", {{"a", "x.a"}, {"b", "x.b"}});
  EXPECT_EQ(k.query, "SELECT json_build_object('a',x.a,'b',x.b)::text FROM t x");
  EXPECT_EQ(k.fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(k.name, "k");
  EXPECT_EQ(k.table, "t");
  // The constructor fills in a statement and leaves the read function empty, which is how a query
  // kind differs from one that is read in the program.
  EXPECT_FALSE(k.read);
  exportKind empty = exportKindOf("e", "t", " FROM t", {});
  // The clause is appended as given, so its own leading space gives two spaces here. exportKindOf
  // takes the table from its argument and does not match the clause against the pattern.
  EXPECT_EQ(empty.query, "SELECT json_build_object()::text  FROM t");
  EXPECT_TRUE(empty.fields.empty());
}

TEST(ExportKinds, TheTableIsTheFirstTheClauseNames) {
  EXPECT_EQ(newExportKind("tasks", "FROM tasks t WHERE t.created_by=$1::uuid", {{"id", "t.id"}}).table, "tasks");
  // Each clause misses the pattern for a different reason: a leading space, no FROM at the start,
  // no space after the table, and an upper-case letter.
  for (const char* from : {" FROM tasks t", "(SELECT 1) x", "FROM tasks", "FROM Tasks t"}) {
    try {
      newExportKind("k", from, {});
      ADD_FAILURE() << from;
    } catch (const base::Panic& p) {
      EXPECT_STREQ(p.what(), "core: an export kind reads no table first: k");
    }
  }
}

TEST(ExportKinds, AtMostFiftyFieldsTheServerTakes) {
  TestDatabase db;
  exportKind fifty = newExportKind("tasks", "FROM tasks t", pairs(50));
  EXPECT_EQ(db.planFailure(fifty.query), std::nullopt);
  // One pair more is more than the server takes.
  std::string more = fifty.query;
  // The extra pair goes in just before the closing parenthesis of json_build_object, which makes
  // 51 pairs or 102 arguments. Editing the text gets past the check in exportKindOf, so the
  // refusal comes from the server itself.
  more.insert(more.find(")::text"), ",'f50',t.id");
  auto refused = db.planFailure(more);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("cannot pass more than 100 arguments"), std::string::npos) << *refused;
  EXPECT_THROW(exportKindOf("tasks", "tasks", "FROM tasks t", pairs(51)), base::Panic);
}

TEST(ExportKinds, WhoAnItemIsAssignedTo) {
  TestDatabase db;
  db.runFile("assignee_fixture.sql");
  const std::string member = "a2000000-0000-0000-0000-000000000002";
  // COALESCE makes the NULL of an unassigned item visible; without it the whole concatenation,
  // title included, would be NULL.
  EXPECT_EQ(db.column("SELECT t.title||'='||COALESCE(" + exportAssignees("task", "t.id") +
                          ",'<null>') FROM tasks t WHERE t.workspace_id='e2000000-0000-0000-0000-000000000001' "
                          "ORDER BY t.id",
                      {member}),
            (std::vector<std::string>{"unheld=<null>", "held by member=you", "held by viewer=another member",
                                      "done, held by viewer=another member", "private, held by viewer=another member",
                                      "owner and member=you"}));
}

class MailKinds : public ::testing::Test {
 protected:
  // The mail kinds outlive a test, so the table of mail is put back for whatever runs next in the
  // same process.
  void TearDown() override { setMailKinds(testing::mailKindsOfMail()); }
};

TEST_F(MailKinds, TheSwitchableKindsOfMailsTable) {
  EXPECT_EQ(switchableMailKinds(), "('welcome',true,0),('setup_work_added',true,1)");
  TestDatabase db;
  // Planning the rows under three column names shows that the text is a well-formed VALUES list.
  EXPECT_EQ(db.planFailure("SELECT * FROM (VALUES " + switchableMailKinds() + ") k(kind,enabled,position)"),
            std::nullopt);
}

TEST_F(MailKinds, PositionsCountEveryKind) {
  // The first kind gives no row but still takes position 0, so the other two start at 1.
  setMailKinds({{"always", false, false}, {"on", true, true}, {"other", true, false}});
  EXPECT_EQ(switchableMailKinds(), "('on',true,1),('other',false,2)");
}

TEST_F(MailKinds, NoSwitchableKindPanics) {
  // Two different checks panic here: this table has a kind but no switchable one, while the empty
  // table below counts as not given.
  setMailKinds({{"always", false, false}});
  EXPECT_THROW(switchableMailKinds(), base::Panic);
  setMailKinds({});
  EXPECT_THROW(switchableMailKinds(), base::Panic);
}

}  // namespace
}  // namespace velkin::store
