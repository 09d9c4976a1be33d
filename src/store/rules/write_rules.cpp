/*
 * Builds the SQL condition under which an account may change a row, choosing its form by which
 * fields of the scope are filled. writeModeInto checks its inputs, sends documents and templates
 * to their own rules, and otherwise opens a sub-select on the membership row acl_m;
 * settingWritesInto and the project and own rules then add text that reads acl_m inside it.
 * writableOpenlyInto is a separate, shorter rule that consults no access lists. The Into functions
 * append to one shared string, and the wrappers return the same text by value.
 */
#include "store/rules/write_rules.h"

#include "base/panic/panic.h"
#include "store/rules/document_reach.h"
#include "store/rules/guards.h"
#include "store/rules/places_notes.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

constexpr const char* fastPathText = "core: the fast path of write mode is for the items that take assignees";

// Reads acl_p from the enclosing statement, so it fits only inside a sub-select that binds a
// project under that alias.
constexpr const char* privateCategoryOfProject =
    "EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=acl_p.category_id AND "
    "acl_c.workspace_id=acl_p.workspace_id AND acl_c.private)";

// Needs acl_c bound by the enclosing sub-select. Only an entry of level write counts; a lower
// level on the category gives nothing here.
void categoryWriteEntryInto(std::string& out, std::string_view actor) {
  append(out, "EXISTS(SELECT 1 FROM item_access acl_k WHERE acl_k.category_id=acl_c.id AND acl_k.account_id=", actor,
         " AND acl_k.level='write')");
}

void seerAndInto(std::string& out, std::string_view seer) {
  if (seer.empty()) return;
  out += " AND ";
  seerTestInto(out, seer);
}

// True when neither the row nor its category is private. For goalScope("g") it tests g.private,
// then lets a null g.category_id pass, then looks for a private category with that id in
// g.workspace_id. A row kind without categories is judged by its private column alone.
void openTestInto(std::string& out, const setting& own, std::string_view workspace) {
  if (own.category.empty()) return append(out, "NOT ", own.private_);
  append(out, "(NOT ", own.private_, " AND (", own.category,
         " IS NULL OR NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", own.category,
         " AND acl_c.workspace_id=", workspace, " AND acl_c.private)))");
}

// Phrased as the absence of a closed project, so a project expression that matches no row counts
// as open.
void projectOpenInto(std::string& out, const scope& s) {
  out += "NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ";
  projectMatchInto(out, s.project, s.tied, s.workspace);
  append(out, " AND (acl_p.restricted OR ", privateCategoryOfProject, "))");
}

void writableOpenlyInto(std::string& out, std::string_view actor, const scope& s) {
  requireScope(s);
  checkedActor(actor);
  // Both refusals come before any text is appended, so a panic leaves out as it was. The second
  // one catches scopes with nothing to judge openness by, such as dependencyScope, and categories.
  if (!s.place.empty() || !s.note.empty() || !s.document.empty() || !s.template_.empty()) base::panic(fastPathText);
  if (s.item.from.empty() && s.project.empty() && (s.own.list.empty() || s.own.list == "category_id"))
    base::panic(fastPathText);
  out += "(";
  if (!s.item.from.empty()) {
    append(out, "EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND ");
    openTestInto(out, s.item.own, s.item.workspace);
    out += ")";
  } else if (!s.project.empty() && !s.own.list.empty()) {
    // A task without a project is judged by its own private flag and category. Once it has a
    // project, the project alone decides and t.private is no longer read.
    append(out, "((", s.project, " IS NULL AND ");
    openTestInto(out, s.own, s.workspace);
    append(out, ") OR (", s.project, " IS NOT NULL AND ");
    projectOpenInto(out, s);
    out += "))";
  } else if (!s.project.empty()) {
    projectOpenInto(out, s);
  } else {
    openTestInto(out, s.own, s.workspace);
  }
  out += " AND ";
  liveMembershipOpenInto(out, s.workspace, actor);
  // The two brackets close the membership sub-select and the bracket opened at the start.
  out += "acl_m.role<>'viewer'))";
}

}  // namespace

std::string writableBy(std::string_view actor, const scope& s) { return writeMode(actor, "", false, false, s); }

std::string writableByOffList(std::string_view actor, const scope& s) {
  return writeMode(actor, "", true, false, s);
}

std::string writableBySeenByOffList(std::string_view actor, std::string_view seer, const scope& s) {
  // The seer goes through the actor guard here, as this rule is meant to have one; checkSeer must
  // also let through the empty seer that writableBy hands on.
  checkedActor(seer);
  return writeMode(actor, seer, true, false, s);
}

void requireWriteMode(const scope& s) {
  if (s.own.list == "category_id")
    base::panic(
        "core: a category has a read mode only; who changes a category is decided by its management rules, not by "
        "write mode");
}

void writeModeInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                   const scope& s) {
  requireScope(s);
  checkedActor(actor);
  checkSeer(seer);
  requireWriteMode(s);
  // Documents and templates leave before the membership sub-select is opened, because their rules
  // are complete conditions by themselves.
  if (!s.document.empty()) return documentReachInto(out, actor, true, seer, offList, named, s);
  if (!s.template_.empty()) return templateReachInto(out, actor, true, s);
  // Both forms paste the workspace expression, so it passes the guard first.
  std::string_view w = checkedRowExpression(s.workspace);
  // With nothing but a workspace to go by, any live member who is not a viewer may write. This
  // form binds the plain names m and w, so an actor expression that used either alias would be
  // captured by the sub-select.
  if (bareWorkspace(s))
    return append(out, w,
                  " IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
                  "m.account_id=",
                  actor, " AND m.removed_at IS NULL AND w.archived_at IS NULL AND m.role<>'viewer')");
  checkNoteSeer(seer, s);
  // Leaves one bracket open with acl_m bound; the last append of this function closes it.
  liveMembershipOpenInto(out, w, actor);
  // The owner writes every row but another account's personal note.
  if (s.note.empty()) {
    out += "(acl_m.role='owner'";
  } else {
    // For a note the owner's pass is tied to the author test, and the extra bracket keeps that AND
    // from reaching over the OR that follows.
    out += "((acl_m.role='owner' AND ";
    noteAuthorAdmitsInto(out, s.note, actor);
    out += ")";
  }
  out += " OR ";
  settingWritesInto(out, actor, seer, offList, named, s);
  out += "))";
}

// The first filled field in this order decides: place, note, followed item, project together with
// own setting, own setting, project. The order matters because a task fills both project and own,
// and must not fall through to a rule that reads just one of them.
void settingWritesInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s) {
  checkedActor(actor);
  checkSeer(seer);
  checkNoteSeer(seer, s);
  if (!s.place.empty()) return placeAdmitsInto(out, actor, true, seer, false, named, s);
  if (!s.note.empty()) return noteWritesInto(out, actor, s);
  if (!s.item.from.empty()) {
    append(out, "EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND ");
    // offList is false here because it drops the entries of the row's own list, and these entries
    // belong to the followed row.
    ownWritesInto(out, s.item.workspace, actor, seer, false, named, s.item.own);
    out += ")";
    return;
  }
  if (!s.project.empty() && !s.own.list.empty()) {
    append(out, "((", s.project, " IS NULL AND ");
    ownWritesInto(out, s.workspace, actor, seer, offList, named, s.own);
    append(out, ") OR (", s.project, " IS NOT NULL AND ");
    // Likewise a task taken off its own list still counts the entries of its project.
    projectWritesInto(out, actor, seer, false, named, s);
    out += "))";
    return;
  }
  if (!s.own.list.empty()) return ownWritesInto(out, s.workspace, actor, seer, offList, named, s.own);
  projectWritesInto(out, actor, seer, offList, named, s);
}

// Three ways to pass: a write entry on the project, a write entry on the private category of an
// unrestricted project, or a role above viewer when the project is neither restricted nor in a
// private category. The role is tested only in the last, so a viewer with a write entry passes by
// the first. For a restricted project the first is the only one left.
void projectWritesInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool /*named*/,
                       const scope& s) {
  checkedActor(actor);
  checkSeer(seer);
  auto match = [&] { projectMatchInto(out, s.project, s.tied, s.workspace); };
  out += "(";
  if (offList) {
    // Stands in for the list test so that the OR after it still has a left side.
    out += "false";
  } else {
    out += "EXISTS(SELECT 1 FROM project_access acl_g JOIN projects acl_p ON acl_p.id=acl_g.project_id WHERE ";
    match();
    append(out, " AND acl_g.account_id=", actor, " AND acl_g.level='write')");
  }
  out += " OR EXISTS(SELECT 1 FROM projects acl_p WHERE ";
  match();
  out += " AND NOT acl_p.restricted AND ";
  out +=
      "EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=acl_p.category_id AND "
      "acl_c.workspace_id=acl_p.workspace_id AND acl_c.private AND ";
  categoryWriteEntryInto(out, actor);
  seerAndInto(out, seer);
  out += ")) OR (acl_m.role<>'viewer' AND NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ";
  match();
  append(out, " AND (acl_p.restricted OR ", privateCategoryOfProject, "))))");
}

// A private row can be written only through its own list. Otherwise a role above viewer is enough,
// unless the category is private, when a write entry on that category is required instead. The
// text reads acl_m, so it must stand inside a membership sub-select.
void ownWritesInto(std::string& out, std::string_view workspace, std::string_view actor, std::string_view seer,
                   bool offList, bool /*named*/, const setting& own) {
  checkedActor(actor);
  checkSeer(seer);
  out += "(";
  if (offList)
    out += "false";
  else
    itemListEntryInto(out, own.list, own.id, actor, true);
  append(out, " OR (NOT ", own.private_, " AND ");
  if (own.category.empty()) {
    out += "acl_m.role<>'viewer'";
  } else {
    // The seer test stands inside the acl_c sub-select, where acl_c is bound.
    append(out, "((acl_m.role<>'viewer' AND NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=",
           own.category, " AND acl_c.workspace_id=", workspace,
           " AND acl_c.private)) OR EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", own.category,
           " AND acl_c.workspace_id=", workspace, " AND acl_c.private AND ");
    categoryWriteEntryInto(out, actor);
    seerAndInto(out, seer);
    out += "))";
  }
  out += "))";
}

void templateReachInto(std::string& out, std::string_view actor, bool write, const scope& s) {
  const std::string& t = s.template_;
  const std::string& w = s.workspace;
  auto listEntry = [&] {
    append(out, "EXISTS(SELECT 1 FROM project_template_access acl_g WHERE acl_g.template_id=", t,
           ".id AND acl_g.account_id=", actor, ")");
  };
  // An owner may always write; an admin needs the template to be unrestricted or an entry on its
  // list. Other roles fail even with an entry.
  if (write) {
    liveMembershipOpenInto(out, w, actor);
    append(out, "(acl_m.role='owner' OR (acl_m.role='admin' AND (NOT ", t, ".restricted OR ");
    listEntry();
    out += "))))";
    return;
  }
  // memberOf's guards, before any text.
  checkedRowExpression(w);
  checkedActor(actor);
  out += "(";
  memberOfInto(out, w, actor);
  // Among members, a viewer reads a template only through a list entry, and anyone but the owner
  // needs one once it is restricted.
  append(out, " AND ((NOT ", t, ".restricted AND NOT ");
  viewerTestInto(out, w, actor);
  out += ") OR ";
  listEntry();
  out += " OR ";
  ownerTestInto(out, w, actor);
  out += "))";
}

std::string writeMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  return appended(writeModeInto, actor, seer, offList, named, s);
}

std::string settingWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  return appended(settingWritesInto, actor, seer, offList, named, s);
}

std::string projectWrites(std::string_view actor, std::string_view seer, bool offList, bool named,
                          const scope& s) {
  return appended(projectWritesInto, actor, seer, offList, named, s);
}

std::string ownWrites(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const setting& own) {
  return appended(ownWritesInto, workspace, actor, seer, offList, named, own);
}

std::string writableOpenly(std::string_view actor, const scope& s) { return appended(writableOpenlyInto, actor, s); }

std::string templateReach(std::string_view actor, bool write, const scope& s) {
  return appended(templateReachInto, actor, write, s);
}

}  // namespace velkin::store
