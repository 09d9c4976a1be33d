/*
 * Builds the SELECT lists and row conditions for projects and tasks as SQL text that other
 * statements splice in. buildTaskColumns fills the column sets; buildTaskLines then copies the
 * short task columns into whole statements, so it has to run second. Throughout, $1 is the reading
 * account, which the label, access and visibility fragments are built around.
 */
#include "store/statements/tasks/task_columns.h"

#include "store/fragments/assignees.h"
#include "store/fragments/labels.h"
#include "store/fragments/note_fragments.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/restriction.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string projectColumns;
std::string taskSummaryColumns;
std::string taskColumnsTemplate;
std::string taskColumnsUnaliased;
std::string taskColumns;
std::string taskLineColumns;
std::map<std::string, std::string, std::less<>> taskLinesOf;
std::map<std::string, std::string, std::less<>> itemLinkConditions;

namespace {

// The reference and the alias must name the same table row: the first fills the template's column
// prefixes, the second gives the scope that the access columns are computed from.
std::string columnsWithAccess(std::string_view reference, std::string_view alias) {
  const scope s = taskScope(alias);
  return cat(taskColumnsOn(reference), ",", projectAccess("$1", s), ",",
             creatorReads(cat(reference, "created_by"), "$1", s));
}

}  // namespace

std::string taskColumnsOn(std::string_view reference) { return replaced(taskColumnsTemplate, "{t}", reference); }

void buildTaskColumns() {
  // projectColumns is assigned first below, so it doubles as the mark that the whole set is built.
  if (!projectColumns.empty()) return;
  const scope p = projectScope("p");
  projectColumns = cat("p.id::text,p.name,COALESCE(p.description,''),p.status::text,COALESCE(p.start_date::text,''),"
                       "p.archived_at IS NOT NULL,p.revision,p.created_at,p.updated_at, p.workspace_id::text,",
                       workspaceLabelOf("p.workspace_id"), ",", accountLabel("p.created_by", "p.workspace_id", "$1"),
                       ", p.restricted,", projectAccess("$1", p), ",", creatorReads("p.created_by", "$1", p));
  const scope t = taskScope("t");
  const std::string statusLabel = "(SELECT ts.label FROM workspace_task_statuses ts WHERE ts.id={t}status_id)";
  taskSummaryColumns =
      cat("t.id::text,t.title,t.status_id::text,", replaced(statusLabel, "{t}", "t."),
          ",t.status_meaning,t.revision,t.created_at,COALESCE(t.due_date::text,''),t.archived_at IS NOT NULL,"
          "COALESCE(t.project_id::text,''),COALESCE(p.name,''),COALESCE(p.status::text,''), t.workspace_id::text,",
          workspaceLabelOf("t.workspace_id"), ",NULL::text,", accountLabel("t.completed_by", "t.workspace_id", "$1"),
          ", ", noteCounts("task_id", "t.id"), ",", projectAccess("$1", t), ",", creatorReads("t.created_by", "$1", t));
  // Columns inside subqueries need the prefix too, since a bare id there would bind to the inner
  // table. The milestone name comes back as an empty string when the task has no milestone or the
  // condition on $1 rejects it.
  taskColumnsTemplate =
      cat("{t}id::text,{t}title,{t}note,{t}status_id::text,", statusLabel,
          ",{t}status_meaning,{t}revision,{t}created_at,COALESCE({t}due_date::text,''),{t}archived_at IS NOT NULL, "
          "COALESCE({t}project_id::text,''),COALESCE({t}milestone_id::text,''),{t}workspace_id::text,",
          workspaceLabelOf("{t}workspace_id"), ", ", accountLabel("{t}created_by", "{t}workspace_id", "$1"),
          ",NULL::text,", accountLabel("{t}completed_by", "{t}workspace_id", "$1"), ", ",
          noteCounts("task_id", "{t}id"),
          ",{t}completed_at, COALESCE((SELECT sm.name FROM project_milestones sm WHERE sm.id={t}milestone_id AND ",
          visibleOrOwn("EXISTS(SELECT 1 FROM projects op WHERE op.id=sm.project_id AND op.created_by=$1)", "$1",
                       milestoneScope("sm")),
          "),'')");
  // Both calls read taskColumnsTemplate, so they must follow its assignment.
  taskColumnsUnaliased = columnsWithAccess("tasks.", "tasks");
  taskColumns = columnsWithAccess("t.", "t");
  const std::string mark = keptMark("task", "t", writableOpenly("ha.account_id", t), writableBy("ha.account_id", t),
                                    visibleTo("$1", t));
  // count(*) OVER () is computed before LIMIT, so each row carries the full match count: 12
  // matches with a limit of 5 give 5 rows, each saying 12. No rows means no count.
  taskLineColumns =
      cat("t.id::text,t.title,t.revision,COALESCE(t.due_date::text,''),COALESCE(t.project_id::text,''), "
          "t.status_id::text,",
          replaced(statusLabel, "{t}", "t."),
          ",t.status_meaning, COALESCE((SELECT ms.name FROM project_milestones ms WHERE ms.id=t.milestone_id AND ",
          visibleTo("$1", milestoneScope("ms")), "),''), ", assignedLabel("task", "t", "t.workspace_id", "$1", mark),
          ", t.workspace_id::text,EXISTS(SELECT 1 FROM workspaces sw WHERE sw.id=t.workspace_id AND "
          "sw.kind='shared'),count(*) OVER ()");
}

void buildTaskLines() {
  if (!taskLinesOf.empty()) return;
  const std::string openReadable = cat(openTaskOf("t"), " AND ", visibleTo("$1", taskScope("t")),
                                       " ORDER BY t.due_date NULLS LAST,t.created_at,t.id LIMIT $3");
  // The goal's two IN tests share one pair of parentheses so that the open and visible conditions
  // bind to both. Testing membership instead of joining returns a task once even when it is linked
  // both directly and through its project.
  taskLinesOf = {
      {"project", cat("SELECT ", taskLineColumns, " FROM tasks t WHERE t.project_id=$2 AND ", openReadable)},
      {"goal", cat("SELECT ", taskLineColumns,
                   " FROM tasks t WHERE (t.id IN (SELECT gt.task_id FROM goal_tasks gt WHERE gt.goal_id=$2 AND ",
                   visibleTo("$1", goalLinkScope("gt")),
                   ") OR t.project_id IN (SELECT gp.project_id FROM goal_projects gp WHERE gp.goal_id=$2 AND ",
                   visibleTo("$1", goalLinkScope("gp")), ")) AND ", openReadable)},
  };
  // A link to a visible task of the project counts as a link to the project. That entry wraps its
  // OR in parentheses, so a caller can AND it with more.
  itemLinkConditions = {
      {"task", "l.task_id=$2"},
      {"routine", "l.routine_id=$2"},
      {"goal", "l.goal_id=$2"},
      {"project", cat("(l.project_id=$2 OR l.task_id IN (SELECT lt.id FROM tasks lt WHERE lt.project_id=$2 AND ",
                      visibleTo("$1", taskScope("lt")), "))")},
  };
}

}  // namespace velkin::store
