// Start-up: every built-in table is built here, in one fixed order, before the command line is read.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "base/stream.h"

namespace velkin::cli {

// A built-in table that failed its own check. The text begins with the component's name and a
// colon; the call stack of the throw is kept for the report.
class CatalogueFailure : public std::runtime_error {
 public:
  explicit CatalogueFailure(const std::string& text);
  void writeStack(int fd) const;

 private:
  static constexpr int maxFrames = 64;
  void* frames_[maxFrames];
  int depth_ = 0;
};

// Builds every start-up table once, in order; throws on a failed check. Later calls do nothing.
void buildCatalogues();

// Runs build; a failure is written to the file handle with its call stack, and the result is
// then false (the process then exits with 2, without an envelope).
bool buildOrReport(const std::function<void()>& build, int errFd);

// buildCatalogues for the process entry, through buildOrReport.
bool buildCataloguesOrReport(int errFd);

}  // namespace velkin::cli
