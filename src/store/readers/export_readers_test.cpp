// The readers of hooks, memories, the portrait and applications against the test cluster, and what
// they give when the store fails: the error and no rows.
#include "store/readers/export_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/readers/pg_queryer.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// The tests read as the first account; the second has a portrait of its own, which shows that the
// account parameter selects the rows.
const std::string exporter = "a4000000-0000-0000-0000-000000000001", other = "a4000000-0000-0000-0000-000000000002";

// Marks what went through the saved function: an expected "app:" or "unknown" proves that the
// reader called it and did not copy the raw client.
std::string savedAs(std::string_view client) { return client.empty() ? "unknown" : "app:" + std::string(client); }

// Compares rows by their written JSON, so the tests below cover the scan and rowJSON together. A
// store error is reported here, and the list is then built from whatever records came along.
template <typename Row>
std::vector<std::string> objects(const Collected<Row>& rows) {
  EXPECT_EQ(rows.error, nullptr) << (rows.error ? rows.error->text() : "");
  std::vector<std::string> out;
  for (const Row& r : rows.records) out.push_back(json::write(rowJSON(r)));
  return out;
}

class ExportReaders : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("export_fixture.sql"); }
  TestDatabase db;
  // The queryer is built from the connection of db, so db has to be declared before it.
  pgQueryer q{db.connection()};
  base::Context ctx = base::Context::background();
};

TEST_F(ExportReaders, Hooks) {
  // The rows come by moment and then position, so -1 stands before 2. The negative position also
  // checks that the sign survives the binary decoding, and the last row has neither an update time
  // nor an application.
  EXPECT_EQ(objects(exportHookRows(ctx, q, exporter, savedAs)),
            (std::vector<std::string>{
                R"({"moment":"evening","position":0,"text":"third","revision":1,"updated_at":"2026-01-01T00:00:00Z","saved_with":"app:client-b"})",
                R"({"moment":"morning","position":-1,"text":"first","revision":3,"updated_at":"2026-01-02T01:04:05.25Z","saved_with":"app:client-a"})",
                R"({"moment":"morning","position":2,"text":"second","revision":1,"updated_at":null,"saved_with":"unknown"})",
            }));
}

TEST_F(ExportReaders, Memories) {
  // The two memories form one family, the second replacing the first. Between them they show
  // replaces_id, content, until and the three later instants both as a value and as null.
  EXPECT_EQ(
      objects(exportMemoryRows(ctx, q, exporter, savedAs)),
      (std::vector<std::string>{
          R"({"id":"a0c00000-0000-0000-0000-000000000001","family_id":"a0c00000-0000-0000-0000-000000000001","replaces_id":null,"content":"likes tea","source":"person","decay":"keeps","until":"2027-01-01","state":"replaced","confirmed_at":"2026-01-05T12:00:00Z","created_at":"2026-01-01T00:00:00Z","replaced_at":"2026-02-01T00:00:00Z","forgotten_at":null,"revision":4,"saved_with":"app:client-b"})",
          R"({"id":"a0c00000-0000-0000-0000-000000000002","family_id":"a0c00000-0000-0000-0000-000000000001","replaces_id":"a0c00000-0000-0000-0000-000000000001","content":null,"source":"agent","decay":"fades","until":null,"state":"forgotten","confirmed_at":null,"created_at":"2026-02-01T00:00:00Z","replaced_at":null,"forgotten_at":"2026-02-03T10:00:00.123Z","revision":2,"saved_with":"unknown"})",
      }));
}

TEST_F(ExportReaders, ThePortrait) {
  EXPECT_EQ(objects(exportPortraitRows(ctx, q, exporter, savedAs)),
            (std::vector<std::string>{
                R"({"state":"written","content":"a portrait","drew_on":[],"written_at":"2026-03-01T07:00:00Z","cleared_at":null,"revision":1,"saved_with":"app:client-a"})"}));
  EXPECT_EQ(objects(exportPortraitRows(ctx, q, other, savedAs)),
            (std::vector<std::string>{
                R"({"state":"written","content":"theirs","drew_on":["a0c00000-0000-0000-0000-000000000001"],"written_at":"2026-03-01T00:00:00Z","cleared_at":null,"revision":1,"saved_with":"unknown"})"}));
}

TEST_F(ExportReaders, Applications) {
  // The order is that of first use, not of the client's name, so client-b comes first.
  EXPECT_EQ(objects(exportApplicationRows(ctx, q, exporter, savedAs)),
            (std::vector<std::string>{R"({"application":"app:client-b","first_seen_at":"2026-01-01T00:00:00Z"})",
                                      R"({"application":"app:client-a","first_seen_at":"2026-02-01T00:00:00Z"})"}));
  // An account with no rows is not a failure: the list is empty, and objects also checks that
  // there is no error.
  EXPECT_EQ(objects(exportApplicationRows(ctx, q, "a4000000-0000-0000-0000-0000000000ff", savedAs)),
            std::vector<std::string>{});
}

TEST_F(ExportReaders, AReadKindGivesTheRecords) {
  exportRead read = asExportRead(exportHookRows);
  Collected<exportRecord> rows = read(ctx, q, exporter, savedAs);
  ASSERT_EQ(rows.error, nullptr);
  ASSERT_EQ(rows.records.size(), 3u);
  // The first 48 characters end with the closing quote of "first". They show that the wrapped
  // records keep the reader's order and the type of their row.
  EXPECT_EQ(json::write(rowJSON(rows.records[1])).substr(0, 48), R"({"moment":"morning","position":-1,"text":"first")");
}

TEST_F(ExportReaders, AScanFailureGivesTheErrorAndNoRows) {
  // A hook without text (in a store that lacks the schema's constraint) cannot be read into the text
  // it must have.
  db.run("ALTER TABLE personal_hooks ALTER COLUMN body DROP NOT NULL; UPDATE personal_hooks SET body=NULL WHERE "
         "position=2");
  Collected<exportHookRow> rows = exportHookRows(ctx, q, exporter, savedAs);
  ASSERT_NE(rows.error, nullptr);
  EXPECT_NE(rows.error->text().find("NULL"), std::string::npos) << rows.error->text();
  EXPECT_TRUE(rows.records.empty());
  // The row set was closed: the connection takes the next statement.
  EXPECT_EQ(objects(exportApplicationRows(ctx, q, exporter, savedAs)).size(), 2u);
}

TEST_F(ExportReaders, AFailedStatementGivesTheErrorAndNoRows) {
  // A failed statement leaves a PostgreSQL transaction refusing further ones, so the savepoint is
  // set before the table is dropped.
  db.run("SAVEPOINT gone; DROP TABLE memory_portraits");
  Collected<exportPortraitRow> rows = exportPortraitRows(ctx, q, exporter, savedAs);
  ASSERT_NE(rows.error, nullptr);
  EXPECT_NE(rows.error->text().find("memory_portraits"), std::string::npos) << rows.error->text();
  EXPECT_TRUE(rows.records.empty());
  // Going back to the savepoint both restores the table and lets the connection take statements
  // again, which the last read confirms.
  db.run("ROLLBACK TO SAVEPOINT gone");
  EXPECT_EQ(objects(exportPortraitRows(ctx, q, exporter, savedAs)).size(), 1u);
}

}  // namespace
}  // namespace velkin::store
