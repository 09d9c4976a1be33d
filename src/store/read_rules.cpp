/*
 * Builds the SQL conditions for what an actor may read. The visibleTo family differs only in the
 * flags it hands to readMode, which sends documents and templates to their own rules and otherwise
 * joins workspace membership with settingAdmits. That in turn picks the place, note, item, project
 * or own-setting rule by which fields of the scope are filled. Archived workspaces fail memberOf
 * and are read through visibleInArchive instead.
 */
#include "store/read_rules.h"

#include "base/panic/panic.h"
#include "store/document_reach.h"
#include "store/guards.h"
#include "store/places_notes.h"
#include "store/rule_pieces.h"
#include "store/sql_text.h"
#include "store/write_rules.h"

namespace velkin::store {

void requireScope(const scope& s) {
  // Without a workspace there is nothing to test membership against, so building stops here and no
  // condition is returned.
  if (s.workspace.empty()) base::panic("core: the zero scope is not a scope");
}

// Leaves document and template_ out of the test, so callers have to deal with those before asking.
bool bareWorkspace(const scope& s) {
  return s.project.empty() && s.own.list.empty() && s.place.empty() && s.item.from.empty() && s.note.empty();
}

void checkSeer(std::string_view seer) {
  // An empty seer means that there is none.
  if (!seer.empty()) actorExpression(seer);
}

std::string visibleTo(std::string_view actor, const scope& s) { return readMode(actor, "", false, false, s); }

std::string visibleToNamed(std::string_view actor, const scope& s) { return readMode(actor, "", false, true, s); }

std::string visibleToOffList(std::string_view actor, const scope& s) {
  return readMode(actor, "", true, false, s);
}

std::string visibleToSeenBy(std::string_view actor, std::string_view seer, const scope& s) {
  // checkSeer would let an empty seer through as "none", so it is checked outright here.
  actorExpression(seer);
  return readMode(actor, seer, false, false, s);
}

std::string visibleToSeenByOffList(std::string_view actor, std::string_view seer, const scope& s) {
  actorExpression(seer);
  return readMode(actor, seer, true, false, s);
}

std::string readMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  requireScope(s);
  actorExpression(actor);
  checkSeer(seer);
  // Comes before the bareWorkspace test, which would take a scope with just a document for a plain
  // workspace.
  if (!s.document.empty()) return documentReach(actor, false, seer, offList, named, s);
  if (!s.template_.empty()) return templateReach(actor, false, s);
  if (bareWorkspace(s)) return memberOf(s.workspace, actor);
  // Settings refine membership and never replace it: being on a list does not help an actor who is
  // not a member.
  return cat("(", memberOf(s.workspace, actor), " AND ", settingAdmits(actor, seer, offList, named, s), ")");
}

// The order of the tests decides when several fields are filled. offList reaches only the actor's
// entry on the own list, or on the project's when the project stands alone; places, items and the
// project of a combined scope get false.
std::string settingAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  actorExpression(actor);
  checkSeer(seer);
  if (!s.place.empty()) return placeAdmits(actor, false, seer, false, named, s);
  if (!s.note.empty()) {
    if (!seer.empty()) base::panic("core: a note has no term as a caller sees it");
    return noteAdmits(actor, s);
  }
  // Phrased as "no item refuses", so a scope whose item isn't found is admitted.
  if (!s.item.from.empty())
    return cat("NOT EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND NOT ",
               ownAdmits(s.item.workspace, actor, seer, false, named, s.item.own), ")");
  // A row in a project follows the project alone; its own setting counts only when the project
  // column is NULL.
  if (!s.project.empty() && !s.own.list.empty())
    return cat("(", projectAdmits(actor, seer, false, named, s), " AND (", s.project, " IS NOT NULL OR ",
               ownAdmits(s.workspace, actor, seer, offList, named, s.own), "))");
  if (!s.own.list.empty()) return ownAdmits(s.workspace, actor, seer, offList, named, s.own);
  return projectAdmits(actor, seer, offList, named, s);
}

std::string projectAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  actorExpression(actor);
  checkSeer(seer);
  std::string listClause;
  // A matching access row takes the project out of the refusing ones. For a restricted project, a
  // listed actor passes; with offList the clause is missing and the same actor is refused unless
  // an owner.
  if (!offList)
    listClause = cat(" AND NOT EXISTS(SELECT 1 FROM project_access acl_g WHERE acl_g.project_id=acl_p.id AND "
                     "acl_g.account_id=",
                     actor, ")");
  // Looks for a project that refuses the actor: restricted, in a private category or closed to
  // viewers, with no list entry and no ownership to lift it. No matching project means admitted.
  return cat("NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ", projectMatch(s.project, s.tied, s.workspace),
             " AND (acl_p.restricted OR ",
             privateCategoryTest("acl_p.category_id", "acl_p.workspace_id", actor, seer), " OR ",
             viewerClause("acl_p.workspace_id", actor, seer, named, "acl_p.category_id"), ")", listClause,
             " AND NOT ", ownerTest("acl_p.workspace_id", actor), ")");
}

std::string ownAdmits(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const setting& own) {
  actorExpression(actor);
  checkSeer(seer);
  // The open way in needs all its parts to hold. The list entry and ownership are joined with OR
  // further down, so either one admits to a private item.
  std::string open =
      cat("(NOT ", own.private_, " AND NOT ", viewerClause(workspace, actor, seer, named, own.category), ")");
  // Without a category expression there is nothing to test, and the clause is left out.
  if (!own.category.empty())
    open = cat("(", open, " AND NOT ", privateCategoryTest(own.category, workspace, actor, seer), ")");
  std::string list;
  if (!offList) list = cat(" OR ", itemListEntry(own.list, own.id, actor, false));
  return cat("(", open, list, " OR ", ownerTest(workspace, actor), ")");
}

std::string visibleInArchive(std::string_view actor, const scope& s) {
  requireScope(s);
  actorExpression(actor);
  if (!s.template_.empty()) base::panic("core: no template is read in an archived workspace");
  // Mirrors memberOf with archived_at turned round, so a workspace can satisfy at most one of the
  // two.
  std::string archive = cat(rowExpression(s.workspace),
                            " IN (SELECT acl_m.workspace_id FROM memberships acl_m JOIN workspaces acl_w ON "
                            "acl_w.id=acl_m.workspace_id WHERE acl_m.account_id=",
                            actor, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NOT NULL)");
  if (s.document.empty()) {
    if (bareWorkspace(s)) return archive;
    return cat("(", archive, " AND ", settingAdmits(actor, "", false, false, s), ")");
  }
  const std::string& w = s.workspace;
  // Needed for documents without links, where no place can vouch for the reader: the workspace's
  // owner or the document's creator may read, if still a member.
  std::string ownerOrCreator = cat(
      "EXISTS(SELECT 1 FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id WHERE "
      "acl_m.workspace_id=",
      w, " AND acl_m.account_id=", actor,
      " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NOT NULL AND (acl_m.role='owner' OR ", s.creator, "=",
      actor, "))");
  // Three ways in, besides membership. A document that is not private is read through a link whose
  // place is readable, or by owner or creator when it has no links. A list entry admits in either
  // case. A private one is also open to the owner. The inner call to visibleInArchive gets a place
  // scope, which is what ends the recursion.
  return cat("(", archive, " AND ((NOT ", s.own.private_,
             " AND (EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
             " AND acl_b.workspace_id IS NOT DISTINCT FROM ", w, " AND ", visibleInArchive(actor, placeScopeIn(w)),
             ") OR (NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document, ") AND ",
             ownerOrCreator, "))) OR ", itemListEntry(s.own.list, s.own.id, actor, false), " OR (", s.own.private_,
             " AND ", ownerTest(w, actor), ")))");
}

std::string memberOf(std::string_view workspace, std::string_view actor) {
  std::string w = rowExpression(workspace);
  actorExpression(actor);
  // An archived workspace has no members by this test, not even its owner.
  return cat(w,
             " IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
             "m.account_id=",
             actor, " AND m.removed_at IS NULL AND w.archived_at IS NULL)");
}

std::string visibleIncludingArchived(std::string_view workspace, std::string_view actor) {
  std::string w = rowExpression(workspace);
  actorExpression(actor);
  // Does not join workspaces, so archived_at plays no part; a removed membership still fails.
  return cat(w, " IN (SELECT m.workspace_id FROM memberships m WHERE m.account_id=", actor,
             " AND m.removed_at IS NULL)");
}

std::string sharedWorkspacesOf(std::string_view actor) {
  actorExpression(actor);
  // ARRAY over no rows is an empty array and not NULL. Personal workspaces are left out.
  return cat(
      "ARRAY(SELECT acl_m.workspace_id FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id "
      "WHERE acl_m.account_id=",
      actor, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NULL AND acl_w.kind='shared')");
}

std::string viewerCount(std::string_view workspace) {
  std::string w = rowExpression(workspace);
  // Ended memberships don't count, and a workspace without viewers gives 0.
  return cat("(SELECT count(*) FROM memberships acl_r WHERE acl_r.workspace_id=", w,
             " AND acl_r.removed_at IS NULL AND acl_r.role='viewer')");
}

}  // namespace velkin::store
