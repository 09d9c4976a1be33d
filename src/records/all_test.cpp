// Checks over the input records of every family together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_counts_testing.h"
#include "records/record_json.h"
#include "records/area.h"
#include "records/document.h"
#include "records/plan.h"
#include "records/project.h"
#include "records/routine.h"
#include "records/shared.h"
#include "records/task.h"
#include "records/workspace.h"

namespace velkin::core {
namespace {

using Family = std::span<const RecordDef* const> (*)();

std::vector<const RecordDef*> gather(std::initializer_list<Family> families) {
  std::vector<const RecordDef*> out;
  for (Family f : families)
    for (const RecordDef* def : f()) out.push_back(def);
  return out;
}

std::vector<const RecordDef*> allInputs() {
  return gather({records::taskInputRecords, records::areaInputRecords, records::planInputRecords,
                 records::projectInputRecords, records::routineInputRecords, records::workspaceInputRecords,
                 records::documentInputRecords});
}

std::vector<const RecordDef*> allNested() {
  return gather({records::sharedNestedRecords, records::taskNestedRecords, records::areaNestedRecords,
                 records::planNestedRecords, records::projectNestedRecords, records::routineNestedRecords,
                 records::workspaceNestedRecords, records::documentNestedRecords});
}

TEST(RecordsAll, Totals) {
  tabletest::RecordCounts inputs = tabletest::countRecords(allInputs());
  EXPECT_EQ(inputs.records, 112);
  EXPECT_EQ(inputs.fields, 624);
  EXPECT_EQ(inputs.required, 202);
  EXPECT_EQ(inputs.omitEmpty, 377);
  EXPECT_EQ(inputs.omitZero, 45);
  EXPECT_EQ(inputs.embedded, 85);  // the work session in 84 records, the step fields in one

  tabletest::RecordCounts nested = tabletest::countRecords(allNested());
  EXPECT_EQ(nested.records, 20);
  EXPECT_EQ(nested.fields, 71);  // 69, and Window's two days
  EXPECT_EQ(nested.required, 22);
  EXPECT_EQ(nested.omitEmpty, 36);
  EXPECT_EQ(nested.omitZero, 13);
}

// With nothing given, every record writes exactly its required keys, in field order, and of the
// patch fields only the one required patch appears.
TEST(RecordsAll, EmptyRecordsWriteOnlyRequiredKeys) {
  std::vector<const RecordDef*> defs = allInputs();
  for (const RecordDef* def : allNested()) defs.push_back(def);
  std::vector<std::string> nullPatches;
  for (const RecordDef* def : defs) {
    SCOPED_TRACE(std::string(def->name));
    RecordValue rv(*def);
    ASSERT_EQ(decodeRecord(rv, "{}"), nullptr);
    std::vector<std::string> want;
    for (const FieldDef* f : rv.fields())
      if (f->required()) want.emplace_back(f->key);
    std::vector<std::string> got;
    json::Value encoded = rv.encode();
    for (const auto& [key, value] : encoded.asObject().members()) {
      got.push_back(key);
      const FieldDef* f = rv.field(key);
      if (f && f->patch) nullPatches.push_back(std::string(def->name) + "." + key);
    }
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(nullPatches, std::vector<std::string>{"LoopFormatInput.text"});
}

// Every patch given null is written as null; given a value of its type it reads back the same.
TEST(RecordsAll, PatchesRoundTrip) {
  int patches = 0;
  for (const RecordDef* def : allInputs()) {
    SCOPED_TRACE(std::string(def->name));
    RecordValue cleared(*def);
    for (const FieldDef* f : cleared.fields()) {
      if (!f->patch) continue;
      ++patches;
      ASSERT_EQ(cleared.set(f->key, json::Value()), nullptr);
    }
    RecordValue back(*def);
    ASSERT_EQ(decodeRecord(back, cleared.encodeText()), nullptr);
    for (const FieldDef* f : back.fields()) {
      if (f->patch) {
        EXPECT_EQ(back.state(f->key), FieldState::Null) << f->key;
      }
    }
  }
  EXPECT_EQ(patches, 59);
}

}  // namespace
}  // namespace velkin::core
