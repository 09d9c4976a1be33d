/*
 * Checks the workspace record tables as data: first over the whole family, then field by field
 * where a flag or a wording matters. The family-wide tests hand the two spans to helpers that
 * return counts or lists of names, so a failure prints the names concerned. The others look up a
 * field by its key with findKey and assert that it was found before reading through the pointer.
 */
#include "records/workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/record_counts_testing.h"
#include "records/family_testing.h"

namespace velkin::core::records {
namespace {

using tabletest::findKey;
using tabletest::RecordCounts;
using Names = std::vector<std::string>;

// The totals move with the tables, so a field added or given another option has to be matched
// here. For the inputs 39 required, 60 omitEmpty and 4 omitZero add up to the 103 fields; for the
// nested record 1, 3 and 0 add up to 4.
TEST(RecordsWorkspace, Counts) {
  EXPECT_EQ(tabletest::countRecords(workspaceInputRecords()),
            (RecordCounts{.records = 26, .fields = 103, .required = 39, .omitEmpty = 60, .omitZero = 4,
                          .patches = 5, .absent = 3, .embedded = 18, .dates = 3}));
  EXPECT_EQ(tabletest::countRecords(workspaceNestedRecords()),
            (RecordCounts{.records = 1, .fields = 4, .required = 1, .omitEmpty = 3, .omitZero = 0,
                          .patches = 0, .absent = 0, .embedded = 0, .dates = 0}));
}

TEST(RecordsWorkspace, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::familyFaults(workspaceInputRecords(), workspaceNestedRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(workspaceNestedRecords()), Names{});
}

// The list is exact: an input record without a work session fails this test until it is named
// here. Vector equality compares the order of the names as well.
TEST(RecordsWorkspace, WorkSessionOnEveryWrite) {
  EXPECT_EQ(tabletest::withoutWorkSession(workspaceInputRecords()),
            (Names{"WorkspaceQuery", "MemberQuery", "WorkspaceActivityQuery", "OpenWorkInput", "WorkSessionQuery",
                   "NoteQuery", "MemoryQuery", "MemoryContextInput"}));
}

TEST(RecordsWorkspace, LoopFormatTextIsTheOneRequiredPatch) {
  EXPECT_EQ(tabletest::requiredPatches(workspaceInputRecords()), Names{"LoopFormatInput.text"});
  const FieldDef* text = findKey(LoopFormatInput, "text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->type, FieldType::Text);
}

TEST(RecordsWorkspace, FieldsThatKeepWhetherTheyWereGiven) {
  const FieldDef* account = findKey(SetMemberInput, "account_id");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->option, JsonOption::OmitEmpty);
  EXPECT_FALSE(account->absent);  // its decoder records whether it was sent
  const FieldDef* removed = findKey(SetMemberInput, "removed");
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->type, FieldType::Boolean);
  // This field and position below are marked absent, unlike account_id, whose flag has to stay
  // false.
  EXPECT_TRUE(removed->absent);
  const FieldDef* position = findKey(TeamHookInput, "position");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->type, FieldType::Integer);
  EXPECT_TRUE(position->absent);
}

TEST(RecordsWorkspace, DescriptionsAreKeptExactly) {
  // Quotes inside a description are part of it.
  const FieldDef* body = findKey(AddNoteInput, "body");
  ASSERT_NE(body, nullptr);
  // The raw string lets the quotes stand unescaped.
  EXPECT_NE(body->description.find(R"(says "today", "tomorrow" or a weekday,)"), std::string_view::npos);
  // This one ends without a full stop, and the record holds nothing else.
  ASSERT_EQ(MemoryContextInput.fields.size(), 1u);
  EXPECT_EQ(MemoryContextInput.fields[0].description,
            "The day to read for, YYYY-MM-DD; omitted, the user's day from their saved timezone");
}

TEST(RecordsWorkspace, MarksAreNestedRecords) {
  const FieldDef* marks = findKey(ActivitySeenInput, "marks");
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->type, FieldType::RecordList);
  // Compared by address: the field has to point at the WorkspaceActivityMark object itself, and an
  // equal copy would fail.
  EXPECT_EQ(marks->nested, &WorkspaceActivityMark);
  EXPECT_TRUE(marks->required());
}

}  // namespace
}  // namespace velkin::core::records
