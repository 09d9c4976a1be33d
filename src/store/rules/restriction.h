// Restricted projects: whether a row lies inside one, the reader's project_access value there, and
// whether a row's creator reads it only as its creator.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

std::string insideRestriction(const scope& s);
// '' outside a restricted project, 'none', 'role', or the level on the project's list.
std::string projectAccess(std::string_view actor, const scope& s);
std::string creatorReads(std::string_view creator, std::string_view reader, const scope& s);

}  // namespace velkin::store
