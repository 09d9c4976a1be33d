// The cost of each start-up step as each start of the program pays it (the composed catalogues
// compiled in), and the size of the compiled store catalogue. One start per process: run it several
// times. Prints "total_us values bytes", then "us step" for each step in order.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text/pattern.h"
#include "startup/compiled/compiled_tables.h"
#include "startup/compiled/program.h"
#include "startup/steps/steps.h"

int main() {
  using namespace velkin::startup;
  using clock = std::chrono::steady_clock;
  auto us = [](clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
  };
  std::vector<std::pair<long long, std::string>> steps;
  auto start = clock::now();
  velkin::base::Pattern::skipSyntaxChecks();  // as the program starts
  for (const step& s : startupSteps(compiledSteps())) {
    auto begin = clock::now();
    s.run();
    steps.emplace_back(us(clock::now() - begin), std::string(s.name));
  }
  auto took = us(clock::now() - start);
  std::printf("%lld %zu %zu\n", took, compiled::storeEntryCount, compiled::storeTextBytes);
  for (const auto& [t, name] : steps) std::printf("%lld %s\n", t, name.c_str());
  return 0;
}
