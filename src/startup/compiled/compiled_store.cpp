#include "startup/compiled/compiled_store.h"

#include <stdexcept>

namespace velkin::startup::compiled {

storeValue storeValueAt(size_t index) {
  if (index >= storeEntryCount) throw std::out_of_range("the compiled store catalogue has no such value");
  const storeEntry& e = storeEntries[index];
  auto at = [](uint32_t offset, uint32_t size) { return std::string_view(storePool + offset, size); };
  storeValue v{at(e.name, e.nameSize), std::nullopt, static_cast<store::ValueKind>(e.kind), at(e.text, e.textSize),
               at(e.context, e.contextSize)};
  if (e.hasKey) v.key = at(e.key, e.keySize);
  return v;
}

}  // namespace velkin::startup::compiled
