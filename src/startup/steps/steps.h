// The start-up steps in their one order. The tool texts', the service texts', the store's and the
// command catalogue's steps are the caller's: the builders check and compose those in the tests and
// the generator; the program holds the service texts and the store compiled in and declares a
// command's verbs when the command looks them up.
#pragma once

#include <string_view>
#include <vector>

namespace velkin::startup {

struct step {
  std::string_view name;
  void (*run)();
};

// The steps whose catalogues the build composes.
struct composedSteps {
  void (*toolTexts)();  // the tool texts, checked
  void (*guidance)();  // the guidance templates, parsed and checked
  void (*install)();   // the install script and its facts
  void (*mail)();      // the e-mail kinds
  void (*store)();     // the store's catalogue, which reads the e-mail kinds
  void (*commands)();  // the command catalogue, checked as a whole or only prepared
};

// Every step in order, the composed ones in their places.
std::vector<step> startupSteps(const composedSteps& composed);

// Runs each step of startupSteps once, in order; throws on a failed check.
void runSteps(const composedSteps& composed);

}  // namespace velkin::startup
