/*
 * Builds the SQL condition under which an account may change a row. writeMode checks its inputs,
 * hands documents and templates to their own rules and otherwise tests the caller's membership
 * row, acl_m, inside which settingWrites picks the rule of the place, note, item, project or own
 * setting that the scope names. The fragments are plain text that refers to aliases bound around
 * them (acl_m, acl_p, acl_c), so a piece is valid only where its alias is in reach. writableOpenly
 * is a shorter rule that reads no access lists.
 */
#include "store/write_rules.h"

#include "base/panic/panic.h"
#include "store/document_reach.h"
#include "store/guards.h"
#include "store/places_notes.h"
#include "store/read_rules.h"
#include "store/rule_pieces.h"
#include "store/sql_text.h"

namespace velkin::store {

namespace {

constexpr const char* fastPathText = "core: the fast path of write mode is for the items that take assignees";

std::string privateCategoryOfProject() {
  return "EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=acl_p.category_id AND "
         "acl_c.workspace_id=acl_p.workspace_id AND acl_c.private)";
}

// Reads acl_c.id, so it fits only inside a sub-select that binds acl_c, as in projectWrites and
// ownWrites.
std::string categoryWriteEntry(std::string_view actor) {
  return cat("EXISTS(SELECT 1 FROM item_access acl_k WHERE acl_k.category_id=acl_c.id AND acl_k.account_id=", actor,
             " AND acl_k.level='write')");
}

std::string seerAnd(std::string_view seer) { return seer.empty() ? std::string() : cat(" AND ", seerTest(seer)); }

// A row is open when it is not private itself and its category, if it has one, is not a private
// one of the same workspace. Without a category column only the first half remains.
std::string openTest(const setting& own, std::string_view workspace) {
  if (own.category.empty()) return cat("NOT ", own.private_);
  return cat("(NOT ", own.private_, " AND (", own.category,
             " IS NULL OR NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", own.category,
             " AND acl_c.workspace_id=", workspace, " AND acl_c.private)))");
}

}  // namespace

std::string writableBy(std::string_view actor, const scope& s) { return writeMode(actor, "", false, false, s); }

std::string writableByOffList(std::string_view actor, const scope& s) {
  return writeMode(actor, "", true, false, s);
}

std::string writableBySeenByOffList(std::string_view actor, std::string_view seer, const scope& s) {
  // writeMode takes an empty seer to mean none, as writableBy passes it, so the seer is put
  // through the actor's check here; the result is not needed.
  actorExpression(seer);
  return writeMode(actor, seer, true, false, s);
}

std::string writeMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  requireScope(s);
  actorExpression(actor);
  checkSeer(seer);
  if (s.own.list == "category_id")
    base::panic(
        "core: a category has a read mode only; who changes a category is decided by its management rules, not by "
        "write mode");
  if (!s.document.empty()) return documentReach(actor, true, seer, offList, named, s);
  if (!s.template_.empty()) return templateReach(actor, true, s);
  // Both forms paste the workspace expression, so it passes the guard first.
  std::string w = rowExpression(s.workspace);
  // This form stands alone: a role other than viewer in an unarchived workspace is enough, and no
  // list or category is read.
  if (bareWorkspace(s))
    return cat(w,
               " IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
               "m.account_id=",
               actor, " AND m.removed_at IS NULL AND w.archived_at IS NULL AND m.role<>'viewer')");
  // The owner writes every row but another account's personal note.
  std::string owner = s.note.empty() ? std::string("acl_m.role='owner'")
                                     : cat("(acl_m.role='owner' AND ", noteAuthorAdmits(s.note, actor), ")");
  // liveMembershipOpen leaves its sub-select open and the last parenthesis closes it, so both arms
  // test the same acl_m row.
  return cat(liveMembershipOpen(w, actor), "(", owner, " OR ", settingWrites(actor, seer, offList, named, s), "))");
}

std::string settingWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  actorExpression(actor);
  checkSeer(seer);
  if (!s.place.empty()) return placeAdmits(actor, true, seer, false, named, s);
  if (!s.note.empty()) {
    if (!seer.empty()) base::panic("core: a note has no term as a caller sees it");
    return noteWrites(actor, s);
  }
  // offList goes on as false here and in the next branch's project arm: it drops the row's own
  // list, while the list of the item or project the row belongs to still counts.
  if (!s.item.from.empty())
    return cat("EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND ",
               ownWrites(s.item.workspace, actor, seer, false, named, s.item.own), ")");
  // A row that can have both follows one of them: inside a project its own list and private flag
  // are not read.
  if (!s.project.empty() && !s.own.list.empty())
    return cat("((", s.project, " IS NULL AND ", ownWrites(s.workspace, actor, seer, offList, named, s.own), ") OR (",
               s.project, " IS NOT NULL AND ", projectWrites(actor, seer, false, named, s), "))");
  if (!s.own.list.empty()) return ownWrites(s.workspace, actor, seer, offList, named, s.own);
  return projectWrites(actor, seer, offList, named, s);
}

std::string projectWrites(std::string_view actor, std::string_view seer, bool offList, bool /*named*/,
                          const scope& s) {
  actorExpression(actor);
  checkSeer(seer);
  std::string match = projectMatch(s.project, s.tied, s.workspace);
  // A write entry on the project's list counts even for a viewer and for a restricted project;
  // with offList this arm is the constant false.
  std::string listWrite =
      offList ? std::string("false")
              : cat("EXISTS(SELECT 1 FROM project_access acl_g JOIN projects acl_p ON acl_p.id=acl_g.project_id WHERE ",
                    match, " AND acl_g.account_id=", actor, " AND acl_g.level='write')");
  std::string categoryWrite = cat(
      "EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=acl_p.category_id AND "
      "acl_c.workspace_id=acl_p.workspace_id AND acl_c.private AND ",
      categoryWriteEntry(actor), seerAnd(seer), ")");
  // Three ways in: the list entry; a write entry on the private category, if the project is not
  // restricted; or a role other than viewer, if the project is neither restricted nor in a private
  // category. The last also holds when no project matches, as NOT EXISTS is true over no rows.
  return cat("(", listWrite, " OR EXISTS(SELECT 1 FROM projects acl_p WHERE ", match, " AND NOT acl_p.restricted AND ",
             categoryWrite, ") OR (acl_m.role<>'viewer' AND NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ", match,
             " AND (acl_p.restricted OR ", privateCategoryOfProject(), "))))");
}

std::string ownWrites(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool /*named*/, const setting& own) {
  actorExpression(actor);
  checkSeer(seer);
  std::string itemWrite = offList ? std::string("false") : itemListEntry(own.list, own.id, actor, true);
  std::string open;
  if (own.category.empty()) {
    open = "acl_m.role<>'viewer'";
  } else {
    // The seer test stands inside the acl_c sub-select, where acl_c is bound.
    open = cat("((acl_m.role<>'viewer' AND NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=",
               own.category, " AND acl_c.workspace_id=", workspace,
               " AND acl_c.private)) OR EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", own.category,
               " AND acl_c.workspace_id=", workspace, " AND acl_c.private AND ", categoryWriteEntry(actor),
               seerAnd(seer), "))");
  }
  // An entry on the row's own list admits even where the row is private; role and category count
  // only when it is not.
  return cat("(", itemWrite, " OR (NOT ", own.private_, " AND ", open, "))");
}

std::string writableOpenly(std::string_view actor, const scope& s) {
  requireScope(s);
  actorExpression(actor);
  if (!s.place.empty() || !s.note.empty() || !s.document.empty() || !s.template_.empty()) base::panic(fastPathText);
  std::string condition;
  if (!s.item.from.empty()) {
    condition = cat("EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND ",
                    openTest(s.item.own, s.item.workspace), ")");
  } else {
    std::string projectOpen;
    if (!s.project.empty())
      projectOpen = cat("NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ", projectMatch(s.project, s.tied, s.workspace),
                        " AND (acl_p.restricted OR ", privateCategoryOfProject(), "))");
    if (!s.project.empty() && !s.own.list.empty())
      condition = cat("((", s.project, " IS NULL AND ", openTest(s.own, s.workspace), ") OR (", s.project,
                      " IS NOT NULL AND ", projectOpen, "))");
    else if (!s.project.empty())
      condition = projectOpen;
    else if (s.own.list.empty() || s.own.list == "category_id")
      base::panic(fastPathText);
    else
      condition = openTest(s.own, s.workspace);
  }
  // The condition needs no acl_m, so it stands before the membership sub-select; the first closing
  // parenthesis ends that sub-select, the second the whole.
  return cat("(", condition, " AND ", liveMembershipOpen(s.workspace, actor), "acl_m.role<>'viewer'))");
}

std::string templateReach(std::string_view actor, bool write, const scope& s) {
  const std::string& t = s.template_;
  const std::string& w = s.workspace;
  // No level is asked for, so any entry on the template's list counts, both for reading and for an
  // admin's writing.
  std::string listEntry = cat("EXISTS(SELECT 1 FROM project_template_access acl_g WHERE acl_g.template_id=", t,
                              ".id AND acl_g.account_id=", actor, ")");
  if (write)
    return cat(liveMembershipOpen(w, actor), "(acl_m.role='owner' OR (acl_m.role='admin' AND (NOT ", t,
               ".restricted OR ", listEntry, "))))");
  return cat("(", memberOf(w, actor), " AND ((NOT ", t, ".restricted AND NOT ", viewerTest(w, actor), ") OR ",
             listEntry, " OR ", ownerTest(w, actor), "))");
}

}  // namespace velkin::store
