// The store's catalogue as the build composed it: every value of the registry, in order.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "startup/compiled/compiled_tables.h"
#include "store/registry/registry.h"

namespace velkin::startup::compiled {

struct storeValue {
  std::string_view name;
  std::optional<std::string_view> key;
  store::ValueKind kind;
  std::string_view text;
  std::string_view context;
};

inline size_t storeValueCount() { return storeEntryCount; }
storeValue storeValueAt(size_t index);

}  // namespace velkin::startup::compiled
