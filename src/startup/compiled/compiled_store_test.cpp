/*
 * Composes the store's catalogue afresh in this process and compares it with the compiled rows
 * read through storeValueAt.
 */
#include "startup/compiled/compiled_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "startup/startup.h"
#include "store/registry/registry.h"

namespace velkin::startup::compiled {
namespace {

// The compiled-in catalogue is what the builders compose today, value for value, byte for byte.
TEST(CompiledStore, HoldsAFreshComposition) {
  // Comes before the build, as in the generator, so that the values are there to compare.
  store::keepCatalogueValues();
  buildCatalogues();
  const auto& fresh = store::catalogueValues();
  // Asserted, because with a shorter table storeValueAt would throw inside the loop.
  ASSERT_EQ(storeValueCount(), fresh.size());
  size_t bytes = 0;
  for (size_t i = 0; i < fresh.size(); ++i) {
    const store::CatalogueValue& want = fresh[i];
    const storeValue got = storeValueAt(i);
    EXPECT_EQ(got.name, want.name) << i;
    EXPECT_EQ(got.key, want.key) << want.name;
    EXPECT_EQ(got.kind, want.kind) << want.name;
    EXPECT_EQ(got.text, want.text) << want.name;
    EXPECT_EQ(got.context, want.context) << want.name;
    bytes += want.text.size();
  }
  // Counts the text fields alone, and a repeated text each time, though the pool holds it once.
  EXPECT_EQ(storeTextBytes, bytes);
  EXPECT_EQ(store::catalogueSize().values, fresh.size());
  EXPECT_THROW(storeValueAt(fresh.size()), std::out_of_range);
}

}  // namespace
}  // namespace velkin::startup::compiled
