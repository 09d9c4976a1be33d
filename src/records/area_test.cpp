/*
 * Pins the shape of the area family's record tables, so that an added, dropped or reordered record
 * or field fails here until the expected values are changed too. The tests start from the two
 * spans, areaInputRecords and areaNestedRecords, and check totals, table form and nesting, then
 * look up single fields by key. No test changes a table, so they can run in any order.
 */
#include "records/area.h"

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

TEST(RecordsArea, Counts) {
  RecordCounts inputs;
  inputs.records = 25;
  inputs.fields = 172;
  // Required and omitEmpty split the fields between them: 39 + 133 = 172 here, and 8 + 32 = 40 for
  // the nested records. A new field moves the total and one of the two.
  inputs.required = 39;
  inputs.omitEmpty = 133;
  inputs.absent = 26;
  inputs.embedded = 17;
  EXPECT_EQ(countRecords(records::areaInputRecords()), inputs);

  // The absent and embedded counts keep their defaults, as no expected number is set for them.
  RecordCounts nested;
  nested.records = 11;
  nested.fields = 40;
  nested.required = 8;
  nested.omitEmpty = 32;
  EXPECT_EQ(countRecords(records::areaNestedRecords()), nested);
}

TEST(RecordsArea, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::nestedListFaults(records::areaInputRecords(), records::areaNestedRecords()),
            std::vector<std::string>{});
  EXPECT_EQ(tabletest::tableFaults(records::areaInputRecords()), std::vector<std::string>{});
  EXPECT_EQ(tabletest::tableFaults(records::areaNestedRecords()), std::vector<std::string>{});
}

TEST(RecordsArea, ReadsTakeNoWorkSession) {
  // The list is compared in table order. These 8 of the 25 inputs leave 17, the embedded count
  // expected above.
  EXPECT_EQ(tabletest::withoutWorkSession(records::areaInputRecords()), (std::vector<std::string>{"ListLifeAreasInput", "InboxFilter", "RegistryQuery",
                                               "AgentHistoryQuery", "ListProjectQueuesInput",
                                               "ListWorkspaceCategoriesInput", "AccessPreviewInput",
                                               "HookListInput"}));
}

TEST(RecordsArea, NestedRecordsAreReachable) {
  // Every nested record of the family hangs under some input field, and only there.
  std::vector<std::string> reached;
  // Repeats are kept and order counts, so a nested record used by two fields fails the comparison.
  // AccessShare is skipped because it is not in this family's nested list.
  for (const RecordDef* def : records::areaInputRecords())
    for (const FieldDef& f : def->fields)
      if ((f.type == FieldType::Record || f.type == FieldType::RecordList) && f.nested != &records::AccessShare)
        reached.emplace_back(f.nested->name);
  std::vector<std::string> nested;
  for (const RecordDef* def : records::areaNestedRecords()) nested.emplace_back(def->name);
  EXPECT_EQ(reached, nested);
}

TEST(RecordsArea, InterviewSections) {
  const RecordDef& def = records::BusinessInterviewInput;
  const FieldDef* software = findKey(def, "software");
  // ASSERT ends the test here on a missing key, before the pointer is read.
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(software->type, FieldType::RecordList);
  EXPECT_TRUE(software->absent);
  EXPECT_EQ(software->nested, &records::InterviewSoftwareInput);
  const FieldDef* ai = findKey(def, "ai");
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->member, "AI");
  EXPECT_EQ(ai->type, FieldType::Record);
  EXPECT_TRUE(ai->absent);
  EXPECT_EQ(ai->nested, &records::InterviewAIInput);
  EXPECT_TRUE(records::InterviewSoftwareInput.fields[0].required());
  EXPECT_EQ(records::InterviewSoftwareInput.fields[0].key, "name");
}

TEST(RecordsArea, SelectedFieldShapes) {
  const FieldDef* args = findKey(records::AccessPreviewInput, "arguments");
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->type, FieldType::Raw);
  EXPECT_TRUE(args->required());
  // Access items carry no descriptions of their own.
  for (const FieldDef& f : records::AccessItem.fields) EXPECT_TRUE(f.description.empty()) << f.key;
  EXPECT_EQ(findKey(records::AccessInput, "share_with")->nested, &records::AccessShare);
  EXPECT_EQ(findKey(records::RegistryInput, "entry_id")->member, "ID");
  EXPECT_EQ(findKey(records::InboxSettings, "hourly_sender_limit")->type, FieldType::Integer);
  EXPECT_TRUE(findKey(records::InboxSettings, "hourly_sender_limit")->absent);
  // An embedded record takes one place in this size, however many fields it holds.
  EXPECT_EQ(records::SaveProjectQueueInput.fields.size(), 31u);
  EXPECT_EQ(records::ClaimQueueTaskInput.fields.size(), 17u);
  EXPECT_EQ(findKey(records::SaveProjectQueueInput, "reason")->description,
            "Record the decision, scope and evidence in up to 2000 characters. Never include secrets.");
}

}  // namespace
}  // namespace velkin::core
