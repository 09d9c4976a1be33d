/*
 * Checks the key and option of the work-session argument, and the totals, order and first and last
 * day keys of the shared nested records.
 */
#include "records/shared.h"

#include <gtest/gtest.h>

#include "records/record_counts_testing.h"

namespace velkin::core {
namespace {

TEST(RecordsShared, Shapes) {
  ASSERT_EQ(records::WorkSessionArg.fields.size(), 1u);
  EXPECT_EQ(records::WorkSessionArg.fields[0].key, "work_session");
  EXPECT_EQ(records::WorkSessionArg.fields[0].option, JsonOption::OmitEmpty);

  tabletest::RecordCounts nested;
  nested.records = 2;
  nested.fields = 4;
  nested.required = 4;
  // The two dates are from and through of Window. Counts not set here keep their defaults and are
  // compared as well.
  nested.dates = 2;
  EXPECT_EQ(tabletest::countRecords(records::sharedNestedRecords()), nested);
  EXPECT_EQ(tabletest::tableFaults(records::sharedNestedRecords()), std::vector<std::string>{});
  // Stops before the indexing below if the list is shorter.
  ASSERT_EQ(records::sharedNestedRecords().size(), 2u);
  EXPECT_EQ(records::sharedNestedRecords()[0], &records::AccessShare);
  EXPECT_EQ(records::sharedNestedRecords()[1], &records::Window);
  EXPECT_EQ(records::Window.fields[0].key, "from");
  EXPECT_EQ(records::Window.fields[1].key, "through");
}

}  // namespace
}  // namespace velkin::core
