/*
 * Fills the registry with the SQL of the tasks, projects and routines and of the sort orders. An
 * entry carries a name, an optional field, a kind, the text and the context the text can stand in:
 * whole statements have an empty context, conditions have the tables their aliases refer to.
 * buildTaskStatements calls one builder after another and registers what they leave in shared
 * variables, so a builder has to run before the lines that read its results.
 */
#include "store/statements/tasks/task_statements_build.h"

#include "store/refusals/prepared_errors.h"
#include "store/registry/registry.h"
#include "store/statements/tasks/task_columns.h"
#include "store/statements/tasks/task_digests.h"
#include "store/statements/tasks/task_holding.h"
#include "store/statements/tasks/task_rules.h"
#include "store/statements/tasks/task_sorts.h"

namespace velkin::store {

namespace {

// Set as the last step of buildTaskStatements, so a build that throws midway leaves it false and
// the next call starts again from the first builder.
bool built = false;

// Statements that name a second account at $6 or $9 bind the parameters before it, the caller among
// them, to other values.
std::string paddedTo(std::string_view from, int last) {
  // PostgreSQL needs a type for each parameter up to the highest one named, and the casts supply
  // it. With last 3, "tasks" becomes "tasks CROSS JOIN (SELECT $1::text) p1 CROSS JOIN (SELECT
  // $2::text) p2"; with 0 or 1 nothing is added. Each join has one row, so the row count stays the
  // same.
  std::string out(from);
  for (int n = 1; n < last; ++n) out += " CROSS JOIN (SELECT $" + std::to_string(n) + "::text) p" + std::to_string(n);
  return out;
}

void registerRules(const std::string& name, const workRules& r, const std::string& row, std::string_view alias,
                   const std::string& assignees, const std::string& column, int second) {
  // Joins the assignee table twice so that a rule can refer to hl or hw. For taskWorkRules the
  // first join reads " JOIN task_assignees hl ON hl.task_id=t.id".
  std::string holders;
  for (const char* h : {"hl", "hw"}) holders += " JOIN " + assignees + " " + h + " ON " + h + "." + column + "=" + std::string(alias) + ".id";
  for (const auto& [field, text] : workRuleFields(r)) {
    // An empty rule is no condition that SQL could test, so it goes in as plain text, which still
    // records that the field is empty.
    if (text->empty()) {
      registerValue({name, field, ValueKind::text, "", ""});
      continue;
    }
    // Only fields whose name starts with "other" get the padding; for projectWorkRules, where
    // second is 6, that adds p1 to p5.
    bool other = std::string_view(field).starts_with("other");
    std::string context = row + holders;
    registerValue({name, field, ValueKind::condition, *text, other ? paddedTo(context, second) : context});
  }
}

void registerSorts() {
  for (const auto& [name, s] : taskSorts) {
    std::string key = name.empty() ? "(empty)" : name;
    registerValue({"taskSorts", key + ".order", ValueKind::text, s.order, ""});
    registerValue({"taskSorts", key + ".after", ValueKind::text, s.after, ""});
    registerValue({"taskSorts", key + ".carried", ValueKind::text, s.carried, ""});
    // joinSQL and the page depend on the flag, so both values are registered, which makes seven
    // entries for a sort.
    for (bool flag : {false, true}) {
      std::string f = flag ? "true" : "false";
      registerValue({"taskSorts", key + ".joinSQL(" + f + ")", ValueKind::text, s.joinSQL(flag), ""});
      registerValue({"taskSorts", key + ".page(" + f + ")", ValueKind::statement,
                     taskSortPage(s, flag, taskColumnsUnaliased), ""});
    }
  }
}

void statement(const char* name, const std::string& text) {
  registerValue({name, std::nullopt, ValueKind::statement, text, ""});
}

}  // namespace

void buildTaskStatements() {
  if (built) return;
  buildTaskRules();
  registerRules("taskWorkRules", taskWorkRules, "tasks t", "t", "task_assignees", "task_id", 0);
  registerRules("projectWorkRules", projectWorkRules, "projects p", "p", "project_assignees", "project_id", 6);
  registerRules("taskListWorkRules", taskListWorkRules, "tasks", "tasks", "task_assignees", "task_id", 9);
  buildTaskSorts();
  buildTaskHolding();
  registerValue({"taskHeldOrPersonal", std::nullopt, ValueKind::condition, taskHeldOrPersonal, "tasks t"});
  registerValue({"routineHeld", std::nullopt, ValueKind::condition, routineHeld, "routines r"});
  registerValue({"routineInPlay", std::nullopt, ValueKind::condition, routineInPlay, "routines r"});
  registerValue({"heldTaskIds", std::nullopt, ValueKind::expression, heldTaskIds, ""});
  registerValue({"heldProjectFilter", std::nullopt, ValueKind::conditionTail, heldProjectFilter, "projects p"});
  // The rows come before the digests that embed them.
  buildTaskColumns();
  buildTaskDigests();
  statement("listUnpickedSharedTasks", listUnpickedSharedTasks);
  registerValue({"ownRestrictedCounts", std::nullopt, ValueKind::expression, ownRestrictedCounts, "workspaces w"});
  statement("summarizeWorkByPlace", summarizeWorkByPlace);
  statement("listTodayTasks", listTodayTasks);
  statement("countTodayHeld", countTodayHeld);
  statement("countTodayAll", countTodayAll);
  registerValue({"projectColumns", std::nullopt, ValueKind::selectList, projectColumns, "FROM projects p"});
  registerValue({"taskSummaryColumns", std::nullopt, ValueKind::selectList, taskSummaryColumns,
                 "FROM tasks t LEFT JOIN projects p ON p.id=t.project_id"});
  registerValue({"taskColumnsTemplate", std::nullopt, ValueKind::text, taskColumnsTemplate, ""});
  registerValue({"taskColumnsUnaliased", std::nullopt, ValueKind::selectList, taskColumnsUnaliased, "FROM tasks"});
  registerValue({"taskColumns", std::nullopt, ValueKind::selectList, taskColumns, "FROM tasks t"});
  registerValue({"taskLineColumns", std::nullopt, ValueKind::selectList, taskLineColumns, "FROM tasks t"});
  // Each page pastes in taskColumnsUnaliased, so this comes after buildTaskColumns as well as
  // after buildTaskSorts.
  registerSorts();
  buildTaskLines();
  for (const auto& [kind, text] : taskLinesOf) registerValue({"taskLinesOf", kind, ValueKind::statement, text, ""});
  // $1, the caller's account, is bound by every statement these conditions go into.
  for (const auto& [kind, text] : itemLinkConditions)
    registerValue({"itemLinkConditions", kind, ValueKind::condition, text,
                   "document_links l CROSS JOIN (SELECT $1::uuid) caller"});
  buildTimezoneError();
  // errTimezoneName is followed as a pointer here, so buildTimezoneError goes first.
  registerValue({"errTimezoneName", std::nullopt, ValueKind::text, errTimezoneName->text(), ""});
  built = true;
}

}  // namespace velkin::store
