// Small fragments of the task and routine step lists: served goals, open prerequisites, a task
// summary's FROM, the routine step columns, today's counts, rows touched by a move, the separator
// put before appended document text, and the text of an instant in a list cursor.
#pragma once

#include <string>
#include <string_view>

#include "base/time/timestamp.h"

namespace velkin::store {

// The kind of one value of a list cursor.
using cursorKey = int;
inline constexpr cursorKey cursorInstant = 0;  // written by instantKey
inline constexpr cursorKey cursorDate = 1;     // a calendar date as text

std::string forGoal(std::string_view a);
std::string hasOpenPrerequisite(std::string_view column, std::string_view id, std::string_view actor, bool own);
std::string taskSummaryScope(std::string_view actor, bool own);
std::string taskSummaryFrom(std::string_view actor);
// The select list of a routine step row s, with the assignee label expression.
std::string stepColumnsWith(std::string_view assigneeLabel);
// $1 the account, $2 the day, $3 the cap: tasks completed that day, and open tasks due or planned.
std::string todayCounts(std::string_view due);
std::string placeMoved(std::string_view a, std::string_view projects, std::string_view tasks,
                       std::string_view routines, std::string_view goals);
std::string documentJoin(std::string_view mode);
// RFC 3339 in UTC, the fraction to at most nine digits without trailing zeros, the zone Z.
std::string instantKey(base::Timestamp t);

}  // namespace velkin::store
