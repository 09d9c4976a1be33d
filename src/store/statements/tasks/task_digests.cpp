/*
 * Assembles the SQL for task digests: unpicked shared tasks, restricted items counted per
 * workspace, work grouped by place, and the day's ranked list with its totals. buildTaskDigests
 * composes the texts once, with $1 as the account whose view applies. It splices in
 * taskSummaryColumns by value, so buildTaskColumns has to run before it.
 */
#include "store/statements/tasks/task_digests.h"

#include "store/fragments/activity.h"
#include "store/fragments/assignees.h"
#include "store/fragments/list_columns.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/write_rules.h"
#include "store/statements/tasks/task_columns.h"
#include "store/statements/tasks/task_holding.h"
#include "store/statements/tasks/task_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string listUnpickedSharedTasks;
std::string ownRestrictedCounts;
std::string summarizeWorkByPlace;
std::string listTodayTasks;
std::string countTodayHeld;
std::string countTodayAll;

namespace {

std::string unpickedShared() {
  const scope o = taskScope("o");
  // OFFSET 0 drops no rows; in PostgreSQL it keeps the planner from flattening this query when it
  // is used as a subquery.
  return cat("SELECT o.id,o.workspace_id,o.project_id,o.private,o.category_id,o.due_date,o.created_at FROM tasks o "
             "WHERE ",
             visibleTo("$1", o), " AND ", openTaskOf("o"), " AND ",
             unheldOpenly("task", "o", writableOpenly("hl.account_id", o)), " AND o.workspace_id=ANY(",
             sharedWorkspacesOf("$1"), ") AND ", writableBy("$1", o),
             " ORDER BY o.due_date NULLS LAST,o.created_at,o.id OFFSET 0");
}

std::string restrictedCounts() {
  const std::pair<const char*, scope> kinds[] = {
      {"tasks", taskScope("t")},       {"projects", projectScope("p")},   {"routines", routineScope("r")},
      {"goals", goalScope("g")},       {"documents", documentScope("d")},
  };
  // Must keep the order of kinds: each scope was built for the alias at the same index.
  const char* aliases[] = {"t", "p", "r", "g", "d"};
  std::string out;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    std::string a = aliases[i];
    if (!out.empty()) out += " +";
    // The sum is an expression for a query that has a workspace row w. An empty count is 0, so the
    // sum is never null.
    out += cat("(SELECT count(*) FROM ", kinds[i].first, " ", a, " WHERE ", a, ".workspace_id=w.id AND ", a,
               ".archived_at IS NULL AND ", ownRestrictedRows(cat(a, ".created_by=$1"), "$1", kinds[i].second), ")");
  }
  return out;
}

std::string byPlace() {
  const std::string listedProject = "t.project_id=ANY($2::uuid[])";
  const std::string open = openTaskOf("t");
  // A task of a project in $2 goes to that project's row, any other to its workspace's row. In a
  // workspace row the listed counts cover tasks without a project, and the last count covers
  // unpicked tasks of projects outside $2. WHERE admits the latter only while open, since no other
  // count takes them. A null $4 makes changed false.
  return cat("SELECT CASE WHEN ", listedProject, " THEN 'project' ELSE 'workspace' END,(CASE WHEN ", listedProject,
             " THEN t.project_id ELSE t.workspace_id END)::text,"
             "count(*) FILTER (WHERE x.listed AND x.open),"
             "count(*) FILTER (WHERE x.listed AND x.open AND t.due_date<$3::date),"
             "count(*) FILTER (WHERE x.changed),"
             "count(*) FILTER (WHERE x.listed AND x.unpicked),"
             "(array_agg(t.id::text||COALESCE(' due '||t.due_date::text,'')||': '||t.title ORDER BY t.due_date NULLS "
             "LAST,t.created_at,t.id) FILTER (WHERE x.listed AND x.unpicked))[1:3],"
             "count(*) FILTER (WHERE NOT x.listed AND x.unpicked)"
             " FROM tasks t CROSS JOIN LATERAL (SELECT (t.project_id IS NULL OR ",
             listedProject, ") AS listed) l CROSS JOIN LATERAL (SELECT l.listed,", open,
             " AS open,CASE WHEN l.listed AND $4::timestamptz IS NOT NULL THEN ", changedSinceOf("t", "$4", ""),
             " ELSE false END AS changed,", open, " AND ", assignmentUnassigned("task", "t", 0, taskWorkRules),
             " AS unpicked) x WHERE t.archived_at IS NULL AND ", visibleTo("$1", taskScope("t")), " AND (",
             listedProject, " OR (t.workspace_id=ANY(", sharedWorkspacesOf("$1"), ") AND (t.project_id IS NULL OR ",
             open, "))) GROUP BY 1,2");
}

std::string today() {
  // One task can meet several of these, so the counts overlap. As window counts they cover the
  // whole set, before LIMIT $6 cuts it.
  const std::string counted[] = {"true",
                                 "x.meaning_key='started'",
                                 "x.due_date<$2::date",
                                 "x.due_date BETWEEN $2::date AND $5::date",
                                 "x.due_date IS NULL",
                                 "x.last_activity_at>x.basis",
                                 "x.planned"};
  std::string counts;
  for (const std::string& c : counted) counts += cat(",count(*) FILTER (WHERE ", c, ") OVER ()");
  // basis is the latest save time among earlier days' plans, but at least $4; GREATEST skips the
  // null when there is no plan. The order of the WHENs matters: for tasks neither started nor
  // planned, with $2 the 10th and $5 the 16th, one due the 8th is in group 2 if quiet since basis,
  // otherwise in group 1. Groups 0 and 1 sort by due date, undated last; group 2 goes straight to
  // latest activity.
  return cat("SELECT x.*", counts, " FROM (SELECT y.*,CASE WHEN y.meaning_key='started' OR y.planned THEN 0 "
             "WHEN y.due_date<$2::date AND y.last_activity_at<=y.basis THEN 2 WHEN y.due_date<=$5::date THEN 1 "
             "ELSE 2 END AS grp FROM (SELECT ",
             taskSummaryColumns, ",t.status_meaning AS meaning_key,t.due_date,", lastActivityOf("t", ""),
             " AS last_activity_at,", forGoal("t"),
             " AS for_goal,EXISTS(SELECT 1 FROM plan_intentions pi WHERE pi.account_id=$1 AND pi.day=$2::date AND "
             "pi.task_id=t.id) AS planned,(SELECT GREATEST(max(dp.saved_at),$4::timestamptz) FROM daily_plans dp "
             "WHERE dp.account_id=$1 AND dp.day<$2::date AND dp.saved_at<$3::timestamptz) AS basis",
             taskSummaryFrom("$1"), " AND ", openTaskOf("t"), " AND t.id=ANY(", heldTaskIds,
             ")) y) x ORDER BY x.grp,CASE WHEN x.grp<2 THEN COALESCE(x.due_date,'infinity'::date) END,"
             "x.last_activity_at DESC,x.id LIMIT $6");
}

}  // namespace

void buildTaskDigests() {
  if (!listUnpickedSharedTasks.empty()) return;
  listUnpickedSharedTasks = unpickedShared();
  ownRestrictedCounts = restrictedCounts();
  summarizeWorkByPlace = byPlace();
  listTodayTasks = today();
  // The two counts differ only in the condition passed; "true" adds no restriction.
  countTodayHeld = todayCounts(taskHeldOrPersonal);
  countTodayAll = todayCounts("true");
}

}  // namespace velkin::store
