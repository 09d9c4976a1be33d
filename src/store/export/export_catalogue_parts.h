// The two halves of the export catalogue, composed by buildExportKinds, and how their fields are
// written: a field alone is the column of that name on the kind's main row.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "store/readers/export_kinds.h"

namespace velkin::store {

struct exportField {
  std::string_view name;
  std::string expression;  // empty: the column of that name on the main row
};

// The (field, expression) pairs of a kind whose main row has the alias.
std::vector<exportPair> exportFields(std::string_view alias, std::initializer_list<exportField> fields);

// A read, stream or fields-only kind: name, table and fields; the caller sets its function.
exportKind fixedExportKind(std::string_view name, std::string_view table, std::vector<std::string> fields);

// Kinds 1 to 25, kind 2 on the inbox list's FROM clause; and 26 to 51.
std::vector<exportKind> firstExportKinds(std::string_view inboxFrom);
std::vector<exportKind> remainingExportKinds();

}  // namespace velkin::store
