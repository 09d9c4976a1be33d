/*
 * Raises a real SIGTERM in the test process to check that the first signal cancels the context and
 * restores the default actions, and that a release without a signal leaves the context running.
 */
#include "base/process/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace velkin::base {
namespace {

using namespace std::chrono_literals;

bool hasDefaultAction(int sig) {
  struct sigaction current {};
  sigaction(sig, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

TEST(SignalsTest, FirstInterruptCancelsAndRestoresDefaults) {
  auto ctx = Context::background().withCancel();
  SignalCancel signals(ctx);
  EXPECT_FALSE(hasDefaultAction(SIGINT));
  EXPECT_FALSE(hasDefaultAction(SIGTERM));
  ASSERT_EQ(::raise(SIGTERM), 0);
  // raise() returns after the handler has run, so the sleep takes the mark before its first wait
  // and returns at once.
  EXPECT_TRUE(ctx.sleepFor(30s));
  EXPECT_EQ(ctx.err()->kind, FaultKind::Canceled);
  EXPECT_TRUE(hasDefaultAction(SIGINT));
  EXPECT_TRUE(hasDefaultAction(SIGTERM));
  signals.release();
  signals.release();
}

TEST(SignalsTest, ReleaseWithoutASignalLeavesTheContextRunning) {
  auto ctx = Context::background().withCancel();
  {
    SignalCancel signals(ctx);
  }
  EXPECT_FALSE(ctx.done());
  EXPECT_TRUE(hasDefaultAction(SIGINT));
}

}  // namespace
}  // namespace velkin::base
