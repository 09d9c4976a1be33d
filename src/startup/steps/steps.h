// The start-up steps in their one order. The store's step is the caller's: the builders compose the
// store's catalogue in the tests and the generator, the program holds it compiled in.
#pragma once

#include <string_view>
#include <vector>

namespace velkin::startup {

struct step {
  std::string_view name;
  void (*run)();
};

// Every step in order, with storeStep in the store's place (after the e-mail kinds, before the
// command line's tables).
std::vector<step> startupSteps(void (*storeStep)());

// Runs each step of startupSteps once, in order; throws on a failed check.
void runSteps(void (*storeStep)());

}  // namespace velkin::startup
