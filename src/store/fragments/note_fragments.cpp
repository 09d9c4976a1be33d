/*
 * Builds the SQL pieces that statements about notes splice into their text, with $1 standing for
 * the reading account and an alias naming the notes row. buildNoteTargets fills one map of target
 * kinds, and the title and workspace fragments turn it into a CASE with one WHEN per kind, in the
 * order of noteTargetKinds. noteActive goes through the workspace fragment and noteAddressees goes
 * through noteActive, so those also need the map built first. noteRows, noteTargetID and
 * noteCounts don't read the map.
 */
#include "store/fragments/note_fragments.h"

#include "base/panic/panic.h"
#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// Empty means not built yet: buildNoteTargets and noteTargetsInOrder both test for that state.
NoteTargets targets;

// x is the alias noteTargetTitle gives the target row, so this text makes sense only inside that
// sub-select.
constexpr const char* ownsByCreator = "x.created_by=$1";

}  // namespace

const NoteTargets& noteTargets() { return targets; }

void buildNoteTargets() {
  // A repeat call leaves the map untouched, so references and pointers handed out earlier stay
  // valid.
  if (!targets.empty()) return;
  // Milestones and routine steps take their owner from the parent project or routine. A workspace
  // has no such test on created_by: a memberships row of $1 is enough, whatever its removed_at.
  targets = {
      {"task", {"tasks", "task_id", taskScope, ownsByCreator, "x.title", true}},
      {"project", {"projects", "project_id", projectScope, ownsByCreator, "x.name", true}},
      {"milestone",
       {"project_milestones", "milestone_id", milestoneScope,
        "EXISTS(SELECT 1 FROM projects op WHERE op.id=x.project_id AND op.created_by=$1)", "x.name", true}},
      {"routine", {"routines", "routine_id", routineScope, ownsByCreator, "x.name", false}},
      {"routine_step",
       {"routine_tasks", "routine_step_id", stepScope,
        "EXISTS(SELECT 1 FROM routines orr WHERE orr.id=x.routine_id AND orr.created_by=$1)", "x.name", false}},
      {"goal", {"goals", "goal_id", goalScope, ownsByCreator, "x.title", false}},
      {"workspace",
       {"workspaces", "target_workspace_id", targetWorkspaceScope,
        "EXISTS(SELECT 1 FROM memberships om WHERE om.workspace_id=x.id AND om.account_id=$1)", "x.name", false}},
  };
}

std::array<const noteTarget*, noteTargetKinds.size()> noteTargetsInOrder(const NoteTargets& from) {
  if (from.empty()) base::panic("core: the note targets are read before they are built");
  std::array<const noteTarget*, noteTargetKinds.size()> out{};
  for (size_t i = 0; i < noteTargetKinds.size(); ++i) {
    auto it = from.find(noteTargetKinds[i]);
    if (it == from.end()) base::panic(cat("core: the note targets lack the kind ", noteTargetKinds[i]));
    // Points into the caller's map, so the array must not outlive it.
    out[i] = &it->second;
  }
  return out;
}

scope targetWorkspaceScope(std::string_view alias) {
  scope s;
  // With nothing but the workspace set, visibleTo comes down to the plain membership test.
  s.workspace = rowExpression(cat(alias, ".id"));
  return s;
}

std::string noteRows(std::string_view a) {
  // Authors keep reading their own notes where the scope would refuse them. The outer brackets let
  // callers join this with AND.
  return cat("(", visibleTo("$1", noteRowScope(a)), " OR ", a, ".created_by=$1)");
}

std::string noteTargetID(std::string_view a) {
  // Takes the first column that is set, as text; NULL when none is.
  return cat("COALESCE(", a, ".task_id,", a, ".project_id,", a, ".milestone_id,", a, ".routine_id,", a,
             ".routine_step_id,", a, ".goal_id,", a, ".target_workspace_id)::text");
}

// Each WHEN follows a blank: "CASE n.target_kind WHEN ...".
std::string noteTargetTitle(std::string_view a) {
  auto inOrder = noteTargetsInOrder(targets);
  std::string out = cat("CASE ", a, ".target_kind");
  for (size_t i = 0; i < noteTargetKinds.size(); ++i) {
    const noteTarget& t = *inOrder[i];
    // For a task this gives WHEN 'task' THEN (SELECT x.title FROM tasks x WHERE x.id=n.task_id AND
    // (... OR x.created_by=$1)). A reader who neither sees nor owns the target gets NULL, not an
    // error.
    out += cat(" WHEN '", noteTargetKinds[i], "' THEN (SELECT ", t.title, " FROM ", t.table, " x WHERE x.id=", a, ".",
               t.column, " AND (", visibleTo("$1", t.scope("x")), " OR ", t.own, "))");
  }
  // There is no ELSE, so a kind outside the list yields NULL.
  out += " END";
  return out;
}

std::string noteTargetWorkspace(std::string_view a) {
  auto inOrder = noteTargetsInOrder(targets);
  std::string out = cat("CASE ", a, ".target_kind");
  for (size_t i = 0; i < noteTargetKinds.size(); ++i) {
    const noteTarget& t = *inOrder[i];
    // Just the workspace expression of the scope is used here; no read rule is applied, so the
    // caller must not take a result as proof of access.
    out += cat(" WHEN '", noteTargetKinds[i], "' THEN (SELECT ", t.scope("tw").workspace, " FROM ", t.table,
               " tw WHERE tw.id=", a, ".", t.column, ")");
  }
  out += " END";
  return out;
}

std::string noteActive(std::string_view a, std::string_view person) {
  // A note whose target row is gone has a NULL workspace, which equals nothing, so the person
  // counts as not active.
  return cat("EXISTS(SELECT 1 FROM memberships nm WHERE nm.workspace_id=", noteTargetWorkspace(a),
             " AND nm.account_id=", person, " AND nm.removed_at IS NULL)");
}

// Each addressee once, however many comment_added entries name them.
std::string noteAddressees(std::string_view a) {
  // The inner select marks an account as shown when it is $1 or an active member of the note's
  // workspace; the others are only counted in 'omitted', without a name. The COALESCE is needed
  // because jsonb_agg over no rows is NULL. 'active_member' is a separate test, on the workspace
  // of the note's target.
  return cat("(SELECT jsonb_build_object('labels',COALESCE(jsonb_agg(jsonb_build_object('account_id',nwl.id::text,"
             "'display_name',nwl.display_name,'is_you',nwl.id=$1,'active_member',",
             noteActive(a, "nwl.id"),
             ") ORDER BY nwl.display_name,nwl.id) FILTER (WHERE nwl.shown),'[]'::jsonb),'omitted',count(*) FILTER "
             "(WHERE NOT nwl.shown))::text FROM (SELECT DISTINCT nac.id,nac.display_name,(nac.id=$1 OR EXISTS(SELECT 1 FROM "
             "memberships am WHERE am.workspace_id=",
             a,
             ".workspace_id AND am.account_id=nac.id AND am.removed_at IS NULL)) AS shown FROM workspace_activity nwa "
             "JOIN workspace_activity_addressees nwd ON nwd.activity_id=nwa.id AND nwd.reason='addressed_to_you' JOIN "
             "accounts nac ON nac.id=nwd.account_id WHERE nwa.note_id=",
             a, ".id AND nwa.kind='comment_added') nwl)");
}

std::string noteCounts(std::string_view column, std::string_view id) {
  // The order is notes, comments, pinned. The last overlaps the first two: one pinned note and one
  // comment give {1,1,1}. The id text is evaluated inside this sub-select, where n means the inner
  // row, so it must not refer to an outer n.
  return cat("(SELECT ARRAY[count(*) FILTER (WHERE n.kind='note'),count(*) FILTER (WHERE n.kind='comment'),count(*) "
             "FILTER (WHERE n.pinned_at IS NOT NULL)] FROM notes n WHERE n.",
             column, "=", id, " AND n.archived_at IS NULL AND ", noteRows("n"), ")");
}

}  // namespace velkin::store
