// The own-row rules: a reader's own rows added to, or set against, the read rule. `own` is a
// condition on the row such as "t.created_by=$1", pasted unchanged.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

std::string visibleOrOwn(std::string_view own, std::string_view actor, const scope& s);
std::string rowsFor(bool withOwn, std::string_view own, std::string_view actor, const scope& s);
// Own rows in a workspace the actor left, was removed from, or that is archived.
std::string ownFormerRows(std::string_view own, std::string_view actor, const scope& s);
// Own rows in a workspace the actor belongs to that the actor no longer reads.
std::string ownRestrictedRows(std::string_view own, std::string_view actor, const scope& s);

}  // namespace velkin::store
