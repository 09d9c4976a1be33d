/*
 * Holds each task order as marker texts plus functions, and turns them into SQL. buildTaskSorts
 * fills the table after the task list's rules exist; taskSortPage then joins an order's text, its
 * cursor condition and the read rule into one statement. The keys function of the same order gives
 * the values to bind for the next page.
 */
#include "store/statements/tasks/task_sorts.h"

#include "base/panic/panic.h"
#include "store/fragments/activity.h"
#include "store/statements/tasks/task_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::map<std::string, taskSort, std::less<>> taskSorts;

namespace {

std::string noJoin(bool) { return ""; }

// The subselect has no FROM of its own around the expression, so it gives one row per task and the
// cross join drops none.
std::string lastActivityJoin(bool flag) {
  return cat(" CROSS JOIN LATERAL (SELECT ", lastActivityFor(flag ? 1 : 0, taskListWorkRules.readable, "tasks"),
             " AS at) la");
}

std::vector<std::string> createdKey(const TaskRow& r) { return {instantKey(r.task.CreatedAt)}; }

std::string_view markerOf(cursorKey kind) {
  if (kind == cursorInstant) return "{at}";
  if (kind == cursorDate) return "{due}";
  base::panic("core: a task order names a cursor value of no known kind");
}

std::string tableFilled(std::string_view text, std::string_view table) {
  return replaced(replaced(text, "{t}", table), "{la}", "la");
}

}  // namespace

void buildTaskSorts() {
  if (!taskSorts.empty()) return;
  if (taskListWorkRules.readable.empty()) base::panic("core: the task orders are built before the task list's rules");
  const taskSort created{"{t}.created_at,{t}.id", "({t}.created_at,{t}.id)>({at}::timestamptz,{id}::uuid)", "",
                         noJoin, {cursorInstant}, createdKey};
  // A row comparison runs in one direction over all its columns, so every column of an order must
  // ascend with > or descend with <. The id comes last to break ties; without it, rows with equal
  // keys could be skipped between pages.
  taskSorts = {
      {"", created},
      {"created", created},
      {"newest",
       {"{t}.created_at DESC,{t}.id DESC", "({t}.created_at,{t}.id)<({at}::timestamptz,{id}::uuid)", "", noJoin,
        {cursorInstant}, createdKey}},
      {"due",
       {"COALESCE({t}.due_date,'infinity'::date),{t}.created_at,{t}.id",
        "(COALESCE({t}.due_date,'infinity'::date),{t}.created_at,{t}.id)>(COALESCE(NULLIF({due}::text,'')::date,"
        "'infinity'::date),{at}::timestamptz,{id}::uuid)",
        ",tasks.due_date", noJoin, {cursorDate, cursorInstant},
        [](const TaskRow& r) { return std::vector<std::string>{r.task.DueDate, instantKey(r.task.CreatedAt)}; }}},
      {"last_activity",
       {"{la}.at DESC,{t}.id DESC", "({la}.at,{t}.id)<({at}::timestamptz,{id}::uuid)", ",la.at", lastActivityJoin,
        {cursorInstant}, [](const TaskRow& r) { return std::vector<std::string>{instantKey(r.LastActivityAt)}; }}},
  };
}

std::string sortOrder(const taskSort& s, std::string_view table) { return tableFilled(s.order, table); }

std::string sortAfter(const taskSort& s, std::string_view table, int first) {
  std::string out = tableFilled(s.after, table);
  int next = first;
  // For "due" from 4, {due} becomes $4, {at} $5 and then {id} $6.
  for (cursorKey kind : s.kinds) out = replaced(out, markerOf(kind), '$' + std::to_string(next++));
  return replaced(out, "{id}", '$' + std::to_string(next));
}

std::string taskSortPage(const taskSort& s, bool flag, std::string_view columns) {
  // $1 is the account, then come the key values, the id and this limit: $4 for "created", $5 for
  // "due".
  int size = 2 + static_cast<int>(s.kinds.size()) + 1;
  // Only a NULL $2 means the first page. The empty string is a real "due" cursor, left by an
  // undated row, and must go through the comparison.
  return cat("SELECT ", columns, s.carried, " FROM tasks", s.joinSQL(flag), " WHERE ", taskListWorkRules.readable,
             " AND ($2::text IS NULL OR ", sortAfter(s, "tasks", 2), ") ORDER BY ", sortOrder(s, "tasks"), " LIMIT $",
             std::to_string(size));
}

}  // namespace velkin::store
