/*
 * Checks the record tables behind taskInputRecords() and taskNestedRecords() against expected
 * values written out by hand. The early tests treat the list as a whole: totals, structural
 * faults, order, and which records lack the work session. The later ones go to single records and
 * look fields up by JSON key with findKey, comparing type, omit option, flags and description
 * text. The tests share no state, so they run in any order, but one change to a table can fail
 * several of them at once.
 */
#include "records/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_counts_testing.h"
#include "records/family_testing.h"

namespace velkin::core {
namespace {

using tabletest::countRecords;
using tabletest::findKey;
using tabletest::RecordCounts;

// Totals over the whole list, so a field added, dropped or given another option shows up here even
// if no other test names it. A deliberate table change has to update these numbers too.
TEST(RecordsTask, Counts) {
  RecordCounts inputs;
  inputs.records = 15;
  // The three counts that follow add up to this total: 31 required + 50 omitEmpty + 13 omitZero =
  // 94.
  inputs.fields = 94;
  inputs.required = 31;
  inputs.omitEmpty = 50;
  inputs.omitZero = 13;
  inputs.patches = 13;
  inputs.absent = 4;
  // Of the 15 records, two are list reads without a work session and one is the work-session
  // record itself, which leaves 12.
  inputs.embedded = 12;
  inputs.dates = 7;
  EXPECT_EQ(countRecords(records::taskInputRecords()), inputs);
  EXPECT_TRUE(records::taskNestedRecords().empty());
}

// Both helpers return lists of strings, and comparing with an empty vector rather than testing a
// flag makes a failure print the faults found.
TEST(RecordsTask, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::nestedListFaults(records::taskInputRecords(), records::taskNestedRecords()),
            std::vector<std::string>{});
  EXPECT_EQ(tabletest::tableFaults(records::taskInputRecords()), std::vector<std::string>{});
}

// Compares the full sequence, so a swapped, missing or repeated record fails as well as a renamed
// one.
TEST(RecordsTask, OrderAndNames) {
  std::vector<std::string> names;
  for (const RecordDef* def : records::taskInputRecords()) names.emplace_back(def->name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "WorkSessionArg", "ProfileInput", "ClaimWorkInput", "ReleaseClaimInput",
                       "TaskSearchInput", "CreateTaskInput", "TaskEditInput", "TaskStatusInput",
                       "TaskArchiveInput", "AssigneesInput", "MoveInput", "TaskStatusQuery",
                       "TaskStatusCreateInput", "TaskStatusUpdateInput", "TaskStatusDeleteInput"}));
}

// Only the list reads of these nouns take no work session; every write embeds it, last.
TEST(RecordsTask, WorkSessionOnEveryWrite) {
  EXPECT_EQ(tabletest::withoutWorkSession(records::taskInputRecords()), (std::vector<std::string>{"TaskSearchInput", "TaskStatusQuery"}));
}

TEST(RecordsTask, FieldsOfTaskEdit) {
  const RecordDef& def = records::TaskEditInput;
  // Stops the test on a wrong size, so back() further down is never called on an empty list.
  ASSERT_EQ(def.fields.size(), 9u);
  std::vector<std::string> keys;
  for (const FieldDef& f : def.fields) keys.emplace_back(f.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"task_id", "title", "note", "due_date", "project_id",
                                            "milestone_id", "expected_revision", "private", ""}));
  const FieldDef* title = findKey(def, "title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->patch);
  EXPECT_EQ(title->type, FieldType::Text);
  // A patch field is left out through OmitZero, while the plain optional fields checked in
  // SelectedFieldShapes use OmitEmpty.
  EXPECT_EQ(title->option, JsonOption::OmitZero);
  EXPECT_FALSE(title->required());
  EXPECT_EQ(title->description, "New title, 1 to 200 characters. Omitted preserves; cannot be cleared.");
  const FieldDef* priv = findKey(def, "private");
  ASSERT_NE(priv, nullptr);
  EXPECT_TRUE(priv->absent);
  EXPECT_EQ(priv->type, FieldType::Boolean);
  EXPECT_TRUE(findKey(def, "expected_revision")->required());
  EXPECT_EQ(def.fields.back().type, FieldType::Embedded);
  // Compares addresses, so the field must point at the shared record object; a copy with equal
  // contents would fail.
  EXPECT_EQ(def.fields.back().nested, &records::WorkSessionArg);
  EXPECT_EQ(def.fields.back().member, "WorkSessionArg");
}

TEST(RecordsTask, SelectedFieldShapes) {
  struct Case {
    const RecordDef* def;
    std::string_view key;
    FieldType type;
    JsonOption option;
    bool absent;
    const RecordDef* nested;
  };
  const Case cases[] = {
      {&records::CreateTaskInput, "share_with", FieldType::RecordList, JsonOption::OmitEmpty, false,
       &records::AccessShare},
      {&records::CreateTaskInput, "request_key", FieldType::Text, JsonOption::None, false, nullptr},
      {&records::CreateTaskInput, "private", FieldType::Boolean, JsonOption::OmitEmpty, true, nullptr},
      {&records::TaskSearchInput, "meanings", FieldType::TextList, JsonOption::OmitEmpty, false, nullptr},
      {&records::TaskStatusCreateInput, "meaning", FieldType::Text, JsonOption::None, false, nullptr},
      {&records::TaskStatusUpdateInput, "position", FieldType::Integer, JsonOption::OmitEmpty, true, nullptr},
      {&records::MoveInput, "share_notes", FieldType::Boolean, JsonOption::OmitEmpty, false, nullptr},
      {&records::AssigneesInput, "add", FieldType::TextList, JsonOption::OmitEmpty, false, nullptr},
      {&records::ProfileInput, "expected_revision", FieldType::Integer, JsonOption::None, false, nullptr},
  };
  // An unknown key ends the whole test through ASSERT_NE, so the cases after it don't run.
  for (const Case& c : cases) {
    // Adds the case to each failure message, for example "MoveInput.share_notes", since all rows
    // share the same assertion lines.
    SCOPED_TRACE(std::string(c.def->name) + "." + std::string(c.key));
    const FieldDef* f = findKey(*c.def, c.key);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, c.type);
    EXPECT_EQ(f->option, c.option);
    EXPECT_EQ(f->absent, c.absent);
    EXPECT_EQ(f->nested, c.nested);
    // Holds for every row, so a patch field such as the title of TaskEditInput can't be added to
    // this table and needs its own checks.
    EXPECT_FALSE(f->patch);
  }
}

// Searches for fragments with their inner double quotes, so a description that lost or changed its
// quoting fails.
TEST(RecordsTask, DescriptionsKeepQuotesAndDateMarks) {
  EXPECT_NE(findKey(records::MoveInput, "workspace_id")->description.find("such as \"just move it\", as no"),
            std::string_view::npos);
  EXPECT_NE(findKey(records::ProfileInput, "planning_preferences")
                ->description.find("a standing \"each morning, do X\" goes in morning_instructions."),
            std::string_view::npos);
  // changed_since names a time, not a day: no date mark.
  EXPECT_EQ(findKey(records::TaskSearchInput, "changed_since")->description.find("YYYY-MM-DD"),
            std::string_view::npos);
  EXPECT_NE(findKey(records::CreateTaskInput, "due_date")->description.find("YYYY-MM-DD"),
            std::string_view::npos);
}

}  // namespace
}  // namespace velkin::core
