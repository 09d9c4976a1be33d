/*
 * Pins the tables of the project family without decoding any JSON. The first tests tally and check
 * the whole lists; the later ones read single FieldDef entries where create, edit and template
 * starts depend on a particular mark. Lookups go through findKey, which does not look into
 * embedded records, so a checked field must be declared by the record itself.
 */
#include "records/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_counts_testing.h"
#include "records/family_testing.h"
#include "records/shared.h"

namespace velkin::core::records {
namespace {

using tabletest::findKey;
using tabletest::RecordCounts;
using Names = std::vector<std::string>;

TEST(RecordsProject, Counts) {
  // A field that is not embedded has exactly one JsonOption, so required, omitEmpty and omitZero
  // must add up to fields: 19 + 43 + 6 = 68.
  EXPECT_EQ(tabletest::countRecords(projectInputRecords()),
            (RecordCounts{.records = 11, .fields = 68, .required = 19, .omitEmpty = 43, .omitZero = 6,
                          .patches = 6, .absent = 2, .embedded = 9, .dates = 4}));
  EXPECT_EQ(tabletest::countRecords(projectNestedRecords()),
            (RecordCounts{.records = 1, .fields = 2, .required = 2, .omitEmpty = 0, .omitZero = 0,
                          .patches = 0, .absent = 0, .embedded = 0, .dates = 0}));
}

TEST(RecordsProject, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::familyFaults(projectInputRecords(), projectNestedRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(projectInputRecords()), Names{});
}

TEST(RecordsProject, WorkSessionOnEveryWrite) {
  // The names come back in list order, so reordering these two records in the input list fails
  // here too.
  EXPECT_EQ(tabletest::withoutWorkSession(projectInputRecords()), (Names{"ProjectQuery", "TemplateListInput"}));
}

TEST(RecordsProject, MilestoneSaveCreatesAndEdits) {
  // Neither the id nor the name is required: one record serves create and edit.
  Names required;
  for (const FieldDef& f : MilestoneSaveInput.fields) {
    if (f.required()) required.emplace_back(f.key);
  }
  EXPECT_EQ(required, Names{"project_id"});
  const FieldDef* name = findKey(MilestoneSaveInput, "name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->type, FieldType::Text);
  EXPECT_TRUE(name->patch);
  const FieldDef* sortOrder = findKey(MilestoneSaveInput, "sort_order");
  ASSERT_NE(sortOrder, nullptr);
  EXPECT_EQ(sortOrder->type, FieldType::Integer);
  EXPECT_TRUE(sortOrder->patch);
  // With patch and OmitZero together, a sort_order of 0 is still written, and only a key that was
  // not given is left out.
  EXPECT_EQ(sortOrder->option, JsonOption::OmitZero);
}

TEST(RecordsProject, NewWorkKeepsWhetherPrivateWasGiven) {
  for (const RecordDef* def : {&CreateProjectInput, &StartTemplateInput}) {
    SCOPED_TRACE(std::string(def->name));
    const FieldDef* priv = findKey(*def, "private");
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(priv->type, FieldType::Boolean);
    // Without this mark an OmitEmpty boolean drops false when encoded, and a given false would
    // look like no answer.
    EXPECT_TRUE(priv->absent);
    const FieldDef* share = findKey(*def, "share_with");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->type, FieldType::RecordList);
    EXPECT_EQ(share->nested, &AccessShare);
  }
  const FieldDef* blanks = findKey(StartTemplateInput, "blanks");
  ASSERT_NE(blanks, nullptr);
  EXPECT_EQ(blanks->nested, &TemplateBlankValue);
  const FieldDef* value = findKey(TemplateBlankValue, "value");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->description, "The user's value, 1 to 500 characters, with no {{, }} or control character.");
}

}  // namespace
}  // namespace velkin::core::records
