/*
 * Composes the SQL fragments, patterns and lookup tables for routines once and keeps them in one
 * object shared by the whole process. The build fills a local value, moves it into place and sets
 * a flag; readers get a const reference to that object, which holds empty strings and maps until
 * the build has run.
 */
#include "store/statements/feed/routine_statements.h"

#include "store/fragments/labels.h"
#include "store/fragments/list_columns.h"
#include "store/fragments/work_compositions.h"
#include "store/readers/verdicts.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

RoutineStatements values;
bool built = false;

std::string composeRoutineColumns() {
  return cat("r.id::text,r.name,COALESCE(r.description,''),r.archived_at IS NOT NULL,r.revision,r.created_at,"
             "r.updated_at, r.workspace_id::text,",
             workspaceLabelOf("r.workspace_id"), ",", accountLabel("r.created_by", "r.workspace_id", "$1"));
}

// The result is filled by position, so the order of the rules matters. NULLIF turns an empty $5
// into NULL, so a call without a second account does not fail on casting '' to uuid.
workRules composeRoutineWorkRules() {
  scope r = routineScope("r");
  constexpr std::string_view second = "NULLIF($5,'')::uuid";
  return {writableOpenly("$1", r),         writableBy("$1", r),           writableOpenly(second, r),
          writableBy(second, r),           writableOpenly("hl.account_id", r), writableBy("hw.account_id", r),
          visibleTo("$1", r)};
}

}  // namespace

const RoutineStatements& routineStatements() { return values; }

void buildRoutineStatements() {
  if (built) return;
  RoutineStatements v;
  v.ordinalWords = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {5, "5th"}};
  v.timeOfDayPattern = base::Pattern::compile("core", "timeOfDayPattern", "^([01]\\d|2[0-3]):[0-5]\\d$");
  v.periodLimits = {{"day", 96}, {"week", 7}, {"month", 28}, {"year", 365}};
  v.stepColumns = stepColumnsWith(stepAssigned(visibleTo("$1", stepScope("s"))));
  v.stepColumnsMarked = stepColumnsWith(stepAssigned("true"));
  v.stepColumnsUnlabelled = stepColumnsWith("NULL::text");
  v.routineColumns = composeRoutineColumns();
  buildVerdictColumns();
  v.routineWorkRules = composeRoutineWorkRules();
  v.uuidAnyCasePattern = base::Pattern::compile(
      "core", "uuidAnyCasePattern",
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
  // Moved in only once everything is composed: if a step above throws, built stays false and the
  // next call starts over.
  values = std::move(v);
  built = true;
}

}  // namespace velkin::store
