// The store's catalogue as the build composed it (catalogue-generator): every value of the
// registry in the order it was built, held as constant data in the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/registry.h"

namespace velkin::startup::compiled {

// One value as the generated tables hold it: offsets and sizes into one text pool, so the tables
// need no relocation and a page of them is read only when a value on it is.
struct storeEntry {
  uint32_t name, nameSize;
  uint32_t key, keySize;
  uint32_t text, textSize;
  uint32_t context, contextSize;
  uint8_t kind;
  bool hasKey;
};

// Written by catalogue-generator.
extern const char storePool[];
extern const storeEntry storeEntries[];
extern const size_t storeEntryCount;
extern const size_t storeTextBytes;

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
