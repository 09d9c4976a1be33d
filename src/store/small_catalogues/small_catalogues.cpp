/*
 * Fills the store's small lookup tables, patterns and prepared SQL texts, and enters their
 * contents in the registry under the variable's name. buildSmallCatalogues runs the steps once,
 * calling the builders of other modules before it reads what they fill. The sign-up cutoff has a
 * builder and a guard of its own. Until the builders have run, the globals hold only their default
 * values, so they must run before any reader.
 */
#include "store/small_catalogues/small_catalogues.h"

#include <cstdio>

#include "store/fragments/assignees.h"
#include "store/refusals/detail_format.h"
#include "store/refusals/failure.h"
#include "store/refusals/prepared_errors.h"
#include "store/registry/registry.h"
#include "store/rules/write_rules.h"
#include "store/small_catalogues/preview_tools.h"
#include "store/small_catalogues/text_screens.h"
#include "store/text/sql_text.h"

namespace velkin::store {

base::Timestamp abandonedSignupsCutoff;
TextSet addressRefreshWords;
TextSet addressRefreshPlanWords;
TextMap<std::string> listUnableToChange;
TextMap<std::string> statusLabels;
base::Pattern interviewKeyPattern;
base::Pattern uuidPattern;
TextMap<std::string> kindTables;
TextMap<ownership> ownershipByTable;
TextMap<leaveRule> leaveRules;
TextSet followingTables;
base::Pattern mailKeyPattern;
std::string newestFirstLimit;
TextMap<std::string> memberWorkKinds;
TextMap<std::string> memberWorkNames;
TextMap<std::chrono::hours> memoryDecay;
TextMap<std::string> templateOutcomes;
TextMap<std::string> templateOutcomeClauses;
base::Pattern templateKeyPattern;
TextMap<std::string> webSessionAreas;

namespace {

// Plain flag without a lock: two threads must not make the first call at the same time.
bool built = false;

// For values that stand alone; the missing key separates them from the keyed entries below.
void text(std::string name, std::string value) {
  registerValue({std::move(name), std::nullopt, ValueKind::text, std::move(value), ""});
}

void keyed(const std::string& name, const TextMap<std::string>& map) {
  for (const auto& [k, v] : map) registerValue({name, k, ValueKind::text, v, ""});
}

// The words are joined by commas in the set's own order, so a word must not contain a comma
// itself. An empty set registers an empty text.
void words(const std::string& name, const TextSet& set) {
  std::string joined;
  for (const std::string& w : set) joined += (joined.empty() ? "" : ",") + w;
  text(name, joined);
}

base::Pattern pattern(const char* name, std::string_view expression) {
  // The registry receives the expression from the compiled pattern, so what it shows is what the
  // matcher holds.
  base::Pattern p = base::Pattern::compile("core", name, expression);
  registerValue({name, std::nullopt, ValueKind::pattern, p.expression(), ""});
  return p;
}

// Nobody but $1 created a step of the routine, or recorded a completion or a note on one.
std::string soleRoutineHand(std::string_view routine) {
  // The routine expression is pasted twice inside sub-selects that bind hs and hc, so it must not
  // use those aliases. A note_by of null means no note author and does not count as another hand.
  return cat("NOT (EXISTS(SELECT 1 FROM routine_tasks hs WHERE hs.routine_id=", routine,
             " AND hs.created_by<>$1) OR EXISTS(SELECT 1 FROM routine_task_completions hc JOIN routine_tasks hs ON "
             "hs.id=hc.routine_task_id WHERE hs.routine_id=",
             routine, " AND (hc.recorded_by<>$1 OR (hc.note_by IS NOT NULL AND hc.note_by<>$1))))");
}

void buildUnableToChange() {
  buildAssigneeTables();
  // Both statements take the id as $1 and the accounts as a text array in $2, and return the
  // accounts that fail the write rule. An id without a row gives no accounts at all, since the
  // join is empty. The routine form looks only at steps the account is assigned to: with steps A
  // and B, of which B is not writable, the account is returned once. DISTINCT removes repeats, and
  // PostgreSQL then allows ordering only by what is selected, hence ORDER BY 1.
  listUnableToChange = {
      {"task", cat("SELECT a.account::text FROM unnest($2::text[]::uuid[]) AS a(account) JOIN tasks t ON t.id=$1 "
                   "WHERE NOT ",
                   writableBy("a.account", taskScope("t")), " ORDER BY a.account")},
      {"routine", cat("SELECT DISTINCT a.account::text FROM unnest($2::text[]::uuid[]) AS a(account) JOIN "
                      "routine_tasks s ON s.routine_id=$1 WHERE EXISTS(SELECT 1 FROM routine_task_assignees sa WHERE "
                      "sa.routine_task_id=s.id AND sa.account_id=a.account) AND NOT ",
                      writableBy("a.account", stepScope("s")), " ORDER BY 1")},
  };
  for (const auto& [kind, sql] : listUnableToChange)
    registerValue({"listUnableToChange", kind, ValueKind::statement, sql, ""});
}

// Every entry names its row x and takes the account as $1, so the texts can be placed in one
// statement shape. Milestones and routine steps belong to whoever created their project or
// routine, not to their own creator. The project expression gives text, with the empty string for
// a row outside any project.
void buildOwnership() {
  const std::string byRoutine = "EXISTS(SELECT 1 FROM routines orr WHERE orr.id=x.routine_id AND orr.created_by=$1)";
  ownershipByTable = {
      {"tasks", {"tasks x", "x.created_by=$1", taskScope, "COALESCE(x.project_id::text,'')"}},
      {"projects", {"projects x", "x.created_by=$1", projectScope, "x.id::text"}},
      {"project_milestones",
       {"project_milestones x", "EXISTS(SELECT 1 FROM projects op WHERE op.id=x.project_id AND op.created_by=$1)",
        milestoneScope, "x.project_id::text"}},
      {"routines", {"routines x", "x.created_by=$1", routineScope, "''"}},
      {"routine_tasks", {"routine_tasks x", byRoutine, stepScope, "''"}},
      {"goals", {"goals x", "x.created_by=$1", goalScope, "''"}},
      {"documents", {"documents x", "x.created_by=$1", documentScope, "''"}},
  };
  // Each table gives two entries, such as tasks.own and tasks.project. The FROM item goes along
  // because the expressions mean nothing without the alias x it binds.
  for (const auto& [table, o] : ownershipByTable) {
    registerValue({"ownershipByTable", table + ".own", ValueKind::condition, o.own, o.from});
    registerValue({"ownershipByTable", table + ".project", ValueKind::expression, o.project, o.from});
  }
}

// Goals pass unconditionally, while a routine passes only if nobody else has had a hand in it. A
// step is judged by its whole routine, through x.routine_id, so another account's work on a
// sibling step blocks it too.
void buildLeaveRules() {
  leaveRules = {
      {"goals", {"goal", "true"}},
      {"routines", {"routine", soleRoutineHand("x.id")}},
      {"routine_tasks", {"routine", soleRoutineHand("x.routine_id")}},
  };
  for (const auto& [table, r] : leaveRules)
    registerValue({"leaveRules", table, ValueKind::condition, r.leaves, table + " x"});
}

std::string formatLimit(int limit) {
  // The fixed text takes 40 characters and an int at most 11, so with the closing zero 52 of the
  // 64 bytes can be used. The leading space lets the clause follow a statement directly, and id
  // settles the order of rows created at the same instant.
  char out[64];
  std::snprintf(out, sizeof out, " ORDER BY created_at DESC,id DESC LIMIT %d", limit);
  return out;
}

}  // namespace

void buildSignupCutoff() {
  // The zero time means not yet built. This guard is separate from built because
  // buildSmallCatalogues does not run this function.
  if (abandonedSignupsCutoff.seconds != base::Timestamp::zeroSeconds) return;
  abandonedSignupsCutoff = {1794614400, 0};  // 2026-11-14T00:00:00Z
  text("abandonedSignupsCutoff", *base::formatRFC3339Nano(abandonedSignupsCutoff));
}

void buildSmallCatalogues() {
  if (built) return;
  // Must come first, as the loop below reads the map it fills.
  buildPreviewTools();
  for (const auto& [tool, type] : previewTools) registerValue({"previewTools", tool, ValueKind::text, std::string(type.name), ""});
  text("selfDecodingType", std::string(selfDecodingType.name));
  addressRefreshWords = {"ready", "connect", "overview", "notifications"};
  words("addressRefreshWords", addressRefreshWords);
  addressRefreshPlanWords = {"plan", "ready"};
  words("addressRefreshPlanWords", addressRefreshPlanWords);
  buildUnableToChange();
  statusLabels = {{"not_started", "To do"}, {"started", "In progress"}, {"done", "Done"}, {"cancelled", "Won't do"}};
  keyed("statusLabels", statusLabels);
  // Accepts w1 to w99999 and refuses w0 and w01.
  interviewKeyPattern = pattern("interviewKeyPattern", "^w[1-9][0-9]{0,4}$");
  // Lower-case digits only; a UUID written in capitals does not match.
  uuidPattern = pattern("uuidPattern", "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  kindTables = {{"project", "projects"}, {"routine", "routines"}, {"goal", "goals"}, {"task", "tasks"}};
  keyed("kindTables", kindTables);
  buildOwnership();
  buildLeaveRules();
  followingTables = {"project_milestones", "routine_tasks"};
  words("followingTables", followingTables);
  // One letter and up to 63 further characters, so a key has 1 to 64.
  mailKeyPattern = pattern("mailKeyPattern", "^[a-z][a-z0-9_]{0,63}$");
  newestFirstLimit = formatLimit(100);
  text("newestFirstLimit", newestFirstLimit);
  memberWorkKinds = {{"task", "task"}, {"project", "project"}, {"routine", "routine"}, {"routine_step", "routine_step"}};
  keyed("memberWorkKinds", memberWorkKinds);
  memberWorkNames = {{"project", "i.name"}, {"task", "i.title"}, {"routine", "i.name"}, {"routine_step", "i.name"}};
  keyed("memberWorkNames", memberWorkNames);
  memoryDecay = {{"lasting", std::chrono::hours(365 * 24)}, {"slow", std::chrono::hours(90 * 24)},
                 {"fast", std::chrono::hours(14 * 24)}};
  // Registered in hours: lasting is 365 * 24 = 8760h, slow 2160h and fast 336h.
  for (const auto& [decay, d] : memoryDecay)
    registerValue({"memoryDecay", decay, ValueKind::text, std::to_string(d.count()) + "h", ""});
  // Has to run before the next line, which follows the pointers it sets.
  buildMemoryKeyFailure();
  text("memoryKeyFailure", memoryKeyFailure->Code + ": " + memoryKeyFailure->Cause->text());
  buildTextScreens();
  for (const textScreen& s : textScreens)
    registerValue({"textScreens", std::string(s.name), ValueKind::pattern, s.pattern.expression(), ""});
  templateOutcomes = {{"save", "Nothing was saved."},
                      {"start", "The template is kept; nothing was started."},
                      {"restore", "The template stays archived."}};
  keyed("templateOutcomes", templateOutcomes);
  // There is no clause for start, so a lookup has to cope with a missing key.
  templateOutcomeClauses = {{"save", "nothing was saved"}, {"restore", "nothing was restored"}};
  keyed("templateOutcomeClauses", templateOutcomeClauses);
  templateKeyPattern = pattern("templateKeyPattern", "^[0-9a-f]{64}$");
  // Fills the errors whose addresses the table below takes; their texts are read in the loop after
  // it.
  buildPreparedErrors();
  const std::pair<const char*, const ErrorRef*> prepared[] = {
      {"errActivityRow", &errActivityRow},         {"errInvitationInvalid", &errInvitationInvalid},
      {"errNotSetupProject", &errNotSetupProject}, {"errNotSetupRoutine", &errNotSetupRoutine},
      {"errNotActiveMember", &errNotActiveMember}, {"errNotPossibleWrapped", &errNotPossibleWrapped},
      {"errPurgeNotDue", &errPurgeNotDue},         {"errRequestKeyReused", &errRequestKeyReused},
      {"errAddresseeNotMember", &errAddresseeNotMember},
  };
  for (const auto& [name, error] : prepared) text(name, (*error)->text());
  webSessionAreas = {{"delete", "data"}, {"export", "data"}, {"move", "plan"}};
  keyed("webSessionAreas", webSessionAreas);
  // Set last, so a build that is cut short by an exception is not taken for a finished one.
  built = true;
}

}  // namespace velkin::store
