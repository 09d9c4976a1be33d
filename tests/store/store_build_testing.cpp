#include "store_build_testing.h"

#include "mail/build.h"
#include "mail/kind.h"
#include "store/build.h"
#include "store/export_kinds.h"

namespace velkin::store::testing {

void buildStoreAfterMail() {
  mail::buildMail();
  std::vector<mailKindEntry> kinds;
  for (const mail::Kind& k : mail::mailKinds()) kinds.push_back({k.Code, k.Switchable(), k.Class == mail::classOn});
  setMailKinds(std::move(kinds));
  buildStore();
}

}  // namespace velkin::store::testing
