// The cost of building every start-up catalogue, as each start of the program pays it, and the size
// of the store's statement catalogue. One build per process: run it several times.
#include <chrono>
#include <cstdio>

#include "startup/startup.h"
#include "store/registry/registry.h"

int main() {
  auto start = std::chrono::steady_clock::now();
  velkin::startup::buildCatalogues();
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  velkin::store::CatalogueSize size = velkin::store::catalogueSize();
  std::printf("%lld %zu %zu\n", static_cast<long long>(took.count()), size.values, size.bytes);
  return 0;
}
