#include "base/process/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace velkin::base {

namespace {

// The write end of the watcher's pipe; -1 while nobody watches.
volatile sig_atomic_t wakeFd = -1;

void defaultAction(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// Only async-signal-safe calls: the watcher thread does the rest.
extern "C" void onSignal(int) {
  int saved = errno;
  defaultAction(SIGINT);
  defaultAction(SIGTERM);
  int fd = wakeFd;
  if (fd >= 0) {
    char byte = 1;
    ssize_t ignored = ::write(fd, &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

}  // namespace

SignalCancel::SignalCancel(Context ctx) : ctx_(std::move(ctx)) {
  if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("signals: cannot make a pipe");
  wakeFd = pipe_[1];
  // The watcher owns the read end and its own copy of the context, and ends when the write end
  // closes: release() never waits for it to be scheduled.
  std::thread([fd = pipe_[0], ctx = ctx_] {
    char byte = 0;
    ssize_t n;
    while ((n = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1 && byte == 1) ctx.cancel();
    ::close(fd);
  }).detach();
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

SignalCancel::~SignalCancel() { release(); }

void SignalCancel::release() {
  if (pipe_[1] < 0) return;
  defaultAction(SIGINT);
  defaultAction(SIGTERM);
  wakeFd = -1;
  ::close(pipe_[1]);
  pipe_[0] = pipe_[1] = -1;
}

void ignoreBrokenPipe() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace velkin::base
