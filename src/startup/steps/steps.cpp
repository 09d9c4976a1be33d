#include "startup/steps/steps.h"

#include "cli/catalogue/catalogue.h"
#include "cli/failures/failure_patterns.h"
#include "cli/failures/flag_error.h"
#include "cli/frame/debug_log.h"
#include "cli/frame/version_compare.h"
#include "guidance/guidance.h"
#include "idpatterns/cohort.h"
#include "idpatterns/setup_pack.h"
#include "idpatterns/training_cal.h"
#include "install/cli_install.h"
#include "mail/build.h"
#include "tooldocs/tool_docs.h"

namespace velkin::startup {

std::vector<step> startupSteps(void (*storeStep)()) {
  return {
      {"tool texts", tooldocs::buildToolDocs},
      // The service's packages, each after those it uses.
      {"setup pack patterns", idpatterns::buildSetupPack},
      {"guidance templates", guidance::buildWorkflows},
      {"install script", install::buildCliInstall},
      {"e-mail kinds", mail::buildMail},
      {"cohort pattern", idpatterns::buildCohort},
      {"training calendar pattern", idpatterns::buildTrainingCal},
      {"store catalogue", storeStep},
      // The command line's own tables last.
      {"flag error patterns", cli::buildFlagErrorPatterns},
      {"request id pattern", cli::buildRequestIDPattern},
      {"failure tables", cli::buildFailureTables},
      {"command catalogue", cli::buildCatalogue},
      {"version pattern", cli::buildVersionPattern},
  };
}

void runSteps(void (*storeStep)()) {
  for (const step& s : startupSteps(storeStep)) s.run();
}

}  // namespace velkin::startup
