/*
 * Composes the SQL for two jobs: finding which accounts an activity entry may reach, and showing
 * entries to one reader. The audience queries take candidates as parallel arrays and keep those
 * that pass a shared filter, which tests each candidate's own right to read the item. The row
 * columns and the category list query judge by the reader instead. $1 therefore differs: an array
 * of positions in the audience queries, the reading account in the other two.
 * buildActivityStatements must run before activityStatements gives anything useful.
 */
#include "store/statements/feed/activity_statements.h"

#include "store/fragments/activity.h"
#include "store/fragments/labels.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// Filled once by buildActivityStatements and not changed by later calls, so a reference from
// activityStatements stays good.
ActivityStatements values;
bool built = false;

// Expects a row f with workspace, account, item_kind, item and beyond, and the account to leave
// out as $7. A candidate must be a current member of a shared workspace whatever beyond says;
// beyond only skips the check on the item. Item kinds without a branch pass on membership alone,
// and as the uuid cast stands inside the branches, their item need not be a uuid. A null $7 makes
// the comparison null and drops every candidate.
std::string composeAudienceFilter() {
  // The reader handed to visibleTo is the candidate in row f, not the acting account, so each row
  // is judged with that candidate's own rights.
  std::string f = "f.account";
  return cat(
      "EXISTS(SELECT 1 FROM workspaces aw WHERE aw.id=f.workspace AND aw.kind='shared')"
      " AND EXISTS(SELECT 1 FROM memberships am WHERE am.workspace_id=f.workspace AND am.account_id=f.account AND "
      "am.removed_at IS NULL)"
      " AND f.account<>$7::uuid AND (f.beyond OR CASE f.item_kind"
      " WHEN 'task' THEN EXISTS(SELECT 1 FROM tasks xt WHERE xt.id=f.item::uuid AND ",
      visibleTo(f, taskScope("xt")),
      ") WHEN 'project' THEN EXISTS(SELECT 1 FROM projects xp WHERE xp.id=f.item::uuid AND ",
      visibleTo(f, projectScope("xp")),
      ") WHEN 'milestone' THEN EXISTS(SELECT 1 FROM project_milestones xs WHERE xs.id=f.item::uuid AND ",
      visibleTo(f, milestoneScope("xs")),
      ") WHEN 'routine' THEN EXISTS(SELECT 1 FROM routines xr WHERE xr.id=f.item::uuid AND ",
      visibleTo(f, routineScope("xr")),
      ") WHEN 'routine_step' THEN EXISTS(SELECT 1 FROM routine_tasks xe WHERE xe.id=f.item::uuid AND ",
      visibleTo(f, stepScope("xe")),
      ") WHEN 'goal' THEN EXISTS(SELECT 1 FROM goals xg WHERE xg.id=f.item::uuid AND ", visibleTo(f, goalScope("xg")),
      ") ELSE true END)");
}

// unnest pairs the six arrays by index, so element 3 of each makes one candidate. They must be
// equally long, since a shorter array is padded with nulls. The text ends in WHERE and needs a
// condition after it.
constexpr const char* candidates =
    "SELECT f.ord, f.account::text FROM unnest($1::int[], $2::text[]::uuid[], $3::text[]::uuid[], $4::text[], "
    "$5::text[], $6::bool[]) AS f(ord, workspace, account, item_kind, item, beyond) WHERE ";

// The assignees of the items $8..$11 as candidates, at positions -1 minus the item's.
constexpr const char* assigneeCandidates =
    " UNION ALL SELECT -1 - f.ord, f.account::text FROM (SELECT u.ord, u.workspace, h.account_id AS account, "
    "u.item_kind, u.item, false AS beyond FROM unnest($8::int[], $9::text[]::uuid[], $10::text[], $11::text[]) AS "
    "u(ord, workspace, item_kind, item) JOIN LATERAL (SELECT ua.account_id FROM task_assignees ua WHERE "
    "u.item_kind='task' AND ua.task_id=u.item::uuid UNION ALL SELECT ua.account_id FROM project_assignees ua WHERE "
    "u.item_kind='project' AND ua.project_id=u.item::uuid UNION ALL SELECT ua.account_id FROM routine_assignees ua "
    "WHERE u.item_kind='routine' AND ua.routine_id=u.item::uuid UNION ALL SELECT ua.account_id FROM "
    "routine_task_assignees ua WHERE u.item_kind='routine_step' AND ua.routine_task_id=u.item::uuid) h ON true) AS f "
    "WHERE ";

// Each column brings its own leading comma, so the result must follow another column in a select
// list. A null id becomes an empty string, which keeps all eleven positions filled for an entry
// that names no item.
std::string namedItems() {
  static constexpr const char* columns[] = {"task_id",         "project_id",  "milestone_id", "routine_id",
                                            "routine_step_id", "goal_id",     "document_id",  "note_id",
                                            "verdict_id",      "member_id",   "from_project_id"};
  std::string out;
  for (const char* c : columns) out += cat(",COALESCE(a.", c, "::text,'')");
  return out;
}

// Needs the entry as a and its category as ac in the surrounding FROM. The session id and its
// basis are filled only on the reader's own entries, while the agent name appears on anyone's
// entry whose session basis is 'supplied'. Where the entry has no account, the test for the
// reader's own entry would be null, so COALESCE turns it into false. The addressee column joins
// reason and item count with a space, a missing count becoming 0, and is empty when $1 is not
// addressed.
std::string composeActivityRowColumns() {
  return cat(
      "a.id::text,a.workspace_id::text,COALESCE((SELECT nw.name FROM workspaces nw WHERE nw.id=a.workspace_id),''),"
      "a.kind,a.seq,a.quiet,a.recorded_at,"
      "COALESCE((SELECT ca.client_id FROM calling_applications ca WHERE ca.id=a.application_id),''),"
      "CASE WHEN a.account_id=$1 THEN COALESCE(a.session_id::text,'') ELSE '' END,"
      "CASE WHEN a.account_id=$1 AND a.session_id IS NOT NULL THEN COALESCE(a.session_basis,'') ELSE '' END,"
      "COALESCE((SELECT ws.agent_name FROM work_sessions ws WHERE ws.id=a.session_id AND "
      "a.session_basis='supplied'),''),COALESCE(a.account_id=$1,false),",
      activityMember("$1"), ",", activitySubject("$1"), ",a.open_to_members", namedItems(),
      ",COALESCE((SELECT ad.reason||' '||COALESCE(ad.items,0) FROM workspace_activity_addressees ad WHERE "
      "ad.activity_id=a.id AND ad.account_id=$1),''),",
      accountLabel("a.account_id", "a.workspace_id", "$1"), ",", accountLabel("a.member_id", "a.workspace_id", "$1"),
      ",COALESCE(a.from_status_id::text,''),COALESCE(a.to_status_id::text,''),"
      "COALESCE((SELECT fs.meaning FROM workspace_task_statuses fs WHERE fs.workspace_id=a.workspace_id AND "
      "fs.id=a.from_status_id),''),"
      "COALESCE((SELECT ts.meaning FROM workspace_task_statuses ts WHERE ts.workspace_id=a.workspace_id AND "
      "ts.id=a.to_status_id),''),"
      "COALESCE(a.format_loop,''),COALESCE(a.format_cleared,false),COALESCE(a.role_from,''),COALESCE(a.role_to,''),"
      "COALESCE(a.turn_date::text,''),COALESCE(a.category_change,''),",
      activityCategory("ac.id::text", "''", "$1"), ",", activityCategory("ac.name", "''", "$1"), ",",
      activityCategory("ac.archived_at IS NOT NULL", "false", "$1"),
      ",COALESCE(a.hook_moment,''),COALESCE(a.hook_change,''),COALESCE(a.category_id::text,'')");
}

// The entry is tied to the category it names and to that category's workspace, and its kind is the
// row's own: a caller cannot pair an entry with another workspace's category or claim another kind.
std::string composeListCategoryListChanges() {
  // Gives one row for each person on an entry, and none for an entry without people. Reading the
  // workspace is required of everyone; beyond that, an owner sees every list change. For
  // category_made_open, other readers must be among the people on that same entry. For other kinds
  // they must have made the change or pass activityOnListAfter. Ordering by account last keeps
  // rows of equal change in a steady order.
  return cat("SELECT u.activity::text,", accountLabel("p.account_id", "c.workspace_id", "$1"),
             ",p.change,COALESCE(p.level::text,'') FROM unnest($2::text[]::uuid[],$3::text[],$4::text[]::uuid[]) AS "
             "u(activity,kind,category) JOIN workspace_activity ua ON ua.id=u.activity AND ua.kind=u.kind AND "
             "ua.category_id=u.category JOIN workspace_categories c ON c.id=ua.category_id AND "
             "c.workspace_id=ua.workspace_id JOIN workspaces cw ON cw.id=c.workspace_id JOIN "
             "workspace_activity_people p ON p.activity_id=ua.id WHERE ",
             visibleTo("$1", workspaceScope("cw.id")), " AND (", ownerTest("c.workspace_id", "$1"),
             " OR (CASE WHEN ua.kind='category_made_open' THEN EXISTS(SELECT 1 FROM workspace_activity_people mp "
             "WHERE mp.activity_id=ua.id AND mp.account_id=$1) ELSE ua.account_id=$1 OR ",
             activityOnListAfter("ua", "$1"), " END)) ORDER BY 1,p.change,p.account_id");
}

}  // namespace

const ActivityStatements& activityStatements() { return values; }

void buildActivityStatements() {
  // A repeated call leaves the values as they are, so references already handed out do not see
  // them replaced.
  if (built) return;
  // Built in a local first: if a step throws, values and built stay untouched and a later call
  // starts afresh.
  ActivityStatements v;
  v.activityColumns = activityColumnsFor(0);
  v.activityFrom = activityFromFor(0);
  v.activityChanges = {{"category_changed", {"created", "renamed", "moved", "archived", "restored"}},
                       {"work_categorized", {"set", "cleared"}}};
  v.audienceFilter = composeAudienceFilter();
  // The filter text appears in both halves, so an assignee must pass the same tests as a named
  // candidate, and $7 is left out of both. Assignee positions are negative: item 0 gives -1 and
  // item 2 gives -3. They cannot clash with candidate positions from 0 up, and they sort first.
  // UNION ALL keeps duplicates, so an account that is both candidate and assignee comes back
  // twice.
  v.listAudience =
      cat(candidates, v.audienceFilter, assigneeCandidates, v.audienceFilter, " ORDER BY 1, 2");
  // The same candidates without the assignees, so it takes seven parameters where listAudience
  // takes eleven.
  v.listAddressable = cat(candidates, v.audienceFilter, " ORDER BY 1, 2");
  v.activityRowColumns = composeActivityRowColumns();
  v.listCategoryListChanges = composeListCategoryListChanges();
  values = std::move(v);
  built = true;
}

}  // namespace velkin::store
