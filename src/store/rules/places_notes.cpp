/*
 * Writes the SQL conditions for reading and writing through a document place, and for reading and
 * writing a note. A place is judged by the first target column that is set. A note is read if the
 * project rule admits it and no target refuses it, but is written under a single rule chosen by a
 * CASE. The write texts name acl_m.role, so the query around them must supply acl_m. The string
 * functions at the end wrap the appending ones.
 */
#include "store/rules/places_notes.h"

#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

scope targetTaskScope(const std::string& workspace, bool tied) {
  scope t;
  t.workspace = workspace;
  t.project = "acl_t.project_id";
  t.tied = tied;
  t.own = taskSettingOf("acl_t");
  return t;
}

}  // namespace

// The order of the WHEN branches is the rule: a place with both project_id and category_id is
// judged as a project.
void placeAdmitsInto(std::string& out, std::string_view actor, bool write, std::string_view seer, bool offList,
                     bool named, const scope& s) {
  checkedActor(actor);
  checkSeer(seer);
  const std::string& w = s.workspace;
  const std::string& l = s.place;
  // Used where no target row can decide. Writing looks at the role in acl_m, while reading uses
  // the viewer test and so needs no acl_m here.
  auto fallback = [&] {
    if (write) {
      out += "acl_m.role<>'viewer'";
    } else {
      out += "NOT ";
      viewerTestInto(out, w, actor);
    }
  };
  // The rule of an own row: written in write mode, read otherwise.
  auto ownRule = [&](bool ownNamed, const setting& own) {
    if (write)
      ownWritesInto(out, w, actor, seer, offList, ownNamed, own);
    else
      ownAdmitsInto(out, w, actor, seer, offList, ownNamed, own);
  };
  // Read rules name no target but a category.
  bool targetNamed = write && named;

  scope project;
  project.workspace = w;
  project.project = cat(l, ".project_id");
  project.tied = true;
  scope task = targetTaskScope(w, true);

  append(out, "CASE WHEN ", l, ".project_id IS NOT NULL THEN ");
  if (write) {
    settingWritesInto(out, actor, seer, offList, named, project);
  } else {
    // The project rule is not wrapped in COALESCE like the other targets. Instead the second
    // bracket asks for the project row to exist in this workspace, or else for the fallback to
    // hold as well.
    out += "(";
    settingAdmitsInto(out, actor, seer, offList, false, project);
    out += " AND (";
    fallback();
    append(out, " OR EXISTS(SELECT 1 FROM projects acl_p WHERE acl_p.id=", l, ".project_id AND acl_p.workspace_id=", w,
           ")))");
  }
  // A target row's rule, or the fallback where the row is gone.
  auto target = [&](std::string_view column, std::string_view from, std::string_view alias, const auto& rule) {
    // The subquery yields NULL when the target row is gone or lies in another workspace, and
    // COALESCE then takes the fallback. rule appends to the same out, so it has to run exactly
    // between the two pieces of text.
    append(out, " WHEN ", l, ".", column, " IS NOT NULL THEN COALESCE((SELECT ");
    rule();
    append(out, " FROM ", from, " ", alias, " WHERE ", alias, ".id=", l, ".", column, " AND ", alias,
           ".workspace_id=", w, "),");
    fallback();
    out += ")";
  };
  target("task_id", "tasks", "acl_t", [&] {
    if (write)
      settingWritesInto(out, actor, seer, offList, named, task);
    else
      settingAdmitsInto(out, actor, seer, offList, false, task);
  });
  target("routine_id", "routines", "acl_e", [&] { ownRule(targetNamed, routineSettingOf("acl_e")); });
  target("goal_id", "goals", "acl_f", [&] { ownRule(targetNamed, goalSettingOf("acl_f")); });
  // The category takes named as given, in read mode too, where the other targets get false.
  target("category_id", "workspace_categories", "acl_c", [&] { ownRule(named, categorySettingOf("acl_c")); });
  out += " ELSE ";
  // A place with no target set is open to a named read, but a write or an unnamed read still has
  // to pass the fallback.
  if (write || !named)
    fallback();
  else
    out += "true";
  out += " END";
}

// IS DISTINCT FROM treats a NULL visibility as not personal; with <> the test would be NULL and
// the note would be hidden from everyone but its creator.
void noteAuthorAdmitsInto(std::string& out, std::string_view note, std::string_view actor) {
  append(out, "(", note, ".visibility IS DISTINCT FROM 'personal' OR ", note, ".created_by=", actor, ")");
}

void noteAdmitsInto(std::string& out, std::string_view actor, const scope& s) {
  checkedActor(actor);
  const std::string& w = s.workspace;
  const std::string& n = s.note;
  // Rendered once because it is pasted twice, for a note on a routine and for one on a routine's
  // step.
  std::string routineRule = ownAdmits("acl_e.workspace_id", actor, "", false, false, routineSettingOf("acl_e"));
  out += "(";
  projectAdmitsInto(out, actor, "", false, false, s);
  // Each target can only refuse: NOT EXISTS looks for a target row that the actor may not read, so
  // a target that is gone refuses nothing. A task is checked by its own setting only when it has
  // no project.
  append(out, " AND NOT EXISTS(SELECT 1 FROM tasks acl_t WHERE acl_t.id=", n, ".task_id AND acl_t.workspace_id=", w,
         " AND acl_t.project_id IS NULL AND NOT ");
  ownAdmitsInto(out, "acl_t.workspace_id", actor, "", false, false, taskSettingOf("acl_t"));
  append(out, ") AND NOT EXISTS(SELECT 1 FROM routines acl_e WHERE acl_e.id=", n,
         ".routine_id AND acl_e.workspace_id=", w, " AND NOT ", routineRule,
         ") AND NOT EXISTS(SELECT 1 FROM routine_tasks acl_u JOIN routines acl_e ON acl_e.id=acl_u.routine_id "
         "WHERE acl_u.id=",
         n, ".routine_step_id AND acl_e.workspace_id=", w, " AND NOT ", routineRule,
         ") AND NOT EXISTS(SELECT 1 FROM goals acl_f WHERE acl_f.id=", n, ".goal_id AND acl_f.workspace_id=", w,
         " AND NOT ");
  ownAdmitsInto(out, "acl_f.workspace_id", actor, "", false, false, goalSettingOf("acl_f"));
  // A note with target_workspace_id set is refused when the viewer test holds for the actor.
  append(out, ") AND NOT (", n, ".target_workspace_id IS NOT NULL AND ");
  viewerTestInto(out, w, actor);
  out += ") AND ";
  noteAuthorAdmitsInto(out, n, actor);
  out += ")";
}

// The personal branch comes first, so a personal note on a task is written only by its creator,
// with a role other than viewer, and the task's rule is not asked. For the other targets EXISTS
// turns a missing row into a refusal, the opposite of noteAdmitsInto.
void noteWritesInto(std::string& out, std::string_view actor, const scope& s) {
  checkedActor(actor);
  const std::string& w = s.workspace;
  const std::string& n = s.note;
  std::string routineRule = ownWrites("acl_e.workspace_id", actor, "", false, false, routineSettingOf("acl_e"));
  append(out, "CASE WHEN ", n, ".visibility='personal' THEN (", n, ".created_by=", actor,
         " AND acl_m.role<>'viewer') WHEN ", n,
         ".task_id IS NOT NULL THEN EXISTS(SELECT 1 FROM tasks acl_t WHERE acl_t.id=", n,
         ".task_id AND acl_t.workspace_id=", w, " AND ");
  settingWritesInto(out, actor, "", false, false, targetTaskScope(w, false));
  append(out, ") WHEN ", n, ".routine_id IS NOT NULL THEN EXISTS(SELECT 1 FROM routines acl_e WHERE acl_e.id=", n,
         ".routine_id AND acl_e.workspace_id=", w, " AND ", routineRule, ") WHEN ", n,
         ".routine_step_id IS NOT NULL THEN EXISTS(SELECT 1 FROM routine_tasks acl_u JOIN routines acl_e ON "
         "acl_e.id=acl_u.routine_id WHERE acl_u.id=",
         n, ".routine_step_id AND acl_e.workspace_id=", w, " AND ", routineRule, ") WHEN ", n,
         ".goal_id IS NOT NULL THEN EXISTS(SELECT 1 FROM goals acl_f WHERE acl_f.id=", n,
         ".goal_id AND acl_f.workspace_id=", w, " AND ");
  ownWritesInto(out, "acl_f.workspace_id", actor, "", false, false, goalSettingOf("acl_f"));
  out += ") ELSE ";
  // Reached when no task, routine, step or goal is set on the note.
  projectWritesInto(out, actor, "", false, false, s);
  out += " END";
}

std::string placeAdmits(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                        const scope& s) {
  return appended(placeAdmitsInto, actor, write, seer, offList, named, s);
}

std::string noteAuthorAdmits(std::string_view note, std::string_view actor) {
  return appended(noteAuthorAdmitsInto, note, actor);
}

std::string noteAdmits(std::string_view actor, const scope& s) { return appended(noteAdmitsInto, actor, s); }

std::string noteWrites(std::string_view actor, const scope& s) { return appended(noteWritesInto, actor, s); }

}  // namespace velkin::store
