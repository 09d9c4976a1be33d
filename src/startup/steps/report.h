// The report of a failed start-up check: its message and the call stack of the throw.
#pragma once

#include <functional>

namespace velkin::startup {

// Runs build; a failure is written to the file handle with its call stack, and the result is
// then false (the process then exits with 2, without an envelope).
bool buildOrReport(const std::function<void()>& build, int errFd);

}  // namespace velkin::startup
