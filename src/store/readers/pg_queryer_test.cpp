// The query interface over libpq against the test cluster: the binary values it scans, what it
// refuses, and a failure that arrives after the first rows.
#include "store/readers/pg_queryer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

class PgQueryer : public ::testing::Test {
 protected:
  // QueryRow's scanner is a temporary that lives to the end of this expression, long enough for
  // Scan to fill the caller's variables and give back its error.
  ErrorRef scanOne(const std::string& sql, std::vector<Destination> d, const std::vector<Argument>& args = {}) {
    return q.QueryRow(ctx, sql, args)->Scan(d);
  }
  TestDatabase db;
  // Borrows the connection of db, so db stays declared above it: members are destroyed in reverse
  // order.
  pgQueryer q{db.connection()};
  base::Context ctx = base::Context::background();
};

TEST_F(PgQueryer, ScansTheValuesTheReadersUse) {
  std::string text;
  std::int16_t small = 0;
  std::int64_t big = 0;
  bool flag = false;
  base::Timestamp at;
  // Starts engaged, so the check below proves that a NULL resets the optional and does not merely
  // leave it alone.
  std::optional<base::Timestamp> none = base::Timestamp{};
  std::vector<std::string> list;
  std::optional<std::string> untyped;
  // The bigint is 2^31, one more than a signed 32-bit integer holds. The timestamp lies one
  // microsecond before 2000-01-01 UTC, the zero of the server's binary format, so it arrives as
  // -1.
  ASSERT_EQ(scanOne("SELECT 'é'::text,(-1)::smallint,2147483648::bigint,true,'1999-12-31 23:59:59.999999+00'::timestamptz,"
                    "NULL::timestamptz,'{a,\"b c\"}'::text[],$1::text",
                    {&text, &small, &big, &flag, &at, &none, &list, &untyped}, {std::string("given")}),
            nullptr);
  EXPECT_EQ(text, "é");
  EXPECT_EQ(small, -1);
  EXPECT_EQ(big, 2147483648);
  EXPECT_TRUE(flag);
  EXPECT_EQ(base::formatRFC3339Nano(at), "1999-12-31T23:59:59.999999Z");
  EXPECT_FALSE(none);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(untyped, "given");
  std::int64_t widened = 0;
  ASSERT_EQ(scanOne("SELECT 7::integer", {&widened}), nullptr);
  EXPECT_EQ(widened, 7);
}

TEST_F(PgQueryer, RefusesWhatDoesNotFit) {
  std::string text;
  std::int16_t small = 0;
  std::vector<std::string> list;
  base::Timestamp at;
  struct Case {
    std::string sql;
    Destination into;
  };
  // The integer 1 would fit a smallint destination by value and is still refused. The last case
  // has two columns for one destination.
  const std::vector<Case> cases = {
      {"SELECT NULL::text", &text},         {"SELECT 1::integer", &small},
      {"SELECT 1::integer", &text},         {"SELECT '{a,NULL}'::text[]", &list},
      {"SELECT 'infinity'::timestamptz", &at}, {"SELECT 'a'::text,'b'::text", &text},
  };
  for (const Case& c : cases) EXPECT_NE(scanOne(c.sql, {c.into}), nullptr) << c.sql;
  EXPECT_TRUE(errorIs(scanOne("SELECT 'a'::text WHERE false", {&text}).get(), errNoRows));
}

TEST_F(PgQueryer, AFailureAfterTheFirstRowsEndsTheIteration) {
  // g=1 gives 5, g=2 gives 10 and g=3 divides by zero. Query has succeeded by then, so the failure
  // shows only once the rows are walked, and the two good rows are dropped with it.
  QueryResult r = q.Query(ctx, "SELECT (10/(3-g))::bigint FROM generate_series(1,5) g", {});
  ASSERT_EQ(r.error, nullptr);
  Collected<std::int64_t> rows = collectRows<std::int64_t>(*r.rows, [](scanner& s, std::int64_t& v) {
    const Destination d[] = {&v};
    return s.Scan(d);
  });
  ASSERT_NE(rows.error, nullptr);
  EXPECT_NE(rows.error->text().find("division by zero"), std::string::npos) << rows.error->text();
  EXPECT_TRUE(rows.records.empty());
}

TEST_F(PgQueryer, AStatementTheServerRefusesFailsTheQuery) {
  QueryResult r = q.Query(ctx, "SELECT nothing FROM nowhere", {});
  ASSERT_NE(r.error, nullptr);
  EXPECT_EQ(r.rows, nullptr);
  // The statement is valid, so only the canceled context can make it fail.
  base::Context canceled = base::Context::background().withCancel();
  canceled.cancel();
  EXPECT_NE(q.Query(canceled, "SELECT 1", {}).error, nullptr);
}

}  // namespace
}  // namespace velkin::store
