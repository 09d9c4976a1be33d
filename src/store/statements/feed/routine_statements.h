// Routines, their steps and verdicts: the small tables routines are checked against, the columns of
// a step and of a routine, the rules on a routine's work, and the UUID pattern.
#pragma once

#include <map>
#include <string>

#include "base/text/pattern.h"
#include "store/fragments/assignees.h"

namespace velkin::store {

struct RoutineStatements {
  std::map<int, std::string> ordinalWords;
  base::Pattern timeOfDayPattern;
  std::map<std::string, int, std::less<>> periodLimits;  // how many of a period one routine may span
  std::string stepColumns;            // the assignee's cannot_change mark only where $1 reads the step
  std::string stepColumnsMarked;      // the mark wherever it applies
  std::string stepColumnsUnlabelled;  // no assignee label
  std::string routineColumns;         // over the routine r, for $1
  workRules routineWorkRules;         // on the routine r; the second account is NULLIF($5,'')::uuid
  base::Pattern uuidAnyCasePattern;
};

// Filled by buildRoutineStatements. The verdict rows' select list is verdictColumns (verdicts.h).
const RoutineStatements& routineStatements();
// Idempotent.
void buildRoutineStatements();

}  // namespace velkin::store
