/*
 * Combines a caller's own-row condition with the read rules, to widen a read or to pick out own
 * rows that the rules no longer show.
 */
#include "store/own_rows.h"

#include "store/read_rules.h"
#include "store/sql_text.h"

namespace velkin::store {

std::string visibleOrOwn(std::string_view own, std::string_view actor, const scope& s) {
  return cat("(", visibleTo(actor, s), " OR ", own, ")");
}

std::string rowsFor(bool withOwn, std::string_view own, std::string_view actor, const scope& s) {
  return withOwn ? visibleOrOwn(own, actor, s) : visibleTo(actor, s);
}

std::string ownFormerRows(std::string_view own, std::string_view actor, const scope& s) {
  requireScope(s);
  // memberOf is also false for an archived workspace, so its own rows count here too.
  return cat("(", own, " AND NOT ", memberOf(s.workspace, actor), ")");
}

std::string ownRestrictedRows(std::string_view own, std::string_view actor, const scope& s) {
  requireScope(s);
  // Still a member, yet refused by the setting; never overlaps ownFormerRows.
  return cat("(", own, " AND ", memberOf(s.workspace, actor), " AND NOT ", visibleTo(actor, s), ")");
}

}  // namespace velkin::store
