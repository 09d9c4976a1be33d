// Start-up with the builders: every catalogue composed in the start-up order. The tests and the
// catalogue generator start this way; the program holds the guidance templates, the install script,
// the e-mail kinds and the store's catalogue compiled in (startup/compiled).
#pragma once

#include "startup/steps/report.h"

namespace velkin::startup {

// Builds every start-up catalogue once, in order; throws on a failed check. Later calls do nothing.
void buildCatalogues();

// buildCatalogues through buildOrReport.
bool buildCataloguesOrReport(int errFd);

}  // namespace velkin::startup
