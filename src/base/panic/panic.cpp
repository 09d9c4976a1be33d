#include "base/panic/panic.h"

#include <execinfo.h>

namespace velkin::base {

Panic::Panic(const std::string& text) : std::runtime_error(text) { depth_ = ::backtrace(frames_, maxFrames); }

void Panic::writeStack(int fd) const { ::backtrace_symbols_fd(frames_, depth_, fd); }

void panic(const std::string& text) { throw Panic(text); }

}  // namespace velkin::base
