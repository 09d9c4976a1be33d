// The columns that the row readers and the access rules take as plain values are never NULL in the
// store; the columns they may meet as NULL are read as absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/readers/pg_queryer.h"
#include "store/readers/verdicts.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// A verdict's plain columns, the export readers' plain columns, and the access lists' account and
// level (a NULL level would drop the entry from a link key while the read rule still admits it).
TEST(ReaderColumns, ThePlainColumnsRefuseNull) {
  TestDatabase db;
  db.runFile("export_fixture.sql");
  db.run(
      "INSERT INTO project_access (project_id, account_id, level) VALUES (gen_random_uuid(), gen_random_uuid(), "
      "'read'); INSERT INTO item_access (task_id, account_id, level) VALUES (gen_random_uuid(), gen_random_uuid(), "
      "'write')");
  const std::vector<std::pair<std::string, std::vector<std::string>>> plain = {
      {"routine_task_completions",
       {"routine_task_id", "workspace_id", "completed_on", "status", "withdrawn", "revision", "timezone_at_recording",
        "date_source", "round"}},
      {"project_access", {"project_id", "account_id", "level"}},
      {"item_access", {"account_id", "level"}},
      {"personal_hooks", {"account_id", "moment", "position", "body", "revision"}},
      {"memories", {"account_id", "family_id", "source", "decay", "state", "revision"}},
      {"memory_portraits", {"state", "revision"}},
      {"calling_applications", {"client_id"}},
  };
  for (const auto& [table, columns] : plain)
    for (const std::string& column : columns) {
      ASSERT_NE(db.value("SELECT count(*) FROM " + table), "0") << table;
      EXPECT_EQ(db.failureCode("UPDATE " + table + " SET " + column + "=NULL", {}), "23502") << table << "." << column;
    }
}

// A verdict without a note, a note writer, a recorder, a recording time or a clearing is exported
// with an empty note and nulls, and the verdicts after it still follow.
TEST(ReaderColumns, AnAllowedNullIsReadAsAbsent) {
  TestDatabase db;
  db.runFile("export_fixture.sql");
  db.run(
      "UPDATE routine_task_completions SET note=NULL, note_by=NULL, recorded_at=NULL, updated_at=NULL "
      "WHERE id='c4000000-0000-0000-0000-000000000006'");
  pgQueryer q{db.connection()};
  std::vector<std::string> emitted;
  ErrorRef e = exportVerdictRows(base::Context::background(), q, "a4000000-0000-0000-0000-000000000001", {},
                                 [&](std::string_view object) -> ErrorRef {
                                   emitted.emplace_back(object);
                                   return nullptr;
                                 });
  ASSERT_EQ(e, nullptr) << e->text();
  ASSERT_EQ(emitted.size(), 7u);
  EXPECT_EQ(
      emitted[5],
      R"({"id":"c4000000-0000-0000-0000-000000000006","step_id":"d4000000-0000-0000-0000-000000000011","day":"2026-01-06","state":"skipped","note":"","recorded_at":null,"cleared_by":null,"cleared_at":null,"revision":1,"round":1})");
}

}  // namespace
}  // namespace velkin::store
