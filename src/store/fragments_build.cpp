/*
 * Registers the SQL values of four groups of fragments under a name and an optional key. Each step
 * first builds the tables or patterns its values come from, then registers them behind a flag of
 * its own, so calling a step again adds nothing twice. The order inside a step matters, because
 * the values are read from what was just built.
 */
#include "store/fragments_build.h"

#include <string>
#include <utility>

#include "store/fragments/activity.h"
#include "store/fragments/assignees.h"
#include "store/fragments/note_fragments.h"
#include "store/readers/export_kinds.h"
#include "store/readers/verdicts.h"
#include "store/registry/registry.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// One flag for each group, so that registering one does not block the others.
bool activityBuilt = false, assignmentBuilt = false, categoryNoteBuilt = false, exportBuilt = false;

// True the first time: each group of values is registered once.
bool firstTime(bool& built) { return !std::exchange(built, true); }

}  // namespace

void buildActivityValues() {
  if (!firstTime(activityBuilt)) return;
  registerValue({"taskChangeKinds", std::nullopt, ValueKind::text, std::string(taskChangeKinds), ""});
  registerValue({"categoryAccessKinds", std::nullopt, ValueKind::text, joinedWith(categoryAccessKinds, ","), ""});
  registerValue({"accessChangeKinds", std::nullopt, ValueKind::text, joinedWith(accessChangeKinds, ","), ""});
}

void buildAssignmentValues() {
  // Stands before the flag test, so it runs on repeat calls too; the loop below needs the tables
  // filled.
  buildAssigneeTables();
  if (!firstTime(assignmentBuilt)) return;
  // One statement for each kind: h is the row that holds the account, i the item it belongs to.
  for (const auto& [kind, t] : assigneeTables())
    registerValue({"assigneeTables", kind, ValueKind::statement,
                   "SELECT h.account_id,h.assigned_at FROM " + t.table + " h JOIN " + t.items + " i ON i.id=h." +
                       t.column,
                   ""});
}

void buildCategoryNoteValues() {
  buildNoteTargets();
  if (!firstTime(categoryNoteBuilt)) return;
  registerValue({"noteTargetKinds", std::nullopt, ValueKind::text, joinedWith(noteTargetKinds, ","), ""});
  for (std::string_view kind : noteTargetKinds) {
    // The result of find is used unchecked. That holds because buildNoteTargets, called above,
    // fills in each kind of noteTargetKinds; a kind added there needs an entry in the map as well.
    const noteTarget& t = noteTargets().find(kind)->second;
    std::string key(kind);
    // The last field names the row the text refers to: "task.own" is x.created_by=$1, which can be
    // read only beside "tasks x".
    registerValue({"noteTargets", key + ".own", ValueKind::condition, t.own, t.table + " x"});
    registerValue({"noteTargets", key + ".title", ValueKind::expression, t.title, t.table + " x"});
  }
}

void buildExportValues() {
  // Both builds come before the registrations that read exportTablePattern and verdictColumns.
  buildExportTablePattern();
  buildVerdictColumns();
  if (!firstTime(exportBuilt)) return;
  registerValue({"exportTablePattern", std::nullopt, ValueKind::pattern, exportTablePattern.expression(), ""});
  registerValue({"switchableMailKinds", std::nullopt, ValueKind::text, switchableMailKinds(), ""});
  registerValue(
      {"verdictColumns", std::nullopt, ValueKind::selectList, verdictColumns(), "FROM routine_task_completions c"});
}

}  // namespace velkin::store
