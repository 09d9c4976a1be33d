// The build steps of the activity, note and roster statements; of the goal, hook, inbox, registry
// and routine statements; and of the setup load, recent item, work session and workspace
// statements. Each builds its values and adds every one to the registry. Run in this order inside
// buildStore, after the task, project and category statements.
#pragma once

namespace velkin::store {

void buildActivityNoteRosterStatements();
void buildGoalInboxRoutineStatements();
void buildSessionWorkspaceStatements();

}  // namespace velkin::store
