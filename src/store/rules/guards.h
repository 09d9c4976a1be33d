// The guards every alias and expression handed to the access builders passes. Each gives its
// argument back unchanged, or panics ("core: ...") with the refused text at the end.
#pragma once

#include <string>
#include <string_view>

#include "base/text/pattern.h"

namespace velkin::store {

// Compiled by buildAccessPatterns, read by the guards.
extern base::Pattern aliasPattern;
extern base::Pattern actorPattern;

// The guards' patterns; idempotent.
void buildAccessPatterns();

// A row alias: a plain name that does not start with the reserved prefix "acl_" (in any case).
std::string rowAlias(std::string_view alias);
// An expression of the row: not blank and naming no "acl_" alias (in any case).
std::string rowExpression(std::string_view expression);
// An actor: not blank, naming no "acl_" alias and not the aliases m or w (in any case, quoted or not).
std::string actorExpression(std::string_view expression);

// The same checks, giving back a view of the argument itself.
std::string_view checkedRowExpression(std::string_view expression);
std::string_view checkedActor(std::string_view expression);

// Whether the text holds the prefix, compared without regard to ASCII case.
bool holdsReserved(std::string_view text, std::string_view prefix);

}  // namespace velkin::store
