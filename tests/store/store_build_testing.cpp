#include "store_build_testing.h"

#include "mail/build.h"
#include "mail/kind.h"
#include "store/build.h"
#include "store/registry/registry.h"

namespace velkin::store::testing {

std::vector<mailKindEntry> mailKindsOfMail() {
  std::vector<mailKindEntry> kinds;
  for (const mail::Kind& k : mail::mailKinds()) kinds.push_back({k.Code, k.Switchable(), k.Class == mail::classOn});
  return kinds;
}

void buildStoreAfterMail() {
  keepCatalogueValues();
  mail::buildMail();
  setMailKinds(mailKindsOfMail());
  buildStore();
}

}  // namespace velkin::store::testing
