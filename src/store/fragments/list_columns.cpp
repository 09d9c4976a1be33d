/*
 * Builds SQL fragments for lists of tasks and routine steps, plus the cursor text of an instant.
 * Callers splice the text into their own statements, so the row aliases written here, such as s in
 * the step columns and d in documentJoin, must exist there. Several fragments fix the reader as
 * $1, while others take the actor as an argument. Read rules are applied to each joined table
 * separately, so a link alone does not reveal the row behind it.
 */
#include "store/fragments/list_columns.h"

#include "base/panic/panic.h"
#include "store/fragments/labels.h"
#include "store/fragments/note_fragments.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string forGoal(std::string_view a) {
  // A task serves a goal directly or through its project. On both paths the reader must see the
  // link as well as the goal, and the goal must be active and not archived.
  return cat("(EXISTS(SELECT 1 FROM goal_tasks gt JOIN goals g ON g.id=gt.goal_id WHERE gt.task_id=", a,
             ".id AND g.status='active' AND g.archived_at IS NULL AND ", visibleTo("$1", goalLinkScope("gt")), " AND ",
             visibleTo("$1", goalScope("g")), ") OR (", a, ".project_id IS NOT NULL AND EXISTS(SELECT 1 FROM "
             "goal_projects gp JOIN goals g2 ON g2.id=gp.goal_id WHERE gp.project_id=",
             a, ".project_id AND g2.status='active' AND g2.archived_at IS NULL AND ",
             visibleTo("$1", goalLinkScope("gp")), " AND ", visibleTo("$1", goalScope("g2")), ")))");
}

std::string hasOpenPrerequisite(std::string_view column, std::string_view id, std::string_view actor, bool own) {
  std::string rd = rowsFor(own, cat("d.created_by=", actor), actor, dependencyScope("d"));
  std::string rt = rowsFor(own, cat("pt.created_by=", actor), actor, taskScope("pt"));
  std::string rp = rowsFor(own, cat("pp.created_by=", actor), actor, projectScope("pp"));
  // A dependency may name a task or a project, hence the LEFT JOINs. With a project alone, the
  // columns of pt are NULL, its status test is not true, and the second arm decides.
  return cat("EXISTS (SELECT 1 FROM work_dependencies d LEFT JOIN tasks pt ON pt.id=d.prerequisite_task_id LEFT JOIN "
             "projects pp ON pp.id=d.prerequisite_project_id WHERE d.",
             column, "=", id, " AND ", rd,
             " AND ((pt.status_meaning IN ('not_started','started') AND pt.archived_at IS NULL AND ", rt,
             ") OR (pp.status<>'completed' AND pp.archived_at IS NULL AND ", rp, ")))");
}

std::string taskSummaryScope(std::string_view actor, bool own) {
  // The project's read rule sits in the ON clause. In WHERE it would drop tasks whose project is
  // absent or hidden; here they stay, with NULL project columns.
  return cat(" FROM tasks t LEFT JOIN projects p ON p.id=t.project_id AND ",
             rowsFor(own, cat("p.created_by=", actor), actor, projectScope("p")), " WHERE ",
             rowsFor(own, cat("t.created_by=", actor), actor, taskScope("t")));
}

std::string taskSummaryFrom(std::string_view actor) { return taskSummaryScope(actor, false); }

std::string stepColumnsWith(std::string_view e) {
  // Inserting a column shifts the later ones for anyone reading by position. COALESCE turns NULL
  // into an empty array, empty text or 0, so those cases look alike to the reader.
  return cat("s.id::text,s.routine_id::text,s.name,s.sort_order,s.period::text,s.times_per_period,"
             "COALESCE(s.scheduled_days::int[],'{}'),COALESCE(to_char(s.time_of_day,'HH24:MI'),''), "
             "s.interval_periods,COALESCE(s.monthly_ordinal,0)::int,COALESCE(s.month_day,0)::int,s.anchor_date::text,"
             "COALESCE(s.recurrence_end_date::text,''),s.archived_at IS NOT NULL,s.revision, ",
             noteCounts("routine_step_id", "s.id"), ", ", accountLabel("s.created_by", "s.workspace_id", "$1"), ",", e,
             ", s.workspace_id::text,EXISTS(SELECT 1 FROM workspaces sw WHERE sw.id=s.workspace_id AND "
             "sw.kind='shared'),COALESCE(s.turns_from::text,''),s.by_agent");
}

std::string todayCounts(std::string_view z) {
  std::string r = visibleTo("$1", taskScope("t"));
  // LIMIT sits inside each counted subselect, so with $3 at 100, 250 matches count as 100. A
  // completion counts while no later one by the same account stands: done at revision 3 on Monday
  // and at 5 on Tuesday counts for Tuesday. The condition z narrows the due tasks, overdue ones
  // included, but not those planned for the day.
  return cat("SELECT (SELECT count(*) FROM (SELECT DISTINCT t.id FROM task_activity a JOIN tasks t ON t.id=a.task_id "
             "WHERE ",
             r,
             " AND a.account_id=$1 AND a.effective_date=$2::date AND a.kind='completed' AND NOT a.withdrawn AND "
             "t.completed_by=$1 AND t.status_meaning='done' AND NOT EXISTS(SELECT 1 FROM task_activity b WHERE "
             "b.task_id=a.task_id AND b.account_id=$1 AND b.kind='completed' AND NOT b.withdrawn AND "
             "b.task_revision>a.task_revision) LIMIT $3) d), (SELECT count(*) FROM (SELECT t.id FROM tasks t WHERE ",
             r, " AND t.status_meaning IN ('not_started','started') AND t.archived_at IS NULL AND ((", z,
             " AND t.due_date<=$2::date) OR t.id IN (SELECT i.task_id FROM plan_intentions i WHERE i.account_id=$1 "
             "AND i.day=$2::date AND i.task_id IS NOT NULL)) LIMIT $3) l)");
}

std::string placeMoved(std::string_view a, std::string_view p, std::string_view t, std::string_view r,
                       std::string_view g) {
  auto moved = [&](std::string_view column, std::string_view list) {
    // A NULL column or list would make the comparison NULL; COALESCE turns that into false, so the
    // four tests combine to a plain true or false.
    return cat("COALESCE(", a, ".", column, "=ANY(", list, "::text[]::uuid[]),false)");
  };
  return cat("(", moved("project_id", p), " OR ", moved("task_id", t), " OR ", moved("routine_id", r), " OR ",
             moved("goal_id", g), ")");
}

std::string documentJoin(std::string_view m) {
  // One CRLF anywhere in the document makes the separator use CRLF too.
  constexpr std::string_view nl = "CASE WHEN strpos(d.content,E'\\r\\n')>0 THEN E'\\r\\n' ELSE E'\\n' END";
  // The order of the cases matters. Empty content or mode none adds nothing, and row adds a break
  // unless one ends the text. An existing blank line then needs nothing more, and a single final
  // break needs one more for blank_line. Otherwise blank_line adds two breaks and any other mode
  // one.
  return cat("(CASE WHEN d.content='' OR ", m, "='none' THEN '' WHEN ", m,
             "='row' THEN CASE WHEN right(d.content,1)=E'\\n' THEN '' ELSE ", nl,
             " END WHEN right(d.content,2)=E'\\n\\n' OR right(d.content,3)=E'\\n\\r\\n' THEN '' WHEN "
             "right(d.content,1)=E'\\n' THEN CASE WHEN ",
             m, "='blank_line' THEN ", nl, " ELSE '' END WHEN ", m, "='blank_line' THEN ", nl, "||", nl, " ELSE ", nl,
             " END)");
}

std::string instantKey(base::Timestamp t) {
  auto text = base::formatRFC3339Nano(t);
  // The fraction has a varying length, so these texts do not sort by time: 07:30:00.5Z comes
  // before 07:30:00Z in byte order.
  if (!text) base::panic("core: an instant outside the years 0 to 9999 has no cursor text");
  return *text;
}

}  // namespace velkin::store
