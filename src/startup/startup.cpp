#include "startup/startup.h"

#include <vector>

#include "cli/catalogue/catalogue.h"
#include "guidance/guidance.h"
#include "install/cli_install.h"
#include "mail/build.h"
#include "mail/kind.h"
#include "startup/steps/steps.h"
#include "store/build.h"
#include "store/readers/export_kinds.h"
#include "tooldocs/tool_docs.h"

namespace velkin::startup {

namespace {

bool built = false;

// The store's catalogue reads the mail kinds; it gets them as data, since it may not use the mail package.
void composeStore() {
  std::vector<store::mailKindEntry> kinds;
  kinds.reserve(mail::mailKinds().size());
  for (const mail::Kind& k : mail::mailKinds()) kinds.push_back({k.Code, k.Switchable(), k.Class == mail::classOn});
  store::setMailKinds(std::move(kinds));
  store::buildStore();
}

}  // namespace

void buildCatalogues() {
  if (built) return;
  runSteps({tooldocs::checkToolDocs, guidance::buildWorkflows, install::buildCliInstall, mail::buildMail, composeStore,
            cli::buildCatalogue});
  built = true;
}

bool buildCataloguesOrReport(int errFd) { return buildOrReport(buildCatalogues, errFd); }

}  // namespace velkin::startup
