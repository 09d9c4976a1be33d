// The program's start-up: every step in the start-up order, with the catalogues the build composes
// (guidance templates, install script, e-mail kinds, the store's) compiled in instead of composed.
#pragma once

#include "startup/steps/steps.h"

namespace velkin::startup {

// The composed steps as the program runs them: the build composed and checked those catalogues, the
// program only holds them. Each reads its table's count, which keeps the tables linked.
composedSteps compiledSteps();

// Runs the start-up steps once, the patterns' syntax checked by the build and not again; a failed
// check is reported on the file handle with its stack and
// the result is false (the process then exits with 2).
bool startProgram(int errFd);

}  // namespace velkin::startup
