/*
 * Composes SQL conditions, as text, that decide whether an actor reaches a document through its
 * links, its list or a workspace role. No statement is run here; the strings are pasted into
 * larger ones, and some helpers leave a bracket open for their caller to close.
 */
#include "store/document_reach.h"

#include "base/panic/panic.h"
#include "store/guards.h"
#include "store/read_rules.h"
#include "store/rule_pieces.h"
#include "store/sql_text.h"
#include "store/write_rules.h"

namespace velkin::store {

namespace {

// The last bracket closes the one liveMembershipOpen leaves open. For writing, a creator whose
// role is viewer fails; for reading, the same creator passes.
std::string holder(std::string_view actor, bool write, const scope& s) {
  std::string creatorTest = write ? cat("(", s.creator, "=", actor, " AND acl_m.role<>'viewer')")
                                  : cat(s.creator, "=", actor);
  return cat(liveMembershipOpen(s.workspace, actor), "(acl_m.role='owner' OR ", creatorTest, "))");
}

// Ends inside an open EXISTS, so the caller adds its conditions and the closing bracket. IS NOT
// DISTINCT FROM lets two NULL workspaces match, which = would not.
std::string placesInWorkspace(const scope& s) {
  return cat("EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
             " AND acl_b.workspace_id IS NOT DISTINCT FROM ", s.workspace);
}

}  // namespace

void requireDocumentScope(const scope& s) {
  requireScope(s);
  if (s.document.empty()) base::panic("core: the labels of a document are rendered on a document's scope");
}

// Membership of the actor is joined by AND to three routes: a document that is not private goes by
// its places, or by holder when it has none; a list entry counts unless offList; a private one
// needs the owner test.
std::string documentReach(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                          const scope& s) {
  const std::string& w = s.workspace;
  scope places = placeScopeIn(w);
  std::string placeRule = write ? writeMode(actor, seer, false, named, places) : readMode(actor, seer, false, named, places);
  std::string seerPart, noPlace = cat("acl_b.document_id=", s.document);
  // With a seer, a place counts only if the seer reads it in this workspace. A document whose one
  // link the seer cannot read is then treated as having no place, and holder decides.
  if (!seer.empty()) {
    std::string seerReads = readMode(seer, "", false, false, places);
    seerPart = cat(" AND ", seerReads);
    noPlace = cat(noPlace, " AND acl_b.workspace_id IS NOT DISTINCT FROM ", w, " AND ", seerReads);
  }
  std::string list;
  if (!offList) list = cat(" OR ", itemListEntry(s.own.list, s.own.id, actor, write));
  return cat("(", memberOf(w, actor), " AND ((NOT ", s.own.private_, " AND (", placesInWorkspace(s), seerPart, " AND ",
             placeRule, ") OR (NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE ", noPlace, ") AND ",
             holder(actor, write, s), ")))", list, " OR (", s.own.private_, " AND ", ownerTest(w, actor), ")))");
}

std::string documentHolder(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  actorExpression(actor);
  return holder(actor, false, s);
}

// CASE takes the first true branch, so an actor who may both write and read gets 'write'.
std::string documentAccess(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  return cat("CASE WHEN ", writableBy(actor, s), " THEN 'write' WHEN ", visibleTo(actor, s),
             " THEN 'read' ELSE 'none' END");
}

// True when the actor sees the document and its creator, whose account is not deleted, has none of
// the routes tested here. Example: the actor reads the one place, the creator does not, has no
// list entry and is no owner, so the result is true.
std::string documentCreatorReads(std::string_view actor, const scope& s) {
  requireDocumentScope(s);
  actorExpression(actor);
  const std::string& w = s.workspace;
  const std::string& c = s.creator;
  scope places = placeScopeIn(w);
  std::string actorReads = readMode(actor, "", false, false, places);
  std::string creatorMember = memberOf(w, c);
  return cat("(", visibleTo(actor, s), " AND EXISTS(SELECT 1 FROM accounts acl_a WHERE acl_a.id=", c,
             " AND acl_a.deleted_at IS NULL) AND NOT (", creatorMember, " AND (",
             itemListEntry(s.own.list, s.own.id, c, false), " OR ", ownerTest(w, c), ")) AND (", s.own.private_,
             " OR (NOT ", placesInWorkspace(s), " AND ", actorReads, " AND ", readMode(c, "", false, false, places),
             ") AND NOT (NOT ", placesInWorkspace(s), " AND ", actorReads, ") AND ", creatorMember, "))))");
}

}  // namespace velkin::store
