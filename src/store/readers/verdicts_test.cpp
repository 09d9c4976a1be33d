// Verdict rows: the streamed export of an account's verdicts, on a fixture where the clearer is the
// exporter, another member, unrecorded, or an account that is gone; the scan of one verdict.
#include "store/readers/verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"
#include "sql_lint.h"
#include "store/readers/pg_queryer.h"
#include "store/refusals/refusals.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

const std::string exporter = "a4000000-0000-0000-0000-000000000001", other = "a4000000-0000-0000-0000-000000000002";
constexpr std::string_view byRecorder = " FROM routine_task_completions c WHERE c.recorded_by=$1::uuid";

class Verdicts : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("export_fixture.sql"); }

  // Copies each verdict, since the callback's reference does not outlast its row. The order by day
  // gives the indexes used in the tests their meaning.
  std::vector<Verdict> verdicts(const std::string& account, std::string_view conditions) {
    std::vector<Verdict> out;
    ErrorRef e = eachVerdict(
        ctx, q, account, byRecorder, [&](const Verdict& v) -> ErrorRef {
          out.push_back(v);
          return nullptr;
        },
        conditions, " ORDER BY c.completed_on");
    EXPECT_EQ(e, nullptr) << (e ? e->text() : "");
    return out;
  }

  TestDatabase db;
  pgQueryer q{db.connection()};
  base::Context ctx = base::Context::background();
};

// Who cleared a verdict comes from the ids: "you" only when the exporter did; a clearer that is not
// recorded or whose account is gone is "another member".
TEST_F(Verdicts, TheExportOfTheAccountsVerdicts) {
  std::vector<std::string> emitted;
  ErrorRef e = exportVerdictRows(ctx, q, exporter, {}, [&](std::string_view object) -> ErrorRef {
    emitted.emplace_back(object);
    return nullptr;
  });
  ASSERT_EQ(e, nullptr) << e->text();
  // The id, day and recording time all follow n: "2" gives an id ending in 2, day 2026-01-02 and
  // 09:00 on that day. Verdict 5 alone has revision 3.
  auto cleared = [](const std::string& n, const std::string& step, const std::string& by, const std::string& at) {
    return R"({"id":"c4000000-0000-0000-0000-00000000000)" + n + R"(","step_id":"d4000000-0000-0000-0000-0000000000)" +
           step + R"(","day":"2026-01-0)" + n + R"(","state":"cleared","note":"","recorded_at":"2026-01-0)" + n +
           R"(T09:00:00Z","cleared_by":)" + by + R"(,"cleared_at":)" + at + R"(,"revision":)" + (n == "5" ? "3" : "2") +
           R"(,"round":0})";
  };
  const std::vector<std::string> expected = {
      cleared("1", "12", R"("you")", R"("2026-01-01T10:00:00Z")"),
      cleared("2", "11", R"("another member")", R"("2026-01-02T10:00:00Z")"),
      cleared("3", "11", R"("another member")", R"("2026-01-03T10:00:00Z")"),
      cleared("4", "11", R"("another member")", R"("2026-01-04T10:00:00Z")"),
      cleared("5", "11", "null", "null"),
      R"({"id":"c4000000-0000-0000-0000-000000000006","step_id":"d4000000-0000-0000-0000-000000000011","day":"2026-01-06","state":"skipped","note":"\u003cb\u003e\u0026\"x\"","recorded_at":"2026-01-06T09:00:00.5Z","cleared_by":null,"cleared_at":null,"revision":1,"round":1})",
      R"({"id":"c4000000-0000-0000-0000-000000000008","step_id":"d4000000-0000-0000-0000-000000000013","day":"2026-01-08","state":"done","note":"","recorded_at":null,"cleared_by":null,"cleared_at":null,"revision":1,"round":0})",
  };
  EXPECT_EQ(emitted, expected);
}

TEST_F(Verdicts, AnEmitErrorEndsTheStream) {
  int calls = 0;
  // Compared by pointer below, so the walk has to hand back this very error and not a wrapped one.
  ErrorRef stop = std::make_shared<WrappedError>("disk full", std::vector<ErrorRef>{});
  ErrorRef e = exportVerdictRows(ctx, q, exporter, {}, [&](std::string_view) -> ErrorRef {
    ++calls;
    return stop;
  });
  EXPECT_EQ(e, stop);
  EXPECT_EQ(calls, 1);
  // The connection carries one statement at a time, so this query works only if the abandoned walk
  // closed its rows.
  EXPECT_EQ(verdicts(other, verdictRows(false, false)).size(), 1u);  // the connection is free again
}

TEST_F(Verdicts, ScannedVerdictsWithTheirLabels) {
  // The export keeps seven verdicts because ownRows admits the exporter's live one on step 13;
  // here the read rule alone decides.
  std::vector<Verdict> mine = verdicts(exporter, verdictRows(false, true));
  ASSERT_EQ(mine.size(), 6u);  // not the two on the hidden step
  const Verdict& clearedByOther = mine[1];
  EXPECT_EQ(clearedByOther.State, "cleared");
  EXPECT_EQ(clearedByOther.RecordedBy, (AccountLabel{exporter, "exporter", true, true}));
  EXPECT_EQ(clearedByOther.ClearedBy, (AccountLabel{other, "other", false, true}));
  EXPECT_FALSE(mine[0].RecordedBy);  // the exporter inside the exporter's personal workspace
  // No label here, while the export says "another member" for the same verdict, because the export
  // compares ids.
  EXPECT_FALSE(mine[2].ClearedBy);
  // The export shows this verdict with round 1; the scan leaves Round at 0, so the JSON below has
  // no round key.
  EXPECT_EQ(mine[5].Round, 0);
  std::string roundOne = json::write(verdictJSON(mine[5]));
  EXPECT_EQ(roundOne.find("\"round\""), std::string::npos) << roundOne;
  std::vector<Verdict> theirs = verdicts(other, verdictRows(false, false));
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0].Round, 2);
  // The closing brace in the pattern pins round as the last key.
  EXPECT_NE(json::write(verdictJSON(theirs[0])).find(R"("cleared_at":null,"round":2})"), std::string::npos);
  // Not cleared too: only the live ones.
  EXPECT_EQ(verdicts(exporter, verdictRows(false, false)).size(), 1u);
}

TEST_F(Verdicts, NoRowIsNotFound) {
  // The columns refer to $1, so an account is bound even though AND false lets no row through.
  auto row = q.QueryRow(ctx, "SELECT " + verdictColumns() + std::string(byRecorder) + " AND false", {other});
  ErrorRef none = scanVerdict(*row).error;
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(errorIs(none.get(), errNotFound)) << none->text();
}

TEST(VerdictColumns, TheSelectListAndConditionsPlan) {
  // No fixture is loaded: the planner resolves names and types without rows.
  TestDatabase db;
  EXPECT_EQ(verdictColumns(), verdictColumnsFor("$1"));
  for (bool own : {false, true})
    for (bool cleared : {false, true}) {
      // Joins the pieces in the order eachVerdict does, for all four flag pairs, so a missing
      // space or AND between them would show here.
      std::string sql = "SELECT " + verdictColumns() + std::string(byRecorder) + verdictRows(own, cleared);
      EXPECT_EQ(testing::lintSQL(sql), std::vector<std::string>{});
      EXPECT_EQ(db.planFailure(sql), std::nullopt);
    }
}

}  // namespace
}  // namespace velkin::store
