/*
 * Pins the shape of the routine and goal input tables: totals for both lists, rules the tables
 * must keep, and selected fields whose type, option or nested record matters. List-wide checks go
 * through the tabletest helpers, while single fields are looked up by key with findKey and checked
 * for null before they are read. Adding or dropping a field changes the counts expected here.
 */
#include "records/routine.h"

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

TEST(RecordsRoutine, Counts) {
  // The three option counts add up to the fields: 27 + 49 + 9 = 85. The 13 embedded rows are the
  // work session of 12 writes plus the schedule inside RoutineStepSaveInput.
  EXPECT_EQ(tabletest::countRecords(routineInputRecords()),
            (RecordCounts{.records = 14, .fields = 85, .required = 27, .omitEmpty = 49, .omitZero = 9,
                          .patches = 9, .absent = 5, .embedded = 13, .dates = 9}));
  // The 13 patches are the schedule fields of RoutineStepFields, which leaves the 4 required
  // fields to GivenTurn and GoalLink.
  EXPECT_EQ(tabletest::countRecords(routineNestedRecords()),
            (RecordCounts{.records = 3, .fields = 17, .required = 4, .omitEmpty = 0, .omitZero = 13,
                          .patches = 13, .absent = 0, .embedded = 0, .dates = 3}));
}

TEST(RecordsRoutine, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::familyFaults(routineInputRecords(), routineNestedRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(routineInputRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(routineNestedRecords()), Names{});
}

TEST(RecordsRoutine, WorkSessionOnEveryWrite) {
  // The two list reads are the exceptions; a new write without the session shows up here by its
  // record name.
  EXPECT_EQ(tabletest::withoutWorkSession(routineInputRecords()), (Names{"RoutineQuery", "GoalQuery"}));
}

TEST(RecordsRoutine, StepSaveEmbedsTheScheduleAtItsOwnLevel) {
  Names keys;
  tabletest::flatKeys(RoutineStepSaveInput, keys);
  EXPECT_EQ(keys, (Names{"routine_id", "step_id", "name", "period", "times_per_period", "scheduled_days",
                         "time_of_day", "interval_periods", "monthly_ordinal", "month_day", "anchor_date",
                         "recurrence_end_date", "sort_order", "by_agent", "assigned_to", "expected_revision",
                         "work_session"}));
  // Five rows flatten to 17 keys: two ids, 13 schedule keys, the revision and the session. ASSERT
  // stops the test before the indexing below could run past a shorter table.
  ASSERT_EQ(RoutineStepSaveInput.fields.size(), 5u);
  EXPECT_EQ(RoutineStepSaveInput.fields[2].type, FieldType::Embedded);
  EXPECT_EQ(RoutineStepSaveInput.fields[2].nested, &RoutineStepFields);
  for (const FieldDef& f : RoutineStepFields.fields) {
    EXPECT_TRUE(f.patch) << f.key;
    EXPECT_EQ(f.option, JsonOption::OmitZero) << f.key;
  }
  const FieldDef* days = findKey(RoutineStepFields, "scheduled_days");
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->type, FieldType::IntegerList);
  // The schedule is also the element of a new routine's steps.
  const FieldDef* steps = findKey(CreateRoutineInput, "steps");
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->type, FieldType::RecordList);
  EXPECT_EQ(steps->nested, &RoutineStepFields);
}

TEST(RecordsRoutine, GoalMeasuresAreNumbers) {
  for (std::string_view key : {"target_value", "current_value"}) {
    SCOPED_TRACE(std::string(key));
    const FieldDef* created = findKey(CreateGoalInput, key);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->type, FieldType::Number);
    // Creation uses the absent flag and editing the patch flag, so an omitted measure is not taken
    // for 0.
    EXPECT_TRUE(created->absent);
    const FieldDef* edited = findKey(GoalEditInput, key);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->type, FieldType::Number);
    EXPECT_TRUE(edited->patch);
  }
}

TEST(RecordsRoutine, ListsOfNestedRecords) {
  const FieldDef* links = findKey(GoalLinksInput, "links");
  ASSERT_NE(links, nullptr);
  EXPECT_TRUE(links->required());
  EXPECT_EQ(links->nested, &GoalLink);
  const FieldDef* turns = findKey(RoutineStepTurnsInput, "turns");
  ASSERT_NE(turns, nullptr);
  EXPECT_EQ(turns->nested, &GivenTurn);
}

}  // namespace
}  // namespace velkin::core::records
