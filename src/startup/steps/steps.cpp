/*
 * Puts the caller's six composed functions and the fixed builders into one ordered list and runs
 * it. An exception from a step leaves runSteps at once, so the steps after it do not run.
 */
#include "startup/steps/steps.h"

#include "cli/failures/failure_patterns.h"
#include "cli/failures/flag_error.h"
#include "cli/frame/debug_log.h"
#include "cli/frame/version_compare.h"
#include "idpatterns/cohort.h"
#include "idpatterns/setup_pack.h"
#include "idpatterns/training_cal.h"

namespace velkin::startup {

// Mail has to stay ahead of the store, whose composed step reads the e-mail kinds.
std::vector<step> startupSteps(const composedSteps& composed) {
  return {
      {"tool texts", composed.toolTexts},
      // The service's packages, each after those it uses.
      {"setup pack patterns", idpatterns::buildSetupPack},
      {"guidance templates", composed.guidance},
      {"install script", composed.install},
      {"e-mail kinds", composed.mail},
      {"cohort pattern", idpatterns::buildCohort},
      {"training calendar pattern", idpatterns::buildTrainingCal},
      {"store catalogue", composed.store},
      // The command line's own tables last.
      {"flag error patterns", cli::buildFlagErrorPatterns},
      {"request id pattern", cli::buildRequestIDPattern},
      {"failure tables", cli::buildFailureTables},
      {"command catalogue", composed.commands},
      {"version pattern", cli::buildVersionPattern},
  };
}

void runSteps(const composedSteps& composed) {
  // The pointers are called without a test, so all six members of composed must be set.
  for (const step& s : startupSteps(composed)) s.run();
}

}  // namespace velkin::startup
