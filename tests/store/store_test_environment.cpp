// Every store test runs with the catalogue built, as the program runs after start-up.
#include <gtest/gtest.h>

#include "store_build_testing.h"

namespace {

class StoreBuilt : public ::testing::Environment {
 public:
  void SetUp() override { velkin::store::testing::buildStoreAfterMail(); }
};

const auto* const storeBuilt = ::testing::AddGlobalTestEnvironment(new StoreBuilt);

}  // namespace
