/*
 * Checks the record tables through their two public lists and through single records. Totals and
 * well-formedness cover whole families, and the later tests pin the details of the review, plan
 * and correction records that callers depend on. The tests share no state and can run in any
 * order.
 */
#include "records/plan.h"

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

TEST(RecordsPlan, Counts) {
  // Embedded entries are counted apart from fields: the tables hold 62 entries, of which 9 are
  // embedded and 53 are fields. Those 53 split into 24 required, 18 omitEmpty and 11 omitZero, so
  // one more optional field moves both fields and omitEmpty.
  EXPECT_EQ(tabletest::countRecords(planInputRecords()),
            (RecordCounts{.records = 11, .fields = 53, .required = 24, .omitEmpty = 18, .omitZero = 11,
                          .patches = 11, .absent = 0, .embedded = 9, .dates = 10}));
  EXPECT_EQ(tabletest::countRecords(planNestedRecords()),
            (RecordCounts{.records = 1, .fields = 2, .required = 1, .omitEmpty = 1, .omitZero = 0,
                          .patches = 0, .absent = 0, .embedded = 0, .dates = 0}));
}

TEST(RecordsPlan, TablesAreWellFormed) {
  // Each helper returns the names of offenders, so a failure prints which ones are wrong.
  EXPECT_EQ(tabletest::familyFaults(planInputRecords(), planNestedRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(planInputRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(planNestedRecords()), Names{});
}

// Only the list reads take no work session.
TEST(RecordsPlan, WorkSessionOnEveryWrite) {
  EXPECT_EQ(tabletest::withoutWorkSession(planInputRecords()), (Names{"CompletionQuery", "JournalQuery"}));
}

TEST(RecordsPlan, ReviewIsASparsePatch) {
  Names keys;
  tabletest::flatKeys(ReviewInput, keys);
  // The embedded record shows up as work_session, on the same level as the review's own keys.
  EXPECT_EQ(keys, (Names{"date", "expected_revision", "human_reflection", "agent_assessment", "questions", "mood",
                         "adjustment", "adjustment_window", "work_session"}));
  int patches = 0;
  for (const FieldDef& f : ReviewInput.fields) patches += f.patch;
  EXPECT_EQ(patches, 6);
  const FieldDef* window = findKey(ReviewInput, "adjustment_window");
  // ASSERT stops the test here, before a null pointer is dereferenced below.
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->type, FieldType::Record);
  // Compares addresses, so a different record with equal fields would fail.
  EXPECT_EQ(window->nested, &Window);
  EXPECT_TRUE(window->patch);
  EXPECT_EQ(window->option, JsonOption::OmitZero);
  const FieldDef* questions = findKey(ReviewInput, "questions");
  ASSERT_NE(questions, nullptr);
  EXPECT_EQ(questions->type, FieldType::TextList);
  EXPECT_TRUE(questions->patch);
}

TEST(RecordsPlan, PlanHoldsItsIntentions) {
  const FieldDef* intentions = findKey(PlanInput, "intentions");
  ASSERT_NE(intentions, nullptr);
  EXPECT_EQ(intentions->type, FieldType::RecordList);
  EXPECT_EQ(intentions->nested, &Intention);
  EXPECT_TRUE(intentions->required());
}

TEST(RecordsPlan, CorrectionPatchesDateAndWithdrawn) {
  const FieldDef* date = findKey(CompletionCorrectionInput, "date");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->type, FieldType::Text);
  EXPECT_TRUE(date->patch);
  // The text is pinned because it alone tells callers what null and omission do.
  EXPECT_EQ(date->description, "Corrected YYYY-MM-DD date; null makes it undated; omission preserves.");
  const FieldDef* withdrawn = findKey(CompletionCorrectionInput, "withdrawn");
  ASSERT_NE(withdrawn, nullptr);
  EXPECT_EQ(withdrawn->type, FieldType::Boolean);
  EXPECT_TRUE(withdrawn->patch);
  const FieldDef* revision = findKey(CompletionCorrectionInput, "expected_revision");
  ASSERT_NE(revision, nullptr);
  EXPECT_TRUE(revision->required());
}

}  // namespace
}  // namespace velkin::core::records
