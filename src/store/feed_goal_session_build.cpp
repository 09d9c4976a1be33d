/*
 * Builds the SQL texts of three statement groups and copies them into the registry. Each build
 * step first runs the builders of its own group, then reads the finished texts through that
 * group's accessor and registers them one by one. A registered value carries a name, an optional
 * key for values that come from a map, a kind, the text itself and the rows that the text reads
 * when it is only a fragment. The steps share no state with each other beyond the registry.
 */
#include "store/feed_goal_session_build.h"

#include <string>

#include "store/registry/registry.h"
#include "store/statements/feed/activity_statements.h"
#include "store/statements/feed/goal_hook_statements.h"
#include "store/statements/feed/inbox_registry_statements.h"
#include "store/statements/feed/note_roster_statements.h"
#include "store/statements/feed/routine_statements.h"
#include "store/statements/sessions/recent_item_statements.h"
#include "store/statements/sessions/setup_load_statements.h"
#include "store/statements/sessions/work_session_statements.h"
#include "store/statements/sessions/workspace_row_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// One flag per build step, set just before its first registration. A repeated call still runs the
// builders but returns at the flag, so the registry does not grow.
bool feedRegistered = false, goalsRegistered = false, sessionsRegistered = false;

// A whole statement names its own tables, so the rows field stays empty.
void statement(const char* name, const std::string& text) {
  registerValue({name, std::nullopt, ValueKind::statement, text, ""});
}

// The registry name comes from the pattern object, so renaming the pattern there also renames its
// registry entry.
void pattern(const base::Pattern& p) {
  registerValue({p.name(), std::nullopt, ValueKind::pattern, p.expression(), ""});
}

// Joins without spaces, so the items x and y give "x,y" and an empty list gives "". The comma
// depends on the text built so far, not on the position: an empty first item leaves no comma
// behind it.
template <typename List>
std::string commaList(const List& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ",";
    out += item;
  }
  return out;
}

}  // namespace

void buildActivityNoteRosterStatements() {
  // The builders come before the flag check and before the accessor below, because the
  // registrations copy texts that must already exist.
  buildActivityStatements();
  buildNoteRosterStatements();
  if (feedRegistered) return;
  feedRegistered = true;
  const ActivityStatements& a = activityStatements();
  registerValue({"activityColumns", std::nullopt, ValueKind::selectList, a.activityColumns, a.activityFrom});
  registerValue({"activityFrom", std::nullopt, ValueKind::from, a.activityFrom, ""});
  // A map is registered as several values under one name, told apart by the key. The test beside
  // this file counts them per name, so adding a key means changing the count there.
  for (const auto& [kind, words] : a.activityChanges)
    registerValue({"activityChanges", kind, ValueKind::text, commaList(words), ""});
  // The condition reads alias f, whose rows come from six parallel arrays. Position n of each
  // array forms row n, and PostgreSQL fills a shorter array with NULLs. The two uuid arrays are
  // bound as text and cast.
  registerValue({"audienceFilter", std::nullopt, ValueKind::condition, a.audienceFilter,
                 "unnest($1::int[], $2::text[]::uuid[], $3::text[]::uuid[], $4::text[], $5::text[], $6::bool[]) AS "
                 "f(ord, workspace, account, item_kind, item, beyond)"});
  statement("listAudience", a.listAudience);
  statement("listAddressable", a.listAddressable);
  registerValue(
      {"activityRowColumns", std::nullopt, ValueKind::selectList, a.activityRowColumns, "FROM workspace_activity a"});
  statement("listCategoryListChanges", a.listCategoryListChanges);
  const NoteRosterStatements& n = noteRosterStatements();
  registerValue({"noteColumns", std::nullopt, ValueKind::selectList, n.noteColumns,
                 "FROM notes n JOIN accounts na ON na.id=n.created_by"});
  statement("countOwnSaves", n.countOwnSaves);
  statement("listMembers", n.listMembers);
  statement("listProjectMembers", n.listProjectMembers);
}

void buildGoalInboxRoutineStatements() {
  buildGoalHookStatements();
  buildInboxRegistryStatements();
  buildRoutineStatements();
  if (goalsRegistered) return;
  goalsRegistered = true;
  const GoalHookStatements& g = goalHookStatements();
  registerValue({"goalColumns", std::nullopt, ValueKind::selectList, g.goalColumns, "FROM goals g"});
  statement("countGoalLinksElsewhere", g.countGoalLinksElsewhere);
  registerValue({"hookColumns", std::nullopt, ValueKind::selectList, g.hookColumns, "FROM workspace_hooks h"});
  const InboxRegistryStatements& i = inboxRegistryStatements();
  registerValue({"inboxFrom", std::nullopt, ValueKind::from, i.inboxFrom, ""});
  registerValue({"inboxColumns", std::nullopt, ValueKind::selectList, i.inboxColumns, "FROM inbox_items i"});
  pattern(i.identifierPattern);
  pattern(i.hex64Pattern);
  registerValue({"registryFrom", std::nullopt, ValueKind::from, i.registryFrom, ""});
  pattern(i.registryNamePattern);
  const RoutineStatements& r = routineStatements();
  // Keys are text in the registry, so the number is converted.
  for (const auto& [n, word] : r.ordinalWords)
    registerValue({"ordinalWords", std::to_string(n), ValueKind::text, word, ""});
  pattern(r.timeOfDayPattern);
  for (const auto& [period, limit] : r.periodLimits)
    registerValue({"periodLimits", period, ValueKind::text, std::to_string(limit), ""});
  // The three step lists share the alias s and the same rows; they differ only in the columns they
  // select.
  registerValue({"stepColumns", std::nullopt, ValueKind::selectList, r.stepColumns, "FROM routine_tasks s"});
  registerValue({"stepColumnsMarked", std::nullopt, ValueKind::selectList, r.stepColumnsMarked, "FROM routine_tasks s"});
  registerValue(
      {"stepColumnsUnlabelled", std::nullopt, ValueKind::selectList, r.stepColumnsUnlabelled, "FROM routine_tasks s"});
  registerValue({"routineColumns", std::nullopt, ValueKind::selectList, r.routineColumns, "FROM routines r"});
  // The rules read the routine r and the assignee rows hl and hw; the second account is the
  // statement's $5, so its check binds the four parameters before it.
  constexpr const char* rulesRows =
      "routines r JOIN routine_assignees hl ON hl.routine_id=r.id JOIN routine_assignees hw ON hw.routine_id=r.id";
  // The one-row VALUES list leaves the number of rows unchanged. Its casts give $1 to $4 a type,
  // which PostgreSQL could not work out for parameters that appear nowhere in the text.
  const std::string secondAccountRows =
      cat(rulesRows, " CROSS JOIN (VALUES ($1::uuid,$2::text,$3::text,$4::text)) AS earlier(a,b,c,d)");
  for (const auto& [field, text] : workRuleFields(r.routineWorkRules)) {
    // The field name alone picks the rows: a rule whose name starts with "other" is registered
    // with the rows that bind $1 to $4. A new rule that uses $5 therefore needs that prefix.
    bool second = std::string_view(field).starts_with("other");
    registerValue({"routineWorkRules", field, ValueKind::condition, *text, second ? secondAccountRows : rulesRows});
  }
  pattern(r.uuidAnyCasePattern);
}

void buildSessionWorkspaceStatements() {
  buildSetupLoadStatements();
  buildRecentItemStatements();
  buildWorkSessionStatements();
  buildWorkspaceRowColumns();
  if (sessionsRegistered) return;
  sessionsRegistered = true;
  const SetupLoadStatements& l = setupLoadStatements();
  statement("listSetupLoads", l.listSetupLoads);
  statement("listSetupPlaceholders", l.listSetupPlaceholders);
  statement("findEarlierSetupLoad", l.findEarlierSetupLoad);
  const RecentItemStatements& r = recentItemStatements();
  for (const auto& [kind, table] : r.itemTables) registerValue({"itemTables", kind, ValueKind::text, table, ""});
  for (const auto& [kind, text] : r.recentItemsOf)
    registerValue({"recentItemsOf", kind, ValueKind::statement, text, ""});
  const WorkSessionStatements& s = workSessionStatements();
  statement("findResumableSession", s.findResumableSession);
  // These columns are registered with the place join as well as the session rows. The parts are
  // joined with nothing between them, so the join text has to bring its own leading space.
  registerValue({"workSessionColumns", std::nullopt, ValueKind::selectList, std::string(workSessionColumns),
                 cat("FROM work_sessions s", s.workSessionPlaceJoin)});
  registerValue({"workSessionPlaceJoin", std::nullopt, ValueKind::from, s.workSessionPlaceJoin, "FROM work_sessions s"});
  statement("listWorkSessions", s.listWorkSessions);
  statement("readWorkSession", s.readWorkSession);
  statement("latestApplicationSession", s.latestApplicationSession);
  // This one is held through a pointer, which the builder must have set before this line reads its
  // text.
  registerValue({"errSessionNotFound", std::nullopt, ValueKind::text, s.errSessionNotFound->text(), ""});
  statement("listSessionActivity", s.listSessionActivity);
  // $1 is the account. The left join keeps workspaces where that account has no membership, with
  // the m columns NULL.
  registerValue({"workspaceRowColumns", std::nullopt, ValueKind::selectList, workspaceRowColumns(),
                 "FROM workspaces w LEFT JOIN memberships m ON m.workspace_id=w.id AND m.account_id=$1"});
}

}  // namespace velkin::store
