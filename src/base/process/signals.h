// Interrupt and terminate: the first one cancels a context, a second one ends the process.
#pragma once

#include "base/process/context.h"

namespace velkin::base {

// While it lives, the first SIGINT or SIGTERM cancels the context and gives both signals back
// their default action, so a second one ends the process at once. One at a time per process.
class SignalCancel {
 public:
  explicit SignalCancel(Context ctx);
  ~SignalCancel();
  SignalCancel(const SignalCancel&) = delete;
  SignalCancel& operator=(const SignalCancel&) = delete;

  // Gives both signals their default action back and stops watching. Safe to call twice.
  void release();

 private:
  Context ctx_;
  bool watching_ = false;
};

// A write to a closed pipe fails with EPIPE instead of killing the process.
void ignoreBrokenPipe();

}  // namespace velkin::base
