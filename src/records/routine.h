// Input records of routines, routine steps and goals.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

extern const RecordDef RoutineQuery;             // list_routines
extern const RecordDef CreateRoutineInput;       // create_routine
extern const RecordDef RoutineEditInput;         // update_routine
extern const RecordDef RoutineArchiveInput;      // set_routine_archived
extern const RecordDef RoutinePauseInput;        // set_routine_paused
extern const RecordDef RoutineStepFields;        // nested
extern const RecordDef RoutineStepSaveInput;     // save_routine_step
extern const RecordDef RoutineStepArchiveInput;  // set_routine_step_archived
extern const RecordDef RoutineVerdictInput;      // record_routine_verdict
extern const RecordDef RoutineStepTurnsInput;    // set_routine_step_turns
extern const RecordDef GivenTurn;                // nested
extern const RecordDef GoalQuery;                // list_goals
extern const RecordDef CreateGoalInput;          // create_goal
extern const RecordDef GoalEditInput;            // update_goal
extern const RecordDef GoalArchiveInput;         // set_goal_archived
extern const RecordDef GoalLinksInput;           // set_goal_links
extern const RecordDef GoalLink;                 // nested

// The records in their order: the tool inputs, and the records nested in them.
std::span<const RecordDef* const> routineInputRecords();
std::span<const RecordDef* const> routineNestedRecords();

}  // namespace velkin::core::records
