/*
 * Builds the SQL conditions that decide whether an actor may read or write a place or a note,
 * judged by what it is attached to. placeAdmits serves both modes through one CASE over the target
 * columns, while notes have separate read and write rules. The results are fragments: the write
 * forms refer to acl_m, a membership row the surrounding statement must provide. Target rows are
 * opened under fixed acl_ aliases that the setting helpers are given.
 */
#include "store/places_notes.h"

#include "store/guards.h"
#include "store/read_rules.h"
#include "store/rule_pieces.h"
#include "store/sql_text.h"
#include "store/write_rules.h"

namespace velkin::store {

namespace {

// Refers to acl_t, so it is usable only where a tasks row is open under that alias. Setting both
// project and own makes a task in a project follow the project, and a loose task its own setting.
scope targetTaskScope(const std::string& workspace, bool tied) {
  scope t;
  t.workspace = workspace;
  t.project = "acl_t.project_id";
  t.tied = tied;
  t.own = taskSettingOf("acl_t");
  return t;
}

}  // namespace

std::string placeAdmits(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                        const scope& s) {
  actorExpression(actor);
  checkSeer(seer);
  const std::string& w = s.workspace;
  const std::string& l = s.place;
  // Used where the target row can't be found in this workspace: a write then needs a role above
  // viewer, a read an actor who is not a viewer.
  std::string fallback = write ? std::string("acl_m.role<>'viewer'") : cat("NOT ", viewerTest(w, actor));
  // For a place with no target at all. Only a named read passes outright; the others get the
  // fallback.
  std::string last = write || !named ? fallback : std::string("true");

  scope project;
  project.workspace = w;
  project.project = cat(l, ".project_id");
  project.tied = true;
  scope task = targetTaskScope(w, true);

  std::string projectRule, taskRule, routineRule, goalRule, categoryRule;
  if (write) {
    projectRule = settingWrites(actor, seer, offList, named, project);
    taskRule = settingWrites(actor, seer, offList, named, task);
    routineRule = ownWrites(w, actor, seer, offList, named, routineSettingOf("acl_e"));
    goalRule = ownWrites(w, actor, seer, offList, named, goalSettingOf("acl_f"));
    categoryRule = ownWrites(w, actor, seer, offList, named, categorySettingOf("acl_c"));
  } else {
    // settingAdmits for a project is a NOT EXISTS, which is also true when no project matches. The
    // second half therefore asks for the project to exist in this workspace, or for the fallback
    // to hold.
    projectRule = cat("(", settingAdmits(actor, seer, offList, false, project), " AND (", fallback,
                      " OR EXISTS(SELECT 1 FROM projects acl_p WHERE acl_p.id=", l, ".project_id AND acl_p.workspace_id=",
                      w, ")))");
    taskRule = settingAdmits(actor, seer, offList, false, task);
    routineRule = ownAdmits(w, actor, seer, offList, false, routineSettingOf("acl_e"));
    goalRule = ownAdmits(w, actor, seer, offList, false, goalSettingOf("acl_f"));
    // Of the read rules only this one receives named; the others are given false.
    categoryRule = ownAdmits(w, actor, seer, offList, named, categorySettingOf("acl_c"));
  }
  // The first column that is set decides, project before task, routine, goal and category. Apart
  // from the project branch, each rule sits in a scalar sub-select tied to the workspace; with no
  // row it is NULL, and COALESCE puts the fallback in its place.
  return cat("CASE WHEN ", l, ".project_id IS NOT NULL THEN ", projectRule, " WHEN ", l,
             ".task_id IS NOT NULL THEN COALESCE((SELECT ", taskRule, " FROM tasks acl_t WHERE acl_t.id=", l,
             ".task_id AND acl_t.workspace_id=", w, "),", fallback, ") WHEN ", l,
             ".routine_id IS NOT NULL THEN COALESCE((SELECT ", routineRule, " FROM routines acl_e WHERE acl_e.id=", l,
             ".routine_id AND acl_e.workspace_id=", w, "),", fallback, ") WHEN ", l,
             ".goal_id IS NOT NULL THEN COALESCE((SELECT ", goalRule, " FROM goals acl_f WHERE acl_f.id=", l,
             ".goal_id AND acl_f.workspace_id=", w, "),", fallback, ") WHEN ", l,
             ".category_id IS NOT NULL THEN COALESCE((SELECT ", categoryRule,
             " FROM workspace_categories acl_c WHERE acl_c.id=", l, ".category_id AND acl_c.workspace_id=", w, "),",
             fallback, ") ELSE ", last, " END");
}

std::string noteAuthorAdmits(std::string_view note, std::string_view actor) {
  // IS DISTINCT FROM treats a NULL visibility as not personal; with <> the term would be NULL and
  // hide the note from others.
  return cat("(", note, ".visibility IS DISTINCT FROM 'personal' OR ", note, ".created_by=", actor, ")");
}

std::string noteAdmits(std::string_view actor, const scope& s) {
  actorExpression(actor);
  const std::string& w = s.workspace;
  const std::string& n = s.note;
  std::string routineRule = ownAdmits("acl_e.workspace_id", actor, "", false, false, routineSettingOf("acl_e"));
  // Each NOT EXISTS looks for a target that refuses the actor, so a column that is not set finds
  // nothing and passes. The task clause covers just tasks without a project, as the others are
  // judged by projectAdmits. A step is judged by the setting of its routine. Viewers don't read
  // notes attached to a workspace, and the author test applies on top of it all.
  return cat("(", projectAdmits(actor, "", false, false, s), " AND NOT EXISTS(SELECT 1 FROM tasks acl_t WHERE acl_t.id=",
             n, ".task_id AND acl_t.workspace_id=", w, " AND acl_t.project_id IS NULL AND NOT ",
             ownAdmits("acl_t.workspace_id", actor, "", false, false, taskSettingOf("acl_t")),
             ") AND NOT EXISTS(SELECT 1 FROM routines acl_e WHERE acl_e.id=", n, ".routine_id AND acl_e.workspace_id=",
             w, " AND NOT ", routineRule,
             ") AND NOT EXISTS(SELECT 1 FROM routine_tasks acl_u JOIN routines acl_e ON acl_e.id=acl_u.routine_id "
             "WHERE acl_u.id=",
             n, ".routine_step_id AND acl_e.workspace_id=", w, " AND NOT ", routineRule,
             ") AND NOT EXISTS(SELECT 1 FROM goals acl_f WHERE acl_f.id=", n, ".goal_id AND acl_f.workspace_id=", w,
             " AND NOT ", ownAdmits("acl_f.workspace_id", actor, "", false, false, goalSettingOf("acl_f")),
             ") AND NOT (", n, ".target_workspace_id IS NOT NULL AND ", viewerTest(w, actor), ") AND ",
             noteAuthorAdmits(n, actor), ")");
}

std::string noteWrites(std::string_view actor, const scope& s) {
  actorExpression(actor);
  const std::string& w = s.workspace;
  const std::string& n = s.note;
  // Serves the routine and the step branch alike, as both open the routine as acl_e.
  std::string routineRule = ownWrites("acl_e.workspace_id", actor, "", false, false, routineSettingOf("acl_e"));
  // A personal note is settled first: its author may write it unless a viewer, whatever the target
  // says. The next branches use EXISTS, so unlike in noteAdmits a target missing from the
  // workspace refuses. Notes with none of these four columns set, such as those on a project, fall
  // to projectWrites.
  return cat("CASE WHEN ", n, ".visibility='personal' THEN (", n, ".created_by=", actor,
             " AND acl_m.role<>'viewer') WHEN ", n,
             ".task_id IS NOT NULL THEN EXISTS(SELECT 1 FROM tasks acl_t WHERE acl_t.id=", n,
             ".task_id AND acl_t.workspace_id=", w, " AND ",
             settingWrites(actor, "", false, false, targetTaskScope(w, false)), ") WHEN ", n,
             ".routine_id IS NOT NULL THEN EXISTS(SELECT 1 FROM routines acl_e WHERE acl_e.id=", n,
             ".routine_id AND acl_e.workspace_id=", w, " AND ", routineRule, ") WHEN ", n,
             ".routine_step_id IS NOT NULL THEN EXISTS(SELECT 1 FROM routine_tasks acl_u JOIN routines acl_e ON "
             "acl_e.id=acl_u.routine_id WHERE acl_u.id=",
             n, ".routine_step_id AND acl_e.workspace_id=", w, " AND ", routineRule, ") WHEN ", n,
             ".goal_id IS NOT NULL THEN EXISTS(SELECT 1 FROM goals acl_f WHERE acl_f.id=", n,
             ".goal_id AND acl_f.workspace_id=", w, " AND ",
             ownWrites("acl_f.workspace_id", actor, "", false, false, goalSettingOf("acl_f")), ") ELSE ",
             projectWrites(actor, "", false, false, s), " END");
}

}  // namespace velkin::store
