/*
 * Composes the SQL that finds, lists and reads an account's work sessions, and keeps it in one
 * struct filled on the first build. The session to resume is found by widening the given items to
 * everything they cover and comparing that with what each session is on. The list, the single read
 * and the latest session share one join that names the session's place. All of them call the
 * session row s, which the shared fragments depend on.
 */
#include "store/statements/sessions/work_session_statements.h"

#include "store/fragments/activity.h"
#include "store/refusals/refusals.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/statements/feed/activity_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

WorkSessionStatements values;
bool built = false;

// The (kind, id) pairs that the given items x cover, each where $1 reads it.
std::string coveredBranches() {
  // x is one given item from the enclosing query, and its kind decides which branches yield rows.
  // A task covers itself and its project, a milestone its project and a step its routine. A
  // document covers what it is linked to and also the project of a linked task. The ELSE of the
  // CASE means a goal only because the IN list admits no other kind.
  return cat(
      "SELECT 'project' AS k,cp.id AS i FROM projects cp WHERE x.k='project' AND cp.id=x.i::uuid AND ",
      visibleTo("$1", projectScope("cp")),
      " UNION ALL SELECT v.k,v.i FROM tasks ct CROSS JOIN LATERAL (VALUES ('task',ct.id),('project',ct.project_id)) "
      "AS v(k,i) WHERE x.k='task' AND ct.id=x.i::uuid AND v.i IS NOT NULL AND ",
      visibleTo("$1", taskScope("ct")),
      " UNION ALL SELECT 'project',cs.project_id FROM project_milestones cs WHERE x.k='milestone' AND cs.id=x.i::uuid "
      "AND ",
      visibleTo("$1", milestoneScope("cs")),
      " UNION ALL SELECT 'routine',cr.id FROM routines cr WHERE x.k='routine' AND cr.id=x.i::uuid AND ",
      visibleTo("$1", routineScope("cr")),
      " UNION ALL SELECT 'routine',ce.routine_id FROM routine_tasks ce WHERE x.k='routine_step' AND ce.id=x.i::uuid "
      "AND ",
      visibleTo("$1", stepScope("ce")),
      " UNION ALL SELECT 'goal',cg.id FROM goals cg WHERE x.k='goal' AND cg.id=x.i::uuid AND ",
      visibleTo("$1", goalScope("cg")),
      " UNION ALL SELECT cl.kind::text,CASE cl.kind::text WHEN 'project' THEN cl.project_id WHEN 'task' THEN "
      "cl.task_id WHEN 'routine' THEN cl.routine_id ELSE cl.goal_id END FROM document_links cl WHERE x.k='document' "
      "AND cl.document_id=x.i::uuid AND cl.kind::text IN ('project','task','routine','goal') AND ",
      visibleTo("$1", documentLinkScope("cl")),
      " UNION ALL SELECT 'project',cu.project_id FROM document_links cl JOIN tasks cu ON cu.id=cl.task_id WHERE "
      "x.k='document' AND cl.document_id=x.i::uuid AND cl.kind::text='task' AND cu.project_id IS NOT NULL AND ",
      visibleTo("$1", documentLinkScope("cl")), " AND ", visibleTo("$1", taskScope("cu")));
}

// The session's goal reaches a covered item of the kind through a readable link row l.
std::string goalLinkCovered(std::string_view links, std::string_view l, std::string_view column,
                            std::string_view kind) {
  // Starts with OR, so it must follow another condition inside the same parentheses. A session
  // without a goal never matches, since a NULL goal_id equals nothing.
  return cat(" OR EXISTS(SELECT 1 FROM ", links, " ", l, " JOIN covered cv ON cv.k='", kind, "' AND cv.i=", l, ".",
             column, " WHERE ", l, ".goal_id=s.goal_id AND ", visibleTo("$1", goalLinkScope(l)), ")");
}

std::string composeFindResumableSession() {
  // $3 and $4 are paired by position. Given a task T of project P, covered holds both, so a
  // session on P can be resumed. IS NOT DISTINCT FROM lets a NULL $2 match sessions without an
  // application, which = would not. The parentheses around the EXISTS tests keep their ORs from
  // getting past the account and time conditions.
  return cat("WITH covered AS (SELECT c.k,c.i FROM unnest($3::text[],$4::text[]) AS x(k,i) CROSS JOIN LATERAL (",
             coveredBranches(),
             ") c) SELECT s.id::text FROM work_sessions s WHERE s.account_id=$1 AND s.application_id IS NOT DISTINCT "
             "FROM $2::smallint AND s.agent_name IS NULL AND s.last_active_at>$5::timestamptz AND (EXISTS(SELECT 1 "
             "FROM covered cv WHERE (cv.k='project' AND cv.i=s.project_id) OR (cv.k='task' AND cv.i=s.task_id) OR "
             "(cv.k='routine' AND cv.i=s.routine_id) OR (cv.k='goal' AND cv.i=s.goal_id))",
             goalLinkCovered("goal_projects", "gp", "project_id", "project"),
             goalLinkCovered("goal_routines", "gr", "routine_id", "routine"),
             goalLinkCovered("goal_tasks", "gt", "task_id", "task"),
             ") ORDER BY s.last_opened_at DESC,s.id DESC LIMIT 1");
}

// One row at most, from the item the kind column names: a later branch runs only when no earlier
// item column is set (the text once listed a session on two items twice).
std::string composeWorkSessionPlaceJoin() {
  // If the session has a project that $1 may not read, no later branch steps in: the place stays
  // NULL, and the LEFT JOIN still keeps the session. The order project, goal, routine, task is
  // also that of the COALESCE in listWorkSessions, so the item named is the one $2 filters by.
  return cat(" LEFT JOIN LATERAL ( SELECT wp.name,wp.workspace_id FROM projects wp WHERE wp.id=s.project_id AND ",
             visibleTo("$1", projectScope("wp")),
             " UNION ALL SELECT wg.title,wg.workspace_id FROM goals wg WHERE s.project_id IS NULL AND wg.id=s.goal_id "
             "AND ",
             visibleTo("$1", goalScope("wg")),
             " UNION ALL SELECT wr.name,wr.workspace_id FROM routines wr WHERE s.project_id IS NULL AND s.goal_id IS "
             "NULL AND wr.id=s.routine_id AND ",
             visibleTo("$1", routineScope("wr")),
             " UNION ALL SELECT wt.title,wt.workspace_id FROM tasks wt WHERE s.project_id IS NULL AND s.goal_id IS "
             "NULL AND s.routine_id IS NULL AND wt.id=s.task_id AND ",
             visibleTo("$1", taskScope("wt")), ") wk ON true");
}

}  // namespace

const WorkSessionStatements& workSessionStatements() { return values; }

void buildWorkSessionStatements() {
  if (built) return;
  WorkSessionStatements v;
  v.findResumableSession = composeFindResumableSession();
  // Has to be composed before the three statements below, which copy it into their text.
  v.workSessionPlaceJoin = composeWorkSessionPlaceJoin();
  // The window count is taken before LIMIT, so with 30 matching sessions and a limit of 10 each of
  // the ten rows says 30. A NULL $2 lists sessions on any item, and a NULL $3 leaves none out.
  v.listWorkSessions =
      cat("SELECT ", workSessionColumns, ",count(*) OVER () FROM work_sessions s", v.workSessionPlaceJoin,
          " WHERE s.account_id=$1 AND ($2::uuid IS NULL OR COALESCE(s.project_id,s.goal_id,s.routine_id,s.task_id)="
          "$2::uuid) AND s.id IS DISTINCT FROM $3::uuid ORDER BY s.last_opened_at DESC,s.id DESC LIMIT $4");
  // The constant 1 stands where the list has its total, so the rows have the same shape.
  v.readWorkSession = cat("SELECT ", workSessionColumns, ",1 FROM work_sessions s", v.workSessionPlaceJoin,
                          " WHERE s.account_id=$1 AND s.id=$2::uuid");
  // Unlike the session to resume, this one is not narrowed by age, agent name or item.
  v.latestApplicationSession =
      cat("SELECT ", workSessionColumns, ",1 FROM work_sessions s", v.workSessionPlaceJoin,
          " WHERE s.account_id=$1 AND s.application_id IS NOT DISTINCT FROM $2::smallint ORDER BY s.last_opened_at "
          "DESC,s.id DESC LIMIT 1");
  v.errSessionNotFound =
      std::make_shared<WrappedError>(errNotFound.text() + ": session", std::vector<ErrorRef>{ref(errNotFound)});
  // Reads in pages: $3, $4 and $5 are the time, workspace and number of the last row seen, and a
  // NULL $3 starts at the beginning. The row comparison and ORDER BY must use the same three
  // columns in the same order, or entries recorded at the same instant could be skipped or
  // repeated between pages.
  v.listSessionActivity =
      cat("SELECT ", activityStatements().activityRowColumns,
          " FROM workspace_activity a WHERE a.session_id=$2 AND ", activityShown(3, "$1"),
          " AND ($3::timestamptz IS NULL OR (a.recorded_at,a.workspace_id,a.seq)>($3::timestamptz,$4::uuid,$5::bigint))"
          " ORDER BY a.recorded_at,a.workspace_id,a.seq LIMIT $6");
  // Stored only when every text is complete, so an exception on the way leaves built false and the
  // next call starts again.
  values = std::move(v);
  built = true;
}

}  // namespace velkin::store
