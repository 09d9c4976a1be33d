#include "startup/compiled/program.h"

#include <stdexcept>

#include "startup/compiled/compiled_store.h"
#include "startup/steps/report.h"
#include "startup/steps/steps.h"

namespace velkin::startup {

namespace {

bool started = false;

}  // namespace

void holdCompiledStore() {
  if (compiled::storeValueCount() == 0) throw std::logic_error("core: the compiled store catalogue is empty");
}

bool startProgram(int errFd) {
  if (started) return true;
  started = buildOrReport([] { runSteps(holdCompiledStore); }, errFd);
  return started;
}

}  // namespace velkin::startup
