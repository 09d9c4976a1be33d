/*
 * Composes the SQL texts that decide what account $1 holds, filling the shared read and write
 * rules into fixed joins. buildTaskHolding writes all five strings in one go and they stay empty
 * until then. A statement that pastes one in must bind $1 and use the alias the text names (t, r
 * or p).
 */
#include "store/statements/tasks/task_holding.h"

#include "store/fragments/assignees.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/read_rules.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string taskHeldOrPersonal;
std::string routineHeld;
std::string routineInPlay;
std::string heldTaskIds;
std::string heldProjectFilter;

namespace {

// Compared as a scalar: an account with no personal workspace yields NULL, so the equality holds
// for no row, and two such workspaces would make PostgreSQL raise an error.
constexpr std::string_view personalWorkspace =
    "(SELECT pw.id FROM workspaces pw WHERE pw.created_by=$1 AND pw.kind='personal')";

std::string heldBy(std::string_view kind, std::string_view a, const scope& s) {
  return heldLiveBy(kind, a, "$1", writableOpenly("$1", s), writableBy("$1", s));
}

}  // namespace

void buildTaskHolding() {
  if (!taskHeldOrPersonal.empty()) return;
  taskHeldOrPersonal = cat("(t.workspace_id=", personalWorkspace, " OR ", heldBy("task", "t", taskScope("t")), ")");
  routineHeld = heldBy("routine", "r", routineScope("r"));
  // The outer parentheses let a caller add AND conditions. The last branch keeps a routine in play
  // on day $2 for whoever recorded a completion then, even when they hold neither the routine nor
  // a step.
  routineInPlay = cat("(r.workspace_id=", personalWorkspace,
                      " OR EXISTS(SELECT 1 FROM routine_tasks s WHERE s.routine_id=r.id AND s.archived_at IS NULL AND ",
                      heldBy("routine_step", "s", stepScope("s")), " AND ", visibleTo("$1", stepScope("s")), ") OR ",
                      routineHeld,
                      " OR EXISTS(SELECT 1 FROM routine_task_completions c JOIN routine_tasks s ON "
                      "s.id=c.routine_task_id WHERE s.routine_id=r.id AND s.archived_at IS NULL AND "
                      "c.completed_on=$2::date AND NOT c.withdrawn AND c.recorded_by=$1 AND ",
                      visibleTo("$1", verdictScope("c")), " AND ", visibleTo("$1", stepScope("s")), "))");
  const scope o = taskScope("o");
  // UNION ALL drops no duplicates, so a personal task also assigned to $1 can come twice: fine for
  // =ANY, wrong for a count.
  heldTaskIds = cat("ARRAY(SELECT o.id FROM tasks o WHERE o.workspace_id=", personalWorkspace, " AND ", openTaskOf("o"),
                    " UNION ALL SELECT ha.task_id FROM task_assignees ha JOIN tasks o ON o.id=ha.task_id WHERE "
                    "ha.account_id=$1 AND ",
                    openTaskOf("o"), " AND ", holdsLive("task", "o", writableOpenly("$1", o), writableBy("$1", o)), ")");
  heldProjectFilter =
      cat(" AND p.id=ANY(ARRAY(SELECT pp.id FROM projects pp WHERE pp.workspace_id=", personalWorkspace, " AND ",
          visibleTo("$1", projectScope("pp")),
          " UNION SELECT pa.project_id FROM project_assignees pa WHERE pa.account_id=$1"
          " UNION SELECT pg.project_id FROM project_access pg WHERE pg.account_id=$1"
          " UNION SELECT it.project_id FROM tasks it WHERE it.project_id IS NOT NULL AND ",
          openTaskOf("it"), " AND ", visibleTo("$1", taskScope("it")),
          " AND EXISTS(SELECT 1 FROM task_assignees ia WHERE ia.task_id=it.id AND ia.account_id=$1)))");
}

}  // namespace velkin::store
