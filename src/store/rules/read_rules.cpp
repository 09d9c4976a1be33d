/*
 * Builds SQL conditions, as text, that hold when an actor may read the row a scope describes.
 * readModeInto picks the path: documents and templates go to builders of their own, a bare
 * workspace needs membership alone, and the rest need membership plus settingAdmitsInto, which
 * chooses between place, note, followed item, own list and project. The Into forms append to one
 * string, so nested rules build up in place, and the forms that return a string wrap them. Actor
 * and seer are pasted in as SQL expressions, so they are checked before they are appended. An
 * empty seer means that no seer applies.
 */
#include "store/rules/read_rules.h"

#include "base/panic/panic.h"
#include "store/rules/document_reach.h"
#include "store/rules/guards.h"
#include "store/rules/places_notes.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

// With an empty workspace, nothing would follow the workspace comparisons in the SQL, so building
// stops here.
void requireScope(const scope& s) {
  if (s.workspace.empty()) base::panic("core: the zero scope is not a scope");
}

// Does not look at document or template_, so callers must branch on those first. A scope from
// templateScope sets only workspace and template_ and would otherwise count as bare, leaving
// membership as the whole rule.
bool bareWorkspace(const scope& s) {
  return s.project.empty() && s.own.list.empty() && s.place.empty() && s.item.from.empty() && s.note.empty();
}

void checkSeer(std::string_view seer) {
  if (!seer.empty()) checkedActor(seer);
}

// A scope that has a place passes even with a note and a seer, because settingAdmitsInto takes the
// place branch first and that branch is given the seer.
void checkNoteSeer(std::string_view seer, const scope& s) {
  if (s.place.empty() && !s.note.empty() && !seer.empty()) base::panic("core: a note has no term as a caller sees it");
}

std::string visibleTo(std::string_view actor, const scope& s) { return readMode(actor, "", false, false, s); }

// Named turns the viewer clause into false, so being a viewer no longer holds the actor back;
// restriction and private categories still do.
std::string visibleToNamed(std::string_view actor, const scope& s) { return readMode(actor, "", false, true, s); }

// Off list leaves out the actor's own list entry, so the condition tells whether they could read
// the row without it.
std::string visibleToOffList(std::string_view actor, const scope& s) {
  return readMode(actor, "", true, false, s);
}

// The seer is checked here even when empty, since readModeInto would take an empty one to mean no
// seer.
std::string visibleToSeenBy(std::string_view actor, std::string_view seer, const scope& s) {
  checkedActor(seer);
  return readMode(actor, seer, false, false, s);
}

std::string visibleToSeenByOffList(std::string_view actor, std::string_view seer, const scope& s) {
  checkedActor(seer);
  return readMode(actor, seer, true, false, s);
}

void readModeInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                  const scope& s) {
  requireScope(s);
  checkedActor(actor);
  checkSeer(seer);
  // Must come before the other branches: documentScope also fills own.list, so a document would
  // otherwise be judged as a plain listed item.
  if (!s.document.empty()) return documentReachInto(out, actor, false, seer, offList, named, s);
  if (!s.template_.empty()) return templateReachInto(out, actor, false, s);
  if (bareWorkspace(s)) return memberOfInto(out, s.workspace, actor);
  // The setting refuses a note's seer before the workspace passes its guard.
  checkNoteSeer(seer, s);
  checkedRowExpression(s.workspace);
  out += "(";
  memberOfInto(out, s.workspace, actor);
  out += " AND ";
  settingAdmitsInto(out, actor, seer, offList, named, s);
  out += ")";
}

// Says nothing about membership; readModeInto and visibleInArchiveInto join that test in front.
// The order of branches matters, because place and note scopes also carry a project and must not
// fall through to the project rule.
void settingAdmitsInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s) {
  checkedActor(actor);
  checkSeer(seer);
  checkNoteSeer(seer, s);
  // offList goes no further than the row's own list, or the project's list when the row has none.
  // Places, followed items and a project above a listed row get false, so entries there still
  // count.
  if (!s.place.empty()) return placeAdmitsInto(out, actor, false, seer, false, named, s);
  if (!s.note.empty()) return noteAdmitsInto(out, actor, s);
  // The row takes its access from a parent, such as a step from its routine. The condition fails
  // when a matching parent refuses the actor, and it holds when no parent matches. The parent's
  // own workspace and setting are used, not the row's.
  if (!s.item.from.empty()) {
    append(out, "NOT EXISTS(SELECT 1 FROM ", s.item.from, " WHERE ", s.item.where, " AND NOT ");
    ownAdmitsInto(out, s.item.workspace, actor, seer, false, named, s.item.own);
    out += ")";
    return;
  }
  // A row in a project is judged by the project, any other by its own setting. For a task with a
  // NULL project_id the project match finds no row, so the first half is true and the own rule
  // decides; with project_id set, IS NOT NULL is true and the own rule has no effect.
  if (!s.project.empty() && !s.own.list.empty()) {
    out += "(";
    projectAdmitsInto(out, actor, seer, false, named, s);
    append(out, " AND (", s.project, " IS NOT NULL OR ");
    ownAdmitsInto(out, s.workspace, actor, seer, offList, named, s.own);
    out += "))";
    return;
  }
  if (!s.own.list.empty()) return ownAdmitsInto(out, s.workspace, actor, seer, offList, named, s.own);
  projectAdmitsInto(out, actor, seer, offList, named, s);
}

// Written as a refusal: it looks for a project row that has a reason to hold the actor back and no
// exemption. For a restricted project, a member without a project_access entry who is not an owner
// finds the row, so the result is false; with an entry the row drops out and the result is true.
void projectAdmitsInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s) {
  checkedActor(actor);
  checkSeer(seer);
  out += "NOT EXISTS(SELECT 1 FROM projects acl_p WHERE ";
  projectMatchInto(out, s.project, s.tied, s.workspace);
  out += " AND (acl_p.restricted OR ";
  privateCategoryTestInto(out, "acl_p.category_id", "acl_p.workspace_id", actor, seer);
  out += " OR ";
  viewerClauseInto(out, "acl_p.workspace_id", actor, seer, named, "acl_p.category_id");
  out += ")";
  // A list entry of any level lifts all three reasons. Off list this exemption goes, while the
  // owner's below stays.
  if (!offList)
    append(out,
           " AND NOT EXISTS(SELECT 1 FROM project_access acl_g WHERE acl_g.project_id=acl_p.id AND "
           "acl_g.account_id=",
           actor, ")");
  out += " AND NOT ";
  ownerTestInto(out, "acl_p.workspace_id", actor);
  out += ")";
}

// Yields (open AND NOT in a closed private category) OR on the item's list OR owner. List entries
// and ownership stand outside the first group, so they also open a private item.
void ownAdmitsInto(std::string& out, std::string_view workspace, std::string_view actor, std::string_view seer,
                   bool offList, bool named, const setting& own) {
  checkedActor(actor);
  checkSeer(seer);
  // The second bracket groups the open test with the category test and is closed in the category
  // branch below; both must depend on the same condition.
  out += own.category.empty() ? "(" : "((";
  append(out, "(NOT ", own.private_, " AND NOT ");
  viewerClauseInto(out, workspace, actor, seer, named, own.category);
  out += ")";
  if (!own.category.empty()) {
    out += " AND NOT ";
    privateCategoryTestInto(out, own.category, workspace, actor, seer);
    out += ")";
  }
  if (!offList) {
    out += " OR ";
    itemListEntryInto(out, own.list, own.id, actor, false);
  }
  out += " OR ";
  ownerTestInto(out, workspace, actor);
  out += ")";
}

std::string readMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  return appended(readModeInto, actor, seer, offList, named, s);
}

std::string settingAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  return appended(settingAdmitsInto, actor, seer, offList, named, s);
}

std::string projectAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s) {
  return appended(projectAdmitsInto, actor, seer, offList, named, s);
}

std::string ownAdmits(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const setting& own) {
  return appended(ownAdmitsInto, workspace, actor, seer, offList, named, own);
}

namespace {

// The archived counterpart of readModeInto: membership must be in an archived workspace, and no
// seer, off-list or named form exists.
void visibleInArchiveInto(std::string& out, std::string_view actor, const scope& s) {
  requireScope(s);
  checkedActor(actor);
  if (!s.template_.empty()) base::panic("core: no template is read in an archived workspace");
  std::string_view w = checkedRowExpression(s.workspace);
  auto archive = [&] {
    append(out, w,
           " IN (SELECT acl_m.workspace_id FROM memberships acl_m JOIN workspaces acl_w ON "
           "acl_w.id=acl_m.workspace_id WHERE acl_m.account_id=",
           actor, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NOT NULL)");
  };
  // Apart from documents, the same setting rules apply as in a live workspace; only the membership
  // test differs.
  if (s.document.empty()) {
    if (bareWorkspace(s)) return archive();
    out += "(";
    archive();
    out += " AND ";
    settingAdmitsInto(out, actor, "", false, false, s);
    out += ")";
    return;
  }
  // A document opens in one of three ways: it is not private and is reached by a place or by the
  // unplaced rule, the actor is on its list, or it is private and the actor is an owner.
  out += "(";
  archive();
  append(out, " AND ((NOT ", s.own.private_,
         " AND (EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
         " AND acl_b.workspace_id IS NOT DISTINCT FROM ", w, " AND ");
  // Recurses one level only, since a place scope has no document. The scope's alias acl_b refers
  // to the link row of the enclosing sub-select. The unplaced rule after it asks for no link in
  // any workspace, so a link elsewhere also rules it out.
  visibleInArchiveInto(out, actor, placeScopeIn(w));
  append(out, ") OR (NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document, ") AND ");
  // A member of the archived workspace who owns it or created the document.
  append(out,
         "EXISTS(SELECT 1 FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id WHERE "
         "acl_m.workspace_id=",
         w, " AND acl_m.account_id=", actor,
         " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NOT NULL AND (acl_m.role='owner' OR ", s.creator,
         "=", actor, "))");
  out += "))) OR ";
  itemListEntryInto(out, s.own.list, s.own.id, actor, false);
  append(out, " OR (", s.own.private_, " AND ");
  ownerTestInto(out, w, actor);
  out += ")))";
}

}  // namespace

std::string visibleInArchive(std::string_view actor, const scope& s) { return appended(visibleInArchiveInto, actor, s); }

// Holds for a membership that is not removed in a workspace that is not archived, so for one
// workspace it excludes the archive test above.
void memberOfInto(std::string& out, std::string_view workspace, std::string_view actor) {
  std::string_view w = checkedRowExpression(workspace);
  checkedActor(actor);
  append(out, w,
         " IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
         "m.account_id=",
         actor, " AND m.removed_at IS NULL AND w.archived_at IS NULL)");
}

std::string memberOf(std::string_view workspace, std::string_view actor) {
  return appended(memberOfInto, workspace, actor);
}

// Does not join workspaces, so a membership that is not removed is enough whether or not the
// workspace is archived.
std::string visibleIncludingArchived(std::string_view workspace, std::string_view actor) {
  std::string_view w = checkedRowExpression(workspace);
  checkedActor(actor);
  return cat(w, " IN (SELECT m.workspace_id FROM memberships m WHERE m.account_id=", actor,
             " AND m.removed_at IS NULL)");
}

// ARRAY over a sub-select gives an empty array, not NULL, when the actor has no live shared
// workspace.
std::string sharedWorkspacesOf(std::string_view actor) {
  checkedActor(actor);
  return cat(
      "ARRAY(SELECT acl_m.workspace_id FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id "
      "WHERE acl_m.account_id=",
      actor, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NULL AND acl_w.kind='shared')");
}

std::string viewerCount(std::string_view workspace) {
  std::string_view w = checkedRowExpression(workspace);
  return cat("(SELECT count(*) FROM memberships acl_r WHERE acl_r.workspace_id=", w,
             " AND acl_r.removed_at IS NULL AND acl_r.role='viewer')");
}

}  // namespace velkin::store
