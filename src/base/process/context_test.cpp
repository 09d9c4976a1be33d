/*
 * Checks that an end travels from a context to its copies and descendants but not upwards, that a
 * child's deadline can only be earlier than its parent's or the same, and that sleepers wake for
 * each kind of end. The interrupt mark and the watch are global to the process, so the tests that
 * use them unwatch before they finish.
 */
#include "base/process/context.h"

#include <gtest/gtest.h>

#include <thread>

namespace velkin::base {
namespace {

using namespace std::chrono_literals;

TEST(ContextTest, BackgroundRunsUntilCanceled) {
  auto ctx = Context::background();
  EXPECT_FALSE(ctx.done());
  EXPECT_EQ(ctx.err(), nullptr);
  EXPECT_FALSE(ctx.deadline().has_value());
  ctx.cancel();
  EXPECT_TRUE(ctx.done());
  ASSERT_NE(ctx.err(), nullptr);
  EXPECT_EQ(ctx.err()->kind, FaultKind::Canceled);
}

TEST(ContextTest, CancelReachesChildrenNotParent) {
  auto root = Context::background();
  auto child = root.withCancel();
  auto grandchild = child.withTimeout(1h);
  child.cancel();
  EXPECT_FALSE(root.done());
  EXPECT_TRUE(grandchild.done());
  EXPECT_EQ(grandchild.err()->kind, FaultKind::Canceled);
  // A child of an ended context starts ended.
  EXPECT_TRUE(child.withCancel().done());
}

TEST(ContextTest, CopiesShareState) {
  auto a = Context::background();
  Context b = a;
  b.cancel();
  EXPECT_TRUE(a.done());
}

TEST(ContextTest, DeadlinePassedEndsWithDeadlineExceeded) {
  auto root = Context::background();
  // withDeadline() checks at once, so past has ended before done() is asked, and sleepFor() below
  // returns without waiting the hour.
  auto past = root.withDeadline(Context::Clock::now() - 1s);
  EXPECT_TRUE(past.done());
  EXPECT_EQ(past.err()->kind, FaultKind::DeadlineExceeded);
  EXPECT_TRUE(past.sleepFor(1h));
  EXPECT_FALSE(root.done());
}

TEST(ContextTest, ChildKeepsTheEarlierDeadline) {
  auto root = Context::background();
  auto near = root.withTimeout(1h);
  // Ten hours are asked for, but the child starts with its parent's one hour and takes a new
  // deadline only when that is earlier.
  auto far = near.withTimeout(10h);
  EXPECT_EQ(far.deadline(), near.deadline());
  auto nearer = near.withTimeout(1min);
  EXPECT_LT(*nearer.deadline(), *near.deadline());
}

TEST(ContextTest, SleepReturnsFalseWhenTimeRunsOut) {
  auto ctx = Context::background();
  EXPECT_FALSE(ctx.sleepFor(1ms));
  EXPECT_FALSE(ctx.done());
}

TEST(ContextTest, SleepEndsAtTheDeadline) {
  auto ctx = Context::background().withTimeout(5ms);
  EXPECT_TRUE(ctx.sleepFor(1h));
  EXPECT_EQ(ctx.err()->kind, FaultKind::DeadlineExceeded);
}

TEST(ContextTest, CancelWakesASleeperOfAChild) {
  auto root = Context::background();
  auto child = root.withCancel();
  std::thread canceler([&] {
    std::this_thread::sleep_for(5ms);
    root.cancel();
  });
  // The longest duration there is also exercises the cap in sleepFor(); with no deadline set, the
  // cancel is what wakes this sleeper.
  EXPECT_TRUE(child.sleepFor(Context::Clock::duration::max()));
  canceler.join();
  EXPECT_EQ(child.err()->kind, FaultKind::Canceled);
}

TEST(ContextTest, AnInterruptCancelsTheWatchedContextAtTheNextCheckOfAnyContext) {
  auto watched = Context::background().withCancel();
  auto child = watched.withCancel();
  auto other = Context::background();
  Context::watchInterrupts(watched);
  Context::raiseInterrupt();
  // other is not watched, yet its check takes the mark and cancels watched, whose end passes on to
  // child.
  EXPECT_FALSE(other.done());
  EXPECT_TRUE(child.done());
  EXPECT_EQ(watched.err()->kind, FaultKind::Canceled);
  EXPECT_FALSE(other.done());
  Context::unwatchInterrupts();

  auto later = Context::background().withCancel();
  Context::raiseInterrupt();
  // This check takes the mark while no target is set, so nothing is canceled and no mark stays
  // behind for the next test.
  EXPECT_FALSE(later.done());
}

TEST(ContextTest, AnInterruptWakesASleeperOfAChild) {
  auto watched = Context::background().withCancel();
  Context::watchInterrupts(watched);
  auto child = watched.withTimeout(24h);
  std::thread raiser([] {
    std::this_thread::sleep_for(100ms);
    Context::raiseInterrupt();
  });
  auto start = Context::Clock::now();
  EXPECT_TRUE(child.sleepFor(24h));
  raiser.join();
  // Raising an interrupt notifies nobody; the sleeper finds the mark at its next 50 ms step, so
  // ten seconds leaves ample room for a slow machine.
  EXPECT_LT(Context::Clock::now() - start, 10s);
  EXPECT_EQ(child.err()->kind, FaultKind::Canceled);
  Context::unwatchInterrupts();
}

TEST(ContextTest, FirstEndStays) {
  auto ctx = Context::background().withDeadline(Context::Clock::now() - 1s);
  ctx.cancel();
  EXPECT_EQ(ctx.err()->kind, FaultKind::DeadlineExceeded);
}

}  // namespace
}  // namespace velkin::base
