// Who holds a piece of work: the conditions and arrays that say which tasks, routines and projects
// are the acting account $1's to do.
#pragma once

#include <string>

namespace velkin::store {

extern std::string taskHeldOrPersonal;  // on task t
extern std::string routineHeld;         // on routine r
extern std::string routineInPlay;       // on routine r, $2 the day
extern std::string heldTaskIds;         // array of task ids; may hold a task twice
extern std::string heldProjectFilter;   // " AND p.id=ANY(...)", appended to a condition on project p

// Idempotent.
void buildTaskHolding();

}  // namespace velkin::store
