/*
 * Starts the program on the compiled catalogues: startProgram runs the steps from compiledSteps
 * under buildOrReport and remembers a success, so later calls return at once.
 */
#include "startup/compiled/program.h"

#include <stdexcept>
#include <string>

#include "base/text/pattern.h"
#include "cli/catalogue/catalogue.h"
#include "startup/compiled/compiled_tables.h"
#include "startup/steps/report.h"
#include "tooldocs/tool_docs.h"

namespace velkin::startup {

namespace {

// Becomes true only after a run that succeeded, so a call after a failed start runs the steps
// again.
bool started = false;

void hold(size_t count, const char* what) {
  if (count == 0) throw std::logic_error(std::string("startup: the compiled ") + what + " are empty");
}

}  // namespace

// The steps are taken by position, so their order must be kept. The last one is a real
// preparation, not a count check.
composedSteps compiledSteps() {
  return {
      [] { hold(tooldocs::firstToolDocs().size() + tooldocs::secondToolDocs().size(), "tool texts"); },
      [] { hold(compiled::templateEntryCount, "guidance templates"); },
      [] { hold(compiled::installScriptText.size, "install script's bytes"); },
      [] { hold(compiled::mailKindEntryCount, "e-mail kinds"); },
      [] { hold(compiled::storeEntryCount, "store catalogue's values"); },
      cli::prepareCatalogue,
  };
}

bool startProgram(int errFd) {
  if (started) return true;
  // The build ran these steps with every check, the patterns' syntax among them.
  base::Pattern::skipSyntaxChecks();
  started = buildOrReport([] { runSteps(compiledSteps()); }, errFd);
  return started;
}

}  // namespace velkin::startup
