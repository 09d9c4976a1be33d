/*
 * Turns one row of the compiled store table into a storeValue whose views point into the pool, so
 * no text is copied.
 */
#include "startup/compiled/compiled_store.h"

#include <stdexcept>

namespace velkin::startup::compiled {

storeValue storeValueAt(size_t index) {
  if (index >= storeEntryCount) throw std::out_of_range("the compiled store catalogue has no such value");
  const storeEntry& e = storeEntries[index];
  storeValue v{text(e.name), std::nullopt, static_cast<store::ValueKind>(e.kind), text(e.text), text(e.context)};
  // hasKey tells a missing key from an empty one, as both are stored with size 0.
  if (e.hasKey) v.key = text(e.key);
  return v;
}

}  // namespace velkin::startup::compiled
