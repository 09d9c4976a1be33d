// The tools whose effect on access can be previewed, each with the run-time type of its input record.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "records/record.h"

namespace velkin::store {

// A run-time type: its name, and the record that describes its fields (none for an interface).
struct runtimeType {
  std::string_view name;
  const core::RecordDef* record = nullptr;
};

extern std::map<std::string, runtimeType, std::less<>> previewTools;
// A value that decodes itself from JSON text: an interface, so it names no record.
extern runtimeType selfDecodingType;

// Idempotent.
void buildPreviewTools();

}  // namespace velkin::store
