// The lists that feed a person's day: the unpicked shared work, the own rows they no longer read, the
// digest per place, the today list and the day's counts.
#pragma once

#include <string>

namespace velkin::store {

extern std::string listUnpickedSharedTasks;  // $1
extern std::string ownRestrictedCounts;      // expression over the workspace row w
// $1 account, $2 listed projects, $3 overdue before, $4 changes since or NULL.
extern std::string summarizeWorkByPlace;
// $1 account, $2 day, $3 plans saved before, $4 least basis, $5 near horizon, $6 row limit.
extern std::string listTodayTasks;
extern std::string countTodayHeld;
extern std::string countTodayAll;

// Needs the task rules and the holding fragments; idempotent.
void buildTaskDigests();

}  // namespace velkin::store
