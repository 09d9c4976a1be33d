/*
 * Builds the start-up tables in a fixed order and turns a failure into text and a call stack on a
 * file descriptor. buildCataloguesOrReport passes buildCatalogues to buildOrReport, which catches
 * what it throws and gives false.
 */
#include "cli/startup.h"

#include <execinfo.h>
#include <unistd.h>

#include <exception>

#include "cli/catalogue.h"
#include "cli/debug_log.h"
#include "cli/failure_patterns.h"
#include "cli/flag_error.h"
#include "cli/version_compare.h"
#include "tooldocs/tool_docs.h"

namespace velkin::cli {

namespace {

// Set after the last builder has returned, so a build that threw is run again from the start by
// the next call.
bool built = false;

void writeAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

CatalogueFailure::CatalogueFailure(const std::string& text) : std::runtime_error(text) {
  // Taken in the constructor, because unwinding has removed these frames by the time a handler
  // runs.
  depth_ = ::backtrace(frames_, maxFrames);
}

void CatalogueFailure::writeStack(int fd) const { ::backtrace_symbols_fd(frames_, depth_, fd); }

void buildCatalogues() {
  if (built) return;
  tooldocs::buildToolDocs();
  buildFlagErrorPatterns();
  buildRequestIDPattern();
  buildFailureTables();
  buildCatalogue();
  buildVersionPattern();
  built = true;
}

bool buildCataloguesOrReport(int errFd) { return buildOrReport(buildCatalogues, errFd); }

bool buildOrReport(const std::function<void()>& build, int errFd) {
  try {
    build();
    return true;
  } catch (const CatalogueFailure& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    failure.writeStack(errFd);
  } catch (const std::exception& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    // Other exceptions carry no stack, so this one shows the handler's place, not the throw's.
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), errFd);
  }
  return false;
}

}  // namespace velkin::cli
