// The account export's catalogue: its 51 kinds in order, and the expression forms the kinds embed.
// $1 is the exporting account.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/readers/export_kinds.h"

namespace velkin::store {

// NULL when the column names nobody, 'you' for $1, 'another member' for anyone else.
std::string personMark(std::string_view column);
// The workspace's name while $1 has a membership row there, ended or not; else NULL.
std::string memberWorkspaceName(std::string_view workspace);
// How many assignees the item of the kind of work has (a key of assigneeTables).
std::string assigneesCount(std::string_view kind, std::string_view item);

// The 51 kinds, in the order an export writes them; empty before buildExportKinds.
const std::vector<exportKind>& exportKinds();

// Composes exportKinds and adds each kind to the registry; builds what the kinds embed first when it
// is not yet built. Needs the mail kinds (setMailKinds). Idempotent.
void buildExportKinds();

}  // namespace velkin::store
