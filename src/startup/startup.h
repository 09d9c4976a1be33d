// Start-up: every built-in table is built here, in one fixed order, before the command line is read.
#pragma once

#include <functional>
#include <string>

#include "base/process/stream.h"

namespace velkin::startup {

// Builds every start-up table once, in order; throws on a failed check. Later calls do nothing.
void buildCatalogues();

// Runs build; a failure is written to the file handle with its call stack, and the result is
// then false (the process then exits with 2, without an envelope).
bool buildOrReport(const std::function<void()>& build, int errFd);

// buildCatalogues for the process entry, through buildOrReport.
bool buildCataloguesOrReport(int errFd);

}  // namespace velkin::startup
