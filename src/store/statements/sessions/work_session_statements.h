// Work sessions: finding a session to resume, the columns of a session row with the item it is on,
// the session lists and reads, and the activity recorded in a session.
#pragma once

#include <string>

#include "store/refusals/errors.h"

namespace velkin::store {

// The select list of a work session s; the item's name and workspace come from wk.
inline constexpr std::string_view workSessionColumns =
    "s.id::text,COALESCE((SELECT ca.client_id FROM calling_applications ca WHERE ca.id=s.application_id),''),"
    "COALESCE(s.agent_name,''),\n s.opened_at,s.last_active_at,s.last_opened_at,s.created_at,\n CASE WHEN "
    "s.project_id IS NOT NULL THEN 'project' WHEN s.goal_id IS NOT NULL THEN 'goal' WHEN s.routine_id IS NOT NULL "
    "THEN 'routine' ELSE 'task' END,\n COALESCE(s.project_id,s.goal_id,s.routine_id,s.task_id)::text,\n "
    "COALESCE(wk.name,''),COALESCE(wk.workspace_id::text,''),COALESCE((SELECT ww.name FROM workspaces ww WHERE "
    "ww.id=wk.workspace_id),''),wk.name IS NOT NULL";

struct WorkSessionStatements {
  std::string findResumableSession;
  std::string workSessionPlaceJoin;  // the join that gives wk
  std::string listWorkSessions;
  std::string readWorkSession;
  std::string latestApplicationSession;
  ErrorRef errSessionNotFound;  // "not found: session", classed not_found
  std::string listSessionActivity;
};

// Filled by buildWorkSessionStatements; buildActivityStatements must have run.
const WorkSessionStatements& workSessionStatements();
// Idempotent.
void buildWorkSessionStatements();

}  // namespace velkin::store
