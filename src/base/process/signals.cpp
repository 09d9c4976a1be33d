#include "base/process/signals.h"

#include <signal.h>

namespace velkin::base {

namespace {

void defaultAction(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// Only async-signal-safe calls: the context is canceled by the next check of a context.
extern "C" void onSignal(int) {
  defaultAction(SIGINT);
  defaultAction(SIGTERM);
  Context::raiseInterrupt();
}

}  // namespace

SignalCancel::SignalCancel(Context ctx) : ctx_(std::move(ctx)) {
  Context::watchInterrupts(ctx_);
  watching_ = true;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

SignalCancel::~SignalCancel() { release(); }

void SignalCancel::release() {
  if (!watching_) return;
  defaultAction(SIGINT);
  defaultAction(SIGTERM);
  // A signal that came before the handlers went still ends the context.
  ctx_.done();
  Context::unwatchInterrupts();
  watching_ = false;
}

void ignoreBrokenPipe() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace velkin::base
