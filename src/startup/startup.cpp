#include "startup/startup.h"

#include <execinfo.h>
#include <unistd.h>

#include <exception>
#include <vector>

#include "base/panic/panic.h"
#include "cli/catalogue/catalogue.h"
#include "cli/frame/debug_log.h"
#include "cli/failures/failure_patterns.h"
#include "cli/failures/flag_error.h"
#include "cli/frame/version_compare.h"
#include "guidance/guidance.h"
#include "idpatterns/cohort.h"
#include "idpatterns/setup_pack.h"
#include "idpatterns/training_cal.h"
#include "install/cli_install.h"
#include "mail/build.h"
#include "mail/kind.h"
#include "store/build.h"
#include "store/readers/export_kinds.h"
#include "tooldocs/tool_docs.h"

namespace velkin::startup {

namespace {

bool built = false;

void writeAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void buildCatalogues() {
  if (built) return;
  tooldocs::buildToolDocs();
  // The service's packages, each after those it uses.
  idpatterns::buildSetupPack();
  guidance::buildWorkflows();
  install::buildCliInstall();
  mail::buildMail();
  idpatterns::buildCohort();
  idpatterns::buildTrainingCal();
  // The store's catalogue reads the mail kinds; it gets them as data, since it may not use the mail package.
  std::vector<store::mailKindEntry> kinds;
  kinds.reserve(mail::mailKinds().size());
  for (const mail::Kind& k : mail::mailKinds()) kinds.push_back({k.Code, k.Switchable(), k.Class == mail::classOn});
  store::setMailKinds(std::move(kinds));
  store::buildStore();
  // The command line's own tables last.
  cli::buildFlagErrorPatterns();
  cli::buildRequestIDPattern();
  cli::buildFailureTables();
  cli::buildCatalogue();
  cli::buildVersionPattern();
  built = true;
}

bool buildCataloguesOrReport(int errFd) { return buildOrReport(buildCatalogues, errFd); }

bool buildOrReport(const std::function<void()>& build, int errFd) {
  try {
    build();
    return true;
  } catch (const base::Panic& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    failure.writeStack(errFd);
  } catch (const std::exception& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), errFd);
  }
  return false;
}

}  // namespace velkin::startup
