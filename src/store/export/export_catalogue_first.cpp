// Kinds 1 to 25 of the export: the account and its settings, workspaces, plans and journal, tasks,
// projects, access entries, routines, verdicts, assignments, turns and pauses.
#include "store/export/export_catalogue.h"
#include "store/export/export_catalogue_parts.h"
#include "store/fragments/categories.h"
#include "store/readers/verdicts.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// The work a routine's own rows O reach: the routine the row belongs to was created by $1.
std::string ownRoutineOf(std::string_view routine) {
  // Gives the ownership test for rows that carry a routine's id. The alias orr must differ from
  // those of the callers' tables, or the inner table would hide the outer one the argument refers
  // to. A NULL routine matches no row, so the test is false for it.
  return cat("EXISTS(SELECT 1 FROM routines orr WHERE orr.id=", routine, " AND orr.created_by=$1)");
}

// The alias handed to exportFields has to be the one bound in the FROM text: with ip, the bare
// name mode becomes ip.mode. The two are separate strings, so a mismatch shows up only when the
// database parses the statement.
exportKind inboxPreferences() {
  return newExportKind("inbox_preferences", "FROM inbox_preferences ip WHERE ip.account_id=$1",
                       exportFields("ip", {{"mode"},
                                           {"tips"},
                                           {"releases"},
                                           {"tip_days"},
                                           {"report_days"},
                                           {"information_days"},
                                           {"suggestion_days"}}));
}

// The items addressed to $1 that its inbox list shows, on the inbox's own FROM clause.
exportKind inboxItems(std::string_view inboxFrom) {
  // The added text starts with AND, so inboxFrom must already have a WHERE clause and bind the
  // inbox row as i. A bare OR in that clause would bind looser than this AND and let in items of
  // other recipients. The sender is reduced to a mark, so the export does not carry another
  // account's id here.
  return exportKindOf("inbox_items", "inbox_items", cat(inboxFrom, " AND i.recipient_id=$1 ORDER BY i.created_at,i.id"),
                      exportFields("i", {{"id"},
                                         {"workspace_id"},
                                         {"category_id"},
                                         {"sender", personMark("i.sender_id")},
                                         {"kind"},
                                         {"body"},
                                         {"created_at"},
                                         {"is_read"},
                                         {"presented"},
                                         {"wake_at"},
                                         {"outcome"},
                                         {"reason"},
                                         {"handled_at"},
                                         {"review_at"}}));
}

// Filters on the row's own id, since this row is the account itself. The list of fields is
// explicit: a column added to accounts stays out of the export until it is named here.
exportKind account() {
  return newExportKind(
      "account", "FROM accounts a WHERE a.id=$1",
      exportFields("a",
                   {{"id"}, {"display_name"}, {"created_at"}, {"onboarding_completed_at"}, {"terms_accepted_at"}}));
}

// substring with a bracketed group returns just the group, so the provider is the host part of the
// issuer: the scheme and everything from the next slash on are dropped, while a port stays. An
// issuer that does not start with http or https and a host gives NULL.
exportKind identities() {
  return newExportKind("identities", "FROM account_identities i WHERE i.account_id=$1 ORDER BY i.created_at,i.id",
                       exportFields("i", {{"provider", "substring(i.issuer from '^https?://([^/]+)')"},
                                          {"email"},
                                          {"email_verified"},
                                          {"created_at"},
                                          {"last_seen_at"}}));
}

// The account filter makes the row the exporter's own and no field here names another person, so
// the columns go out unmarked, instruction texts included.
exportKind profile() {
  return newExportKind("profile", "FROM personal_profiles p WHERE p.account_id=$1",
                       exportFields("p", {{"timezone"},
                                          {"planning_preferences"},
                                          {"current_focus"},
                                          {"reflection_cadence"},
                                          {"morning_instructions"},
                                          {"evening_instructions"},
                                          {"morning_instructions_at"},
                                          {"evening_instructions_at"},
                                          {"memory_instructions"},
                                          {"memory_instructions_at"},
                                          {"revision"}}));
}

// EXISTS keeps one row for each workspace: an account with two membership rows in it would get the
// workspace twice from a join. removed_at is not tested, so a workspace the account has left is
// still exported, and so is an archived one.
exportKind workspaces() {
  return newExportKind(
      "workspaces",
      "FROM workspaces xs WHERE EXISTS(SELECT 1 FROM memberships xm WHERE xm.workspace_id=xs.id AND "
      "xm.account_id=$1) ORDER BY xs.created_at,xs.id",
      exportFields(
          "xs",
          {{"id"}, {"kind"}, {"name"}, {"created_by", personMark("xs.created_by")}, {"created_at"}, {"archived_at"}}));
}

// Ended memberships are included and show their removed_at. The membership test inside
// memberWorkspaceName is met by the very row being exported, so the workspace's name appears even
// after the account has left. removed_by is NULL while nobody is recorded, 'you' when the account
// removed itself, and 'another member' otherwise.
exportKind memberships() {
  return newExportKind("memberships", "FROM memberships ms WHERE ms.account_id=$1 ORDER BY ms.joined_at,ms.id",
                       exportFields("ms", {{"workspace_id"},
                                           {"workspace", memberWorkspaceName("ms.workspace_id")},
                                           {"role"},
                                           {"joined_at"},
                                           {"updated_at"},
                                           {"removed_at"},
                                           {"removed_by", personMark("ms.removed_by")}}));
}

// Selects by creator, so an invitation that $1 accepted from someone else is not in this kind.
// Whoever claimed one of these appears as a mark, and an unclaimed one has NULL there. Expired and
// revoked invitations are kept, with their times.
exportKind invitations() {
  return newExportKind("invitations", "FROM invitations iv WHERE iv.created_by=$1 ORDER BY iv.created_at,iv.id",
                       exportFields("iv", {{"workspace_id"},
                                           {"role"},
                                           {"created_at"},
                                           {"expires_at"},
                                           {"claimed_at"},
                                           {"claimed_by", personMark("iv.claimed_by")},
                                           {"revoked_at"}}));
}

// The rows carry no id. The day is what ties a plan to its rows in plan_intentions, which export
// the same column.
exportKind dailyPlans() {
  return newExportKind("daily_plans", "FROM daily_plans dp WHERE dp.account_id=$1 ORDER BY dp.day",
                       exportFields("dp", {{"day"}, {"revision"}, {"saved_at"}}));
}

// Position orders the intentions within a day. The title is the intention's own column and task_id
// goes out as a bare identifier; the tasks table is not read, so no visibility rule for tasks is
// applied or needed for the title.
exportKind planIntentions() {
  return newExportKind("plan_intentions", "FROM plan_intentions pi WHERE pi.account_id=$1 ORDER BY pi.day,pi.position",
                       exportFields("pi", {{"day"}, {"position"}, {"title"}, {"task_id"}}));
}

// The account filter is the only condition, so archived entries and those with agent_visible false
// are exported too, with the columns that say so. The id at the end of the ordering settles ties
// between entries of one date and one creation time, which keeps repeated exports in the same
// order.
exportKind journalEntries() {
  return newExportKind("journal_entries",
                       "FROM journal_entries je WHERE je.account_id=$1 ORDER BY je.entry_date,je.created_at,je.id",
                       exportFields("je", {{"id"},
                                           {"entry_date"},
                                           {"body"},
                                           {"mood"},
                                           {"prompt"},
                                           {"trigger"},
                                           {"agent_visible"},
                                           {"review"},
                                           {"adjustment"},
                                           {"created_at"},
                                           {"updated_at"},
                                           {"archived_at"},
                                           {"revision"}}));
}

// Rows are grouped by entry, and journal_entry_id matches the id exported by journal_entries. The
// title is the one stored with the mention; documents are not joined, so a mention is exported
// whatever has become of its target.
exportKind journalMentions() {
  return newExportKind(
      "journal_mentions", "FROM journal_document_mentions r WHERE r.account_id=$1 ORDER BY r.journal_entry_id,r.id",
      exportFields("r", {{"journal_entry_id"}, {"target_title"}, {"target_document_id"}, {"created_at"}}));
}

// The leading created_by test confines the rows to the exporter's own tasks, and the text of
// visibleOrOwn can only narrow them further. That text follows AND with no brackets added here, so
// it has to be one closed term: a bare OR in it would let in tasks created by others.
exportKind tasks() {
  // The status label comes from a subquery and is NULL when no status row matches, while
  // status_meaning is the task's own column. The word task passed to the assignee and category
  // helpers has to be the same in each call, or the list, the count and the category would speak
  // of different kinds of work.
  return newExportKind(
      "tasks",
      cat("FROM tasks t WHERE t.created_by=$1 AND ", visibleOrOwn("t.created_by=$1", "$1", taskScope("t")),
          " ORDER BY t.created_at,t.id"),
      exportFields("t", {{"id"},
                         {"workspace_id"},
                         {"workspace", memberWorkspaceName("t.workspace_id")},
                         {"title"},
                         {"note"},
                         {"due_date"},
                         {"status", "(SELECT st.label FROM workspace_task_statuses st WHERE st.id=t.status_id)"},
                         {"status_meaning"},
                         {"project_id"},
                         {"milestone_id"},
                         {"assigned_to", exportAssignees("task", "t.id")},
                         {"assignees_count", assigneesCount("task", "t.id")},
                         {"completed_by", personMark("t.completed_by")},
                         {"completed_at"},
                         {"created_at"},
                         {"archived_at"},
                         {"revision"},
                         {"private"},
                         {"category", categoryNameShown("task", "t", "$1")}}));
}

// The brackets round the OR are needed because AND binds tighter. Its second arm repeats the
// leading account test, so activity recorded by $1 is exported even when visibleTo is false for
// the task. The join still requires the task's row to exist.
exportKind taskActivity() {
  return newExportKind(
      "task_activity",
      cat("FROM task_activity ta JOIN tasks t ON t.id=ta.task_id WHERE ta.account_id=$1 AND (",
          visibleTo("$1", taskActivityScope("t")), " OR ta.account_id=$1) ORDER BY ta.recorded_at,ta.id"),
      exportFields("ta", {{"id"},
                          {"task_id"},
                          {"kind"},
                          {"recorded_at"},
                          {"effective_date"},
                          {"original_date"},
                          {"withdrawn"},
                          {"updated_at"},
                          {"revision"}}));
}

// Both sides of a dependency have a task column and a project column. All four go out as bare
// identifiers, NULLs included, and no title of the work at either end is looked up.
exportKind workDependencies() {
  return newExportKind(
      "work_dependencies",
      cat("FROM work_dependencies wd WHERE wd.created_by=$1 AND ",
          visibleOrOwn("wd.created_by=$1", "$1", dependencyScope("wd")), " ORDER BY wd.created_at,wd.id"),
      exportFields("wd", {{"id"},
                          {"workspace_id"},
                          {"dependent_task_id"},
                          {"dependent_project_id"},
                          {"prerequisite_task_id"},
                          {"prerequisite_project_id"},
                          {"created_at"}}));
}

// Follows the pattern of tasks: an own-row test, then the visibility text as one closed term.
// Projects export restricted where tasks and routines export private, so a reader of the export
// has to treat the two columns separately.
exportKind projects() {
  return newExportKind("projects",
                       cat("FROM projects pr WHERE pr.created_by=$1 AND ",
                           visibleOrOwn("pr.created_by=$1", "$1", projectScope("pr")), " ORDER BY pr.created_at,pr.id"),
                       exportFields("pr", {{"id"},
                                           {"workspace_id"},
                                           {"workspace", memberWorkspaceName("pr.workspace_id")},
                                           {"name"},
                                           {"description"},
                                           {"status"},
                                           {"assigned_to", exportAssignees("project", "pr.id")},
                                           {"assignees_count", assigneesCount("project", "pr.id")},
                                           {"start_date"},
                                           {"restricted"},
                                           {"created_at"},
                                           {"updated_at"},
                                           {"archived_at"},
                                           {"revision"},
                                           {"category", categoryNameShown("project", "pr", "$1")}}));
}

// Ownership is taken from the project, since the filter asks who created that and not the
// milestone. The same text serves as the filter and as the own-row argument of visibleOrOwn, so
// the two cannot drift apart; the alias op keeps it clear of the outer tables.
exportKind projectMilestones() {
  const std::string own = "EXISTS(SELECT 1 FROM projects op WHERE op.id=pm.project_id AND op.created_by=$1)";
  return newExportKind(
      "project_milestones",
      cat("FROM project_milestones pm WHERE ", own, " AND ", visibleOrOwn(own, "$1", milestoneScope("pm")),
          " ORDER BY pm.project_id,pm.sort_order,pm.id"),
      exportFields(
          "pm", {{"id"}, {"project_id"}, {"name"}, {"sort_order"}, {"created_at"}, {"updated_at"}, {"archived_at"}}));
}

// Selects the entries that name $1 as the account given access. Entries for other accounts on the
// exporter's projects are not in this kind.
exportKind projectAccess() {
  return newExportKind("project_access", "FROM project_access pa WHERE pa.account_id=$1 ORDER BY pa.created_at,pa.id",
                       exportFields("pa", {{"project_id"}, {"level"}, {"created_at"}}));
}

// One table serves several kinds of item, so a row has a column for each kind's id and they are
// all exported as they stand. As with project_access, the filter is the account the entry names.
exportKind itemAccess() {
  return newExportKind(
      "item_access", "FROM item_access ia WHERE ia.account_id=$1 ORDER BY ia.created_at,ia.id",
      exportFields(
          "ia",
          {{"routine_id"}, {"goal_id"}, {"task_id"}, {"document_id"}, {"category_id"}, {"level"}, {"created_at"}}));
}

// Archived routines are included, since archived_at is exported and not filtered on. The
// workspace's name is NULL when $1 has no membership row there, though workspace_id is still
// given.
exportKind routines() {
  return newExportKind("routines",
                       cat("FROM routines ro WHERE ro.created_by=$1 AND ",
                           visibleOrOwn("ro.created_by=$1", "$1", routineScope("ro")), " ORDER BY ro.created_at,ro.id"),
                       exportFields("ro", {{"id"},
                                           {"workspace_id"},
                                           {"workspace", memberWorkspaceName("ro.workspace_id")},
                                           {"name"},
                                           {"description"},
                                           {"assigned_to", exportAssignees("routine", "ro.id")},
                                           {"assignees_count", assigneesCount("routine", "ro.id")},
                                           {"created_at"},
                                           {"updated_at"},
                                           {"archived_at"},
                                           {"revision"},
                                           {"private"},
                                           {"category", categoryNameShown("routine", "ro", "$1")}}));
}

// The steps live in routine_tasks but are exported as routine_steps, and the assignee helpers know
// them as routine_step. Ownership comes from the routine: a step $1 added to someone else's
// routine is left out. Ordering by routine first keeps a routine's steps together, in their sort
// order.
exportKind routineSteps() {
  const std::string own = ownRoutineOf("rs.routine_id");
  return newExportKind("routine_steps",
                       cat("FROM routine_tasks rs WHERE ", own, " AND ", visibleOrOwn(own, "$1", stepScope("rs")),
                           " ORDER BY rs.routine_id,rs.sort_order,rs.id"),
                       exportFields("rs", {{"id"},
                                           {"routine_id"},
                                           {"workspace_id"},
                                           {"name"},
                                           {"sort_order"},
                                           {"period"},
                                           {"times_per_period"},
                                           {"scheduled_days"},
                                           {"time_of_day"},
                                           {"interval_periods"},
                                           {"monthly_ordinal"},
                                           {"month_day"},
                                           {"anchor_date"},
                                           {"recurrence_end_date"},
                                           {"assigned_to", exportAssignees("routine_step", "rs.id")},
                                           {"assignees_count", assigneesCount("routine_step", "rs.id")},
                                           {"created_at"},
                                           {"updated_at"},
                                           {"archived_at"},
                                           {"revision"},
                                           {"by_agent"}}));
}

exportKind routineVerdicts() {
  // These names are plain keys and not SQL expressions: no statement is composed for this kind, so
  // buildExportKinds registers the list joined by commas, starting id,step_id,day.
  exportKind k = fixedExportKind(
      "routine_verdicts", "routine_task_completions",
      {"id", "step_id", "day", "state", "note", "recorded_at", "cleared_by", "cleared_at", "revision", "round"});
  // The stream function supplies the rows; with no query set, the kind would have no source of
  // data without it.
  k.stream = exportVerdictRows;
  return k;
}

// The account's assignments on the four kinds of work, where it still reads the work (or, on its own
// routines and their steps, where only the restriction hides them); those without a time first.
exportKind assignments() {
  // UNION ALL matches columns by position and takes their names from the first branch, so the four
  // lists must keep one order. The cast on the first NULL gives turn_position its type; untyped
  // NULLs in the earlier branches would resolve to text and clash with the number in the last. The
  // filter is the assignee, so work created by others is included where it is readable. The
  // routine and step branches spell out the two alternatives and bracket them, because AND binds
  // tighter than OR.
  const std::string from = cat(
      "FROM ( SELECT 'task' AS item_kind,x.task_id AS item_id,t.workspace_id,x.assigned_at,NULL::smallint AS "
      "turn_position FROM task_assignees x JOIN tasks t ON t.id=x.task_id WHERE x.account_id=$1::uuid AND ",
      visibleOrOwn("t.created_by=$1", "$1", taskScope("t")),
      " UNION ALL SELECT 'project',x.project_id,p.workspace_id,x.assigned_at,NULL FROM project_assignees x JOIN "
      "projects p ON p.id=x.project_id WHERE x.account_id=$1::uuid AND ",
      visibleOrOwn("p.created_by=$1", "$1", projectScope("p")),
      " UNION ALL SELECT 'routine',x.routine_id,r.workspace_id,x.assigned_at,NULL FROM routine_assignees x JOIN "
      "routines r ON r.id=x.routine_id WHERE x.account_id=$1::uuid AND (",
      visibleTo("$1", routineScope("r")), " OR ", ownRestrictedRows("r.created_by=$1", "$1", routineScope("r")),
      ") UNION ALL SELECT 'routine_step',x.routine_task_id,s.workspace_id,x.assigned_at,x.turn_position FROM "
      "routine_task_assignees x JOIN routine_tasks s ON s.id=x.routine_task_id WHERE x.account_id=$1::uuid AND (",
      visibleTo("$1", stepScope("s")), " OR ", ownRestrictedRows(ownRoutineOf("s.routine_id"), "$1", stepScope("s")),
      ")) asg ORDER BY asg.assigned_at NULLS FIRST,asg.item_id");
  // Only asg is visible outside the subquery, so the fields use that alias and workspace_id has to
  // be selected in each branch. NULLS FIRST is stated because PostgreSQL puts NULLs last in
  // ascending order. A task's row has a NULL turn_position; a step's row carries the value stored
  // with the assignment.
  return exportKindOf("assignments", "task_assignees", from,
                      exportFields("asg", {{"item_kind"},
                                           {"item_id"},
                                           {"workspace_id"},
                                           {"workspace", memberWorkspaceName("asg.workspace_id")},
                                           {"assigned_at"},
                                           {"turn_position"}}));
}

// The exported names step_id and date differ from the columns, so they need expressions: a bare
// date would become tt.date. Workspace values come from the joined step. Only visibleTo is
// applied, with no own-row alternative as in assignments, so a turn on a step the account can no
// longer read is left out.
exportKind turns() {
  return newExportKind("turns",
                       cat("FROM routine_task_turns tt JOIN routine_tasks s ON s.id=tt.routine_task_id WHERE "
                           "tt.account_id=$1::uuid AND ",
                           visibleTo("$1", stepScope("s")), " ORDER BY tt.on_date,tt.routine_task_id"),
                       exportFields("tt", {{"step_id", "tt.routine_task_id"},
                                           {"workspace_id", "s.workspace_id"},
                                           {"workspace", memberWorkspaceName("s.workspace_id")},
                                           {"date", "tt.on_date"},
                                           {"swapped"}}));
}

// A pause belongs to its routine, so the routine's creator decides ownership, as for steps. Rows
// are ordered by start day across all routines, not grouped by routine, and the id settles pauses
// that start on the same day.
exportKind routinePauses() {
  const std::string own = ownRoutineOf("rp.routine_id");
  return newExportKind(
      "routine_pauses",
      cat("FROM routine_pauses rp WHERE ", own, " AND ", visibleOrOwn(own, "$1", pauseScope("rp")),
          " ORDER BY rp.started_on,rp.id"),
      exportFields("rp", {{"id"}, {"routine_id"}, {"workspace_id"}, {"started_on"}, {"ends_on"}, {"created_at"}}));
}

}  // namespace

// The order of these calls is the order of the export, since buildExportKinds appends the
// remaining kinds behind them. The assignee tables must be built beforehand, because
// assigneesCount looks up its table while the text is composed, not when the query runs. inboxFrom
// is copied into the statement, so it need only live for the call. The reserve matches the 25
// entries; a different count would still work, at the cost of a reallocation.
std::vector<exportKind> firstExportKinds(std::string_view inboxFrom) {
  std::vector<exportKind> kinds;
  kinds.reserve(25);
  kinds.push_back(inboxPreferences());
  kinds.push_back(inboxItems(inboxFrom));
  kinds.push_back(account());
  kinds.push_back(identities());
  kinds.push_back(profile());
  kinds.push_back(workspaces());
  kinds.push_back(memberships());
  kinds.push_back(invitations());
  kinds.push_back(dailyPlans());
  kinds.push_back(planIntentions());
  kinds.push_back(journalEntries());
  kinds.push_back(journalMentions());
  kinds.push_back(tasks());
  kinds.push_back(taskActivity());
  kinds.push_back(workDependencies());
  kinds.push_back(projects());
  kinds.push_back(projectMilestones());
  kinds.push_back(projectAccess());
  kinds.push_back(itemAccess());
  kinds.push_back(routines());
  kinds.push_back(routineSteps());
  kinds.push_back(routineVerdicts());
  kinds.push_back(assignments());
  kinds.push_back(turns());
  kinds.push_back(routinePauses());
  return kinds;
}

}  // namespace velkin::store
