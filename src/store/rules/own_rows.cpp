/*
 * Combines the caller's condition for own rows with the read rule, either widening what is read or
 * picking out own rows that are not read. ownFormerRows wants the actor outside the workspace and
 * ownRestrictedRows wants them inside, so no row falls under both.
 */
#include "store/rules/own_rows.h"

#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

// The outer brackets keep the OR together when a caller joins the result with AND.
std::string visibleOrOwn(std::string_view own, std::string_view actor, const scope& s) {
  std::string out = "(";
  readModeInto(out, actor, "", false, false, s);
  append(out, " OR ", own, ")");
  return out;
}

std::string rowsFor(bool withOwn, std::string_view own, std::string_view actor, const scope& s) {
  return withOwn ? visibleOrOwn(own, actor, s) : visibleTo(actor, s);
}

std::string ownFormerRows(std::string_view own, std::string_view actor, const scope& s) {
  requireScope(s);
  return cat("(", own, " AND NOT ", memberOf(s.workspace, actor), ")");
}

std::string ownRestrictedRows(std::string_view own, std::string_view actor, const scope& s) {
  requireScope(s);
  // The read rule's guards, before any text.
  checkedActor(actor);
  checkedRowExpression(s.workspace);
  std::string out = cat("(", own, " AND ");
  memberOfInto(out, s.workspace, actor);
  out += " AND NOT ";
  readModeInto(out, actor, "", false, false, s);
  out += ")";
  return out;
}

}  // namespace velkin::store
