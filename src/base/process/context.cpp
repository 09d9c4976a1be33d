/*
 * Keeps cancellation as a tree of shared states: a parent holds weak links to its children, and
 * finish() carries one fault down from a state to those below it. There is no timer; a passed
 * deadline or a raised interrupt takes effect only when some call looks for it, as done(), err()
 * and sleepFor() do through checkDeadline() and takeInterrupt(). Each state has its own mutex, and
 * finish() must be called with none of them held.
 */
#include "base/process/context.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace velkin::base {

struct Context::State {
  std::mutex mu;
  std::condition_variable cv;
  bool ended = false;
  FaultPtr err;
  std::optional<Clock::time_point> deadline;
  std::vector<std::weak_ptr<State>> children;
};

namespace {

using State = Context::State;
using Clock = Context::Clock;

// Ends the state and its children with err; a state that has ended keeps its first fault.
void finish(const std::shared_ptr<State>& state, const FaultPtr& err) {
  std::vector<std::weak_ptr<State>> children;
  {
    std::lock_guard<std::mutex> lock(state->mu);
    if (state->ended) return;
    state->ended = true;
    state->err = err;
    // The list is taken out under the lock and walked after it, so a parent's mutex is never held
    // while a child's is taken.
    children.swap(state->children);
  }
  state->cv.notify_all();
  for (auto& weak : children)
    if (auto child = weak.lock()) finish(child, err);
}

FaultPtr canceledFault() { return makeFault(FaultKind::Canceled, "context canceled"); }
FaultPtr deadlineFault() { return makeFault(FaultKind::DeadlineExceeded, "context deadline exceeded"); }

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the interrupt mark");
std::atomic<bool> interruptRaised{false};
std::atomic<bool> interruptWatched{false};
std::mutex interruptMu;
std::weak_ptr<State> interruptTarget;  // guarded by interruptMu

// Cancels the watched context once an interrupt has been raised; a load and nothing more otherwise.
void takeInterrupt() {
  // Several threads may see the mark; the exchange lets one of them take it, so one interrupt
  // cancels once.
  if (!interruptRaised.load(std::memory_order_acquire) || !interruptRaised.exchange(false)) return;
  std::shared_ptr<State> target;
  {
    std::lock_guard<std::mutex> lock(interruptMu);
    target = interruptTarget.lock();
  }
  if (target) finish(target, canceledFault());
}

// Ends the state when its deadline has passed; true when it has ended by now.
bool checkDeadline(const std::shared_ptr<State>& state) {
  takeInterrupt();
  bool expired = false;
  {
    std::lock_guard<std::mutex> lock(state->mu);
    if (state->ended) return true;
    expired = state->deadline && Clock::now() >= *state->deadline;
  }
  if (expired) finish(state, deadlineFault());
  return expired;
}

}  // namespace

Context Context::background() { return Context(std::make_shared<State>()); }

Context Context::withCancel() const {
  auto child = std::make_shared<State>();
  FaultPtr inherited;
  {
    std::lock_guard<std::mutex> lock(state_->mu);
    // The deadline is copied, so a child expires by its own check even if the parent is never
    // asked or is gone.
    child->deadline = state_->deadline;
    // Whether the parent has ended and whether the child is linked are settled under one lock, so
    // a cancel of the parent is either inherited here or finds the child in the list.
    if (state_->ended) {
      inherited = state_->err;
    } else {
      auto& list = state_->children;
      // Links to destroyed children are dropped here, or a long-lived parent would gather one for
      // each child it ever had.
      list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
                 list.end());
      list.push_back(child);
    }
  }
  if (inherited) finish(child, inherited);
  return Context(child);
}

Context Context::withDeadline(Clock::time_point deadline) const {
  Context child = withCancel();
  {
    std::lock_guard<std::mutex> lock(child.state_->mu);
    auto& d = child.state_->deadline;
    if (!d || deadline < *d) d = deadline;
  }
  checkDeadline(child.state_);
  return child;
}

void Context::cancel() const { finish(state_, canceledFault()); }

bool Context::done() const { return checkDeadline(state_); }

FaultPtr Context::err() const {
  checkDeadline(state_);
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->err;
}

std::optional<Context::Clock::time_point> Context::deadline() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->deadline;
}

bool Context::sleepFor(Clock::duration d) const {
  auto now = Clock::now();
  // now + d would overflow for a huge d such as duration::max(), so the end is capped at the last
  // time point.
  auto until = d >= Clock::time_point::max() - now ? Clock::time_point::max() : now + d;
  for (;;) {
    takeInterrupt();
    std::unique_lock<std::mutex> lock(state_->mu);
    if (state_->deadline && *state_->deadline < until) until = *state_->deadline;
    // While interrupts are watched, a sleeper looks for one at every step.
    auto step = until;
    if (interruptWatched.load(std::memory_order_relaxed)) step = std::min(until, Clock::now() + interruptStep);
    state_->cv.wait_until(lock, step, [&] { return state_->ended; });
    if (state_->ended) return true;
    // A step that ended short of until was only a look for interrupts; while they are watched, a
    // 120 ms sleep takes steps of about 50, 50 and 20 ms.
    if (step == until) break;
  }
  return checkDeadline(state_);
}

void Context::watchInterrupts(const Context& ctx) {
  std::lock_guard<std::mutex> lock(interruptMu);
  // A mark left from before this watch must not cancel the new context.
  interruptRaised.store(false);
  interruptTarget = ctx.state_;
  interruptWatched.store(true);
}

void Context::unwatchInterrupts() {
  std::lock_guard<std::mutex> lock(interruptMu);
  interruptWatched.store(false);
  interruptTarget.reset();
  interruptRaised.store(false);
}

void Context::raiseInterrupt() noexcept { interruptRaised.store(true, std::memory_order_release); }

}  // namespace velkin::base
