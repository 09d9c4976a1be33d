// The columns of a workspace row w with the caller's membership m.
#pragma once

#include <string>

namespace velkin::store {

// Filled by buildWorkspaceRowColumns.
const std::string& workspaceRowColumns();
// Idempotent.
void buildWorkspaceRowColumns();

}  // namespace velkin::store
