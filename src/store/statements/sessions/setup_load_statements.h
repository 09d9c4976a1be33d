// Setup loads: the caller's live loads with what is still in play, the loaded texts that still hold
// a placeholder, and an earlier load of the same pack.
#pragma once

#include <string>

namespace velkin::store {

struct SetupLoadStatements {
  std::string listSetupLoads;
  std::string listSetupPlaceholders;
  std::string findEarlierSetupLoad;
};

// Filled by buildSetupLoadStatements.
const SetupLoadStatements& setupLoadStatements();
// Idempotent.
void buildSetupLoadStatements();

}  // namespace velkin::store
