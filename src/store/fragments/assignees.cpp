/*
 * Builds PostgreSQL text that tells who is assigned to a task, project, routine or routine step.
 * Builders that need a table name look the kind up in one shared map, so buildAssigneeTables has
 * to run before them. Small conditions nest into larger ones: liveness goes into the held and
 * unheld tests, and the unheld tests into assignmentUnassigned. Rule texts from the caller are
 * pasted in unchanged and may name the row aliases used here, so an alias can't be renamed on one
 * side alone.
 */
#include "store/fragments/assignees.h"

#include "base/panic/panic.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

AssigneeTables tables;

assigneeTable tableOf(std::string_view kind) { return assigneeTableOf(tables, kind); }

// Leaves the EXISTS bracket open so that the caller can add conditions on the assignee row; each
// caller has to close it. For a task t and alias hn the text is EXISTS(SELECT 1 FROM
// task_assignees hn WHERE hn.task_id=t.id.
std::string anyAssignee(const assigneeTable& t, std::string_view alias, std::string_view a) {
  return cat("EXISTS(SELECT 1 FROM ", t.table, " ", alias, " WHERE ", alias, ".", t.column, "=", a, ".id");
}

}  // namespace

const AssigneeTables& assigneeTables() { return tables; }

void buildAssigneeTables() {
  if (!tables.empty()) return;
  tables = {
      {"task", {"task_assignees", "task_id", "tasks", taskScope}},
      {"project", {"project_assignees", "project_id", "projects", projectScope}},
      {"routine", {"routine_assignees", "routine_id", "routines", routineScope}},
      {"routine_step", {"routine_task_assignees", "routine_task_id", "routine_tasks", stepScope}},
  };
}

assigneeTable assigneeTableOf(const AssigneeTables& from, std::string_view kind) {
  if (from.empty()) base::panic("core: the assignee tables are read before they are built");
  auto it = from.find(kind);
  return it == from.end() ? assigneeTable{} : it->second;
}

std::string workLive(std::string_view kind, std::string_view a) {
  if (kind == "task") return cat("(", a, ".status_meaning IN ('not_started','started') AND ", a, ".archived_at IS NULL)");
  if (kind == "project") return cat("(", a, ".status<>'completed' AND ", a, ".archived_at IS NULL)");
  if (kind == "routine") return cat("(", a, ".archived_at IS NULL)");
  // A step is live only while its routine is too, so archiving the routine ends its steps without
  // touching their rows.
  return cat("(", a, ".archived_at IS NULL AND EXISTS(SELECT 1 FROM routines ko WHERE ko.id=", a,
             ".routine_id AND ko.archived_at IS NULL))");
}

// With z true this is the opposite of holdsLive for the same x and y: the work is live and neither
// rule lets the account change it.
std::string keptMark(std::string_view kind, std::string_view a, std::string_view x, std::string_view y,
                     std::string_view z) {
  return cat("(", workLive(kind, a), " AND NOT ", x, " AND NOT ", y, " AND ", z, ")");
}

std::string holdsLive(std::string_view kind, std::string_view a, std::string_view x, std::string_view y) {
  return cat("(NOT ", workLive(kind, a), " OR ", x, " OR ", y, ")");
}

std::string heldLiveBy(std::string_view kind, std::string_view a, std::string_view actor, std::string_view x,
                       std::string_view y) {
  assigneeTable t = tableOf(kind);
  return cat("(", anyAssignee(t, "hb", a), " AND hb.account_id=", actor, ") AND ", holdsLive(kind, a, x, y), ")");
}

// Self-contained, as every access condition is: the two terms go inside one pair of brackets.
std::string unheldOpenly(std::string_view kind, std::string_view a, std::string_view x) {
  // Finished work passes the first term only if it has no assignee at all, so a completed task
  // that still has one is not reported as unheld. The second term rejects the item if the rule x
  // holds for some assignee row hl.
  assigneeTable t = tableOf(kind);
  return cat("((", workLive(kind, a), " OR NOT ", anyAssignee(t, "hn", a), ")) AND NOT ", anyAssignee(t, "hl", a),
             " AND ", x, "))");
}

std::string unheldLive(std::string_view kind, std::string_view a, std::string_view x, std::string_view y) {
  assigneeTable t = tableOf(kind);
  return cat("(", unheldOpenly(kind, a, x), " AND NOT ", anyAssignee(t, "hw", a), " AND ", y, "))");
}

std::string assignmentUnassigned(std::string_view kind, std::string_view a, int mode, workRules rules) {
  assigneeTable t = tableOf(kind);
  std::string u = unheldLive(kind, a, rules.assigneeOpenly, rules.assigneeByRules);
  std::string n = cat("NOT ", anyAssignee(t, "hn", a), ")");
  std::string held;
  if (mode == 0)
    held = u;
  else if (mode == 2)
    held = n;
  else
    held = cat("(CASE WHEN ", rules.readable, " THEN ", u, " ELSE ", n, " END)");
  return cat("(", held, " AND EXISTS(SELECT 1 FROM workspaces sw WHERE sw.id=", a,
             ".workspace_id AND sw.kind='shared'))");
}

// The inner query picks one row before the outer WHERE looks at it, so when the actor is picked in
// their own personal workspace the result is NULL, not the next assignee. ORDER BY 2 sorts on the
// mark, and false comes before true: an unmarked assignee wins over a marked one, even if that one
// is the actor. The mark may refer to the assignee row as ha.
std::string assignedLabel(std::string_view kind, std::string_view a, std::string_view w, std::string_view actor,
                          std::string_view mark) {
  assigneeTable t = tableOf(kind);
  std::string_view order = kind == "routine_step" ? "ha.turn_position NULLS LAST,ha.assigned_at NULLS FIRST,ha.account_id"
                                                  : "ha.assigned_at NULLS FIRST,ha.account_id";
  return cat("(SELECT jsonb_build_object('account_id',hf.account_id::text,'display_name',(SELECT la.display_name FROM "
             "accounts la WHERE la.id=hf.account_id),'is_you',hf.account_id=",
             actor, ", 'active_member',EXISTS(SELECT 1 FROM memberships lm WHERE lm.workspace_id=", w,
             " AND lm.account_id=hf.account_id AND lm.removed_at IS NULL),'cannot_change',hf.marked)::text FROM "
             "(SELECT ha.account_id,",
             mark, " AS marked FROM ", t.table, " ha WHERE ha.", t.column, "=", a, ".id ORDER BY 2,ha.account_id=",
             actor, " DESC,", order, " LIMIT 1) hf WHERE hf.account_id<>", actor,
             " OR NOT EXISTS(SELECT 1 FROM workspaces ow WHERE ow.id=", w, " AND ow.kind='personal' AND ow.created_by=",
             actor, "))");
}

std::string stepAssigned(std::string_view z) {
  scope s = stepScope("s");
  return assignedLabel("routine_step", "s", "s.workspace_id", "$1",
                       keptMark("routine_step", "s", writableOpenly("ha.account_id", s),
                                writableBy("ha.account_id", s), z));
}

}  // namespace velkin::store
