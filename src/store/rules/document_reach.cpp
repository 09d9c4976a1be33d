/*
 * Renders the SQL conditions that decide who reads or writes a document, as text for a larger
 * statement. A document that is not private follows the places it is linked to, or its creator and
 * the owner when it has none. A private one rests on its own list and the owner. The access and
 * creator answers are composed from the same read and write rules, with guards run before text is
 * built.
 */
#include "store/rules/document_reach.h"

#include "base/panic/panic.h"
#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// The last two brackets close the role test and the sub-select that liveMembershipOpenInto leaves
// open. A viewer who created the document reads it as holder but does not write it.
void holderInto(std::string& out, std::string_view actor, bool write, const scope& s) {
  liveMembershipOpenInto(out, s.workspace, actor);
  out += "(acl_m.role='owner' OR ";
  if (write)
    append(out, "(", s.creator, "=", actor, " AND acl_m.role<>'viewer')");
  else
    append(out, s.creator, "=", actor);
  out += "))";
}

// Leaves EXISTS( open so that callers can add tests on acl_b, and each must close it. IS NOT
// DISTINCT FROM matches two null workspaces, where = would not.
void placesInWorkspaceInto(std::string& out, const scope& s) {
  append(out, "EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
         " AND acl_b.workspace_id IS NOT DISTINCT FROM ", s.workspace);
}

}  // namespace

void requireDocumentScope(const scope& s) {
  requireScope(s);
  if (s.document.empty()) base::panic("core: the labels of a document are rendered on a document's scope");
}

void documentReachInto(std::string& out, std::string_view actor, bool write, std::string_view seer, bool offList,
                       bool named, const scope& s) {
  const std::string& w = s.workspace;
  scope places = placeScopeIn(w);
  // The guards of the rule of the places, before any text.
  requireScope(places);
  checkedActor(actor);
  checkSeer(seer);
  checkedRowExpression(w);
  std::string seerReads;
  if (!seer.empty()) readModeInto(seerReads, seer, "", false, false, places);
  out += "(";
  memberOfInto(out, w, actor);
  append(out, " AND ((NOT ", s.own.private_, " AND (");
  placesInWorkspaceInto(out, s);
  if (!seer.empty()) append(out, " AND ", seerReads);
  out += " AND ";
  if (write)
    writeModeInto(out, actor, seer, false, named, places);
  else
    readModeInto(out, actor, seer, false, named, places);
  // Without a seer a link to any workspace counts as a place; with one, only links in this
  // workspace that the seer reads. A document whose places the seer cannot read thus falls to its
  // holder.
  append(out, ") OR (NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document);
  if (!seer.empty()) append(out, " AND acl_b.workspace_id IS NOT DISTINCT FROM ", w, " AND ", seerReads);
  out += ") AND ";
  holderInto(out, actor, write, s);
  out += ")))";
  // offList drops only the entry on the document's own list; the rules of the places above are
  // rendered with it false.
  if (!offList) {
    out += " OR ";
    itemListEntryInto(out, s.own.list, s.own.id, actor, write);
  }
  append(out, " OR (", s.own.private_, " AND ");
  ownerTestInto(out, w, actor);
  out += ")))";
}

std::string documentReach(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                          const scope& s) {
  return appended(documentReachInto, actor, write, seer, offList, named, s);
}

std::string documentHolder(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  checkedActor(actor);
  std::string out;
  holderInto(out, actor, false, s);
  return out;
}

std::string documentAccess(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  // The read rule's guards, then the write rule's, before any text.
  checkedActor(actor);
  checkedRowExpression(s.workspace);
  requireWriteMode(s);
  // Write is tested first, as CASE stops at the first match and a writer who also reads would
  // otherwise come out as 'read'.
  std::string out = "CASE WHEN ";
  writeModeInto(out, actor, "", false, false, s);
  out += " THEN 'write' WHEN ";
  readModeInto(out, actor, "", false, false, s);
  out += " THEN 'read' ELSE 'none' END";
  return out;
}

// True where the actor reads the document and the creator's account is not deleted, yet nothing
// the actor can see lets the creator read it: no list entry, ownership, shared place, or
// membership when the actor sees no place.
std::string documentCreatorReads(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  checkedActor(actor);
  const std::string& w = s.workspace;
  const std::string& c = s.creator;
  scope places = placeScopeIn(w);
  std::string actorReads = readMode(actor, "", false, false, places);
  // The creator's guard, before any text.
  checkedActor(c);
  std::string out = "(";
  readModeInto(out, actor, "", false, false, s);
  append(out, " AND EXISTS(SELECT 1 FROM accounts acl_a WHERE acl_a.id=", c, " AND acl_a.deleted_at IS NULL) AND NOT (");
  memberOfInto(out, w, c);
  out += " AND (";
  itemListEntryInto(out, s.own.list, s.own.id, c, false);
  out += " OR ";
  ownerTestInto(out, w, c);
  append(out, ")) AND (", s.own.private_, " OR (NOT ");
  placesInWorkspaceInto(out, s);
  append(out, " AND ", actorReads, " AND ");
  readModeInto(out, c, "", false, false, places);
  out += ") AND NOT (NOT ";
  placesInWorkspaceInto(out, s);
  append(out, " AND ", actorReads, ") AND ");
  memberOfInto(out, w, c);
  out += "))))";
  return out;
}

}  // namespace velkin::store
