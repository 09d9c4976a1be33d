// The store as start-up builds it: mail's kind table first, handed to the store, then buildStore.
#pragma once

namespace velkin::store::testing {

void buildStoreAfterMail();

}  // namespace velkin::store::testing
