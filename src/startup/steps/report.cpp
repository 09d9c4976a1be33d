/*
 * Runs a build callback and turns a thrown exception into text on a raw file descriptor and a
 * false result.
 */
#include "startup/steps/report.h"

#include <execinfo.h>
#include <unistd.h>

#include <exception>
#include <string>
#include <string_view>

#include "base/panic/panic.h"

namespace velkin::startup {

namespace {

void writeAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    // A short write continues with the rest; an error drops the remainder.
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

bool buildOrReport(const std::function<void()>& build, int errFd) {
  try {
    build();
    return true;
  } catch (const base::Panic& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    failure.writeStack(errFd);
  } catch (const std::exception& failure) {
    writeAll(errFd, std::string(failure.what()) + "\n");
    // Unlike a Panic, this exception carries no stack, so up to 64 frames are taken here in the
    // handler.
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), errFd);
  }
  return false;
}

}  // namespace velkin::startup
