// The checks of the tool texts; apart from start-up only tests use this directly.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>

#include "tooldocs/tool_docs.h"

namespace velkin::tooldocs {

inline constexpr size_t maxToolDocBytes = 2047;

using ToolDocMap = std::unordered_map<std::string_view, std::string_view>;

// Adds each entry to the map. Panics (base::Panic), its text beginning "tooldocs: ", on an
// empty or repeated name and on a text that is empty, holds a line break or is longer than
// maxToolDocBytes; the map may then hold the entries before the faulty one.
void addToolDocs(ToolDocMap& map, std::span<const ToolDoc> docs);

}  // namespace velkin::tooldocs
