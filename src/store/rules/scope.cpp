/*
 * Turns a table alias into a scope: the SQL expressions for a row's workspace, project, own
 * setting, parent or place that the rules later paste into their conditions. Which fields are
 * filled decides which rule applies, so an added or dropped field changes who may read the row.
 * Aliases pass through rowAlias before they are used, except in placeScopeIn, whose alias is
 * fixed. Nothing is run here; the results are text.
 */
#include "store/rules/scope.h"

#include "store/rules/guards.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// For task_id, t and filed true this gives the list task_id, id t.id, private_ t.private and
// category t.category_id. Unfiled leaves category empty, and ownAdmitsInto then leaves out the
// category test.
setting settingOf(std::string_view list, std::string_view a, bool filed) {
  return setting{std::string(list), cat(a, ".id"), cat(a, ".private"), filed ? cat(a, ".category_id") : ""};
}

scope inWorkspace(const std::string& a) {
  scope s;
  s.workspace = cat(a, ".workspace_id");
  return s;
}

// The project of a place row: its own, else its task's.
std::string placeProject(std::string_view a) {
  // NULL when the row has neither a project nor a task with one; the project match then finds
  // nothing.
  return cat("COALESCE(", a, ".project_id, (SELECT acl_t.project_id FROM tasks acl_t WHERE acl_t.id=", a,
             ".task_id))");
}

}  // namespace

setting taskSettingOf(std::string_view alias) { return settingOf("task_id", alias, true); }
setting routineSettingOf(std::string_view alias) { return settingOf("routine_id", alias, true); }
setting goalSettingOf(std::string_view alias) { return settingOf("goal_id", alias, true); }
// A category is not itself filed in a category, hence false.
setting categorySettingOf(std::string_view alias) { return settingOf("category_id", alias, false); }

// The row is the project, so its own id serves as the project and there is no separate setting.
scope projectScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.project = cat(a, ".id");
  return s;
}

scope milestoneScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.project = cat(a, ".project_id");
  return s;
}

// Fills both project and own, so settingAdmitsInto lets the project decide for a task that has one
// and the task's own setting for the rest.
scope taskScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.project = cat(a, ".project_id");
  s.own = taskSettingOf(a);
  return s;
}

scope taskActivityScope(std::string_view alias) { return taskScope(alias); }

scope noteRowScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  // The first project found wins: the note's own, then its task's, then its milestone's. A
  // personal note gets NULL even when it has a project_id, so no project's rule reaches it.
  s.project = cat("CASE WHEN ", a, ".visibility='personal' THEN NULL ELSE COALESCE(", a,
                  ".project_id, (SELECT acl_t.project_id FROM tasks acl_t WHERE acl_t.id=", a,
                  ".task_id), (SELECT acl_s.project_id FROM project_milestones acl_s WHERE acl_s.id=", a,
                  ".milestone_id)) END");
  s.note = a;
  return s;
}

// Only the workspace is set, so bareWorkspace holds and membership alone gives read access.
scope dependencyScope(std::string_view alias) { return inWorkspace(rowAlias(alias)); }

scope workspaceScope(std::string_view expression) {
  scope s;
  s.workspace = rowExpression(expression);
  return s;
}

scope routineScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.own = routineSettingOf(a);
  return s;
}

scope stepScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  // A step has no setting of its own and follows its routine. The match on workspace_id keeps a
  // routine of another workspace from counting as the parent.
  s.item = follow{"routines acl_e", cat("acl_e.id=", a, ".routine_id AND acl_e.workspace_id=", a, ".workspace_id"),
                  "acl_e.workspace_id", routineSettingOf("acl_e")};
  return s;
}

scope pauseScope(std::string_view alias) { return stepScope(alias); }

scope verdictScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  // The routine is two hops away: the row names a step, and the step names the routine whose
  // setting applies.
  s.item = follow{"routine_tasks acl_u JOIN routines acl_e ON acl_e.id=acl_u.routine_id",
                  cat("acl_u.id=", a, ".routine_task_id AND acl_e.workspace_id=", a, ".workspace_id"),
                  "acl_e.workspace_id", routineSettingOf("acl_e")};
  return s;
}

scope goalScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.own = goalSettingOf(a);
  return s;
}

scope goalLinkScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.item = follow{"goals acl_f", cat("acl_f.id=", a, ".goal_id AND acl_f.workspace_id=", a, ".workspace_id"),
                  "acl_f.workspace_id", goalSettingOf("acl_f")};
  return s;
}

// The own setting is unfiled, so no category applies. Setting document sends the read rules down
// the document path, where creator is compared with the actor for a document without links.
scope documentScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  std::string creator = actorExpression(cat(a, ".created_by"));
  scope s = inWorkspace(a);
  s.own = settingOf("document_id", a, false);
  s.document = cat(a, ".id");
  s.creator = std::move(creator);
  return s;
}

scope documentRowScope(std::string_view alias) { return documentScope(alias); }

// The place field makes the rules treat this as a place although a project is set too; tied keeps
// the match to a project in the link's own workspace.
scope documentLinkScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.project = placeProject(a);
  s.tied = true;
  s.place = a;
  return s;
}

scope categoryScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.own = categorySettingOf(a);
  return s;
}

scope templateScope(std::string_view alias) {
  std::string a = rowAlias(alias);
  scope s = inWorkspace(a);
  s.template_ = a;
  return s;
}

// False only for a category that is archived and not private.
std::string categoryLabelled(std::string_view alias) {
  std::string a = rowAlias(alias);
  return cat("(", a, ".archived_at IS NULL OR ", a, ".private)");
}

// For use inside a sub-select that binds acl_b to document_links. The workspace is pasted
// unchecked and is the caller's expression, not acl_b.workspace_id.
scope placeScopeIn(std::string_view workspace) {
  scope s;
  s.workspace = std::string(workspace);
  s.project = placeProject("acl_b");
  s.tied = true;
  s.place = "acl_b";
  return s;
}

}  // namespace velkin::store
