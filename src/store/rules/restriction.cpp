/*
 * Builds SQL text about restricted projects: whether a row lies inside one, which access a reader
 * has there, and whether a reader sees a row its creator no longer can. The last two build on
 * insideRestriction and on the read rules, and they panic on a document scope, since a document is
 * judged by its links and not by one project.
 */
#include "store/rules/restriction.h"

#include "base/panic/panic.h"
#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

void refuseDocument(const scope& s) {
  if (!s.document.empty())
    base::panic(
        "core: a document's scope has no project_access and no creator_reads of a project's row: render "
        "documentAccess and documentCreatorReads");
}

}  // namespace

std::string insideRestriction(const scope& s) {
  requireScope(s);
  // A document is inside only if it has a link and every link is inside. One restricted and one
  // open link give false; the first EXISTS keeps a document without links from passing.
  if (!s.document.empty())
    return cat("(EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
               ") AND NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document, " AND NOT ",
               insideRestriction(placeScopeIn(s.workspace)), "))");
  if (s.project.empty()) return "false";
  return cat("EXISTS(SELECT 1 FROM projects acl_p WHERE ", projectMatch(s.project, s.tied, s.workspace),
             " AND acl_p.restricted)");
}

std::string projectAccess(std::string_view actor, const scope& s) {
  requireScope(s);
  refuseDocument(s);
  actorExpression(actor);
  if (s.project.empty()) return "''";
  // The order decides: an owner gets 'role' even with a list entry, and a member without one gets
  // 'none'.
  return cat("CASE WHEN NOT ", insideRestriction(s), " THEN '' WHEN NOT ", memberOf(s.workspace, actor),
             " THEN 'none' WHEN ", ownerTest(s.workspace, actor),
             " THEN 'role' ELSE COALESCE((SELECT acl_g.level::text FROM project_access acl_g JOIN projects acl_p ON "
             "acl_p.id=acl_g.project_id WHERE ",
             projectMatch(s.project, s.tied, s.workspace), " AND acl_g.account_id=", actor, "),'none') END");
}

std::string creatorReads(std::string_view creator, std::string_view reader, const scope& s) {
  requireScope(s);
  refuseDocument(s);
  actorExpression(creator);
  actorExpression(reader);
  if (s.project.empty()) return "false";
  return cat("(", insideRestriction(s), " AND ", visibleTo(reader, s), " AND NOT ", visibleTo(creator, s),
             " AND EXISTS(SELECT 1 FROM accounts acl_a WHERE acl_a.id=", creator, " AND acl_a.deleted_at IS NULL))");
}

}  // namespace velkin::store
