// Project and task rows in their column sets, the short task lines of a project or goal, and the
// condition that a link row points at an item of a kind.
#pragma once

#include <map>
#include <string>

namespace velkin::store {

extern std::string projectColumns;      // on project p
extern std::string taskSummaryColumns;  // on task t joined to its project p
// The task columns with {t} where the table's reference and its dot go.
extern std::string taskColumnsTemplate;
extern std::string taskColumnsUnaliased;  // on the table tasks
extern std::string taskColumns;           // on task t
extern std::string taskLineColumns;       // on task t
// "project" and "goal": $2 the project or goal, $3 the limit.
extern std::map<std::string, std::string, std::less<>> taskLinesOf;
// "task", "routine", "goal", "project": the link row l points at item $2.
extern std::map<std::string, std::string, std::less<>> itemLinkConditions;

// The template with {t} filled by a table reference and its dot ("t.", "tasks.").
std::string taskColumnsOn(std::string_view reference);

// Idempotent.
void buildTaskColumns();
void buildTaskLines();

}  // namespace velkin::store
