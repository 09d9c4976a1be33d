// The store as start-up builds it: mail's kind table first, handed to the store, then buildStore.
#pragma once

#include <vector>

#include "store/readers/export_kinds.h"

namespace velkin::store::testing {

// Mail's kind table as the store reads it; mail must be built.
std::vector<mailKindEntry> mailKindsOfMail();
// Keeps every value registered (the tests and the dump read them), then builds as start-up does.
void buildStoreAfterMail();

}  // namespace velkin::store::testing
