// Cancellation and deadlines for one command: copies share one state; a child ends with its parent.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "base/fault/fault.h"

namespace velkin::base {

class Context {
 public:
  using Clock = std::chrono::steady_clock;

  // A root that never ends unless canceled.
  static Context background();

  // A child that ends when this one ends, when cancel() is called on it, or at the deadline.
  Context withCancel() const;
  Context withDeadline(Clock::time_point deadline) const;
  Context withTimeout(Clock::duration timeout) const { return withDeadline(Clock::now() + timeout); }

  // Ends this context and its children with a Canceled fault. Thread-safe; not async-signal-safe.
  void cancel() const;
  bool done() const;
  // Nothing while running; a Canceled or DeadlineExceeded fault once ended.
  FaultPtr err() const;
  std::optional<Clock::time_point> deadline() const;
  // Sleeps up to d; returns true when the context ended first (or had ended already).
  bool sleepFor(Clock::duration d) const;

  // Interrupts: raiseInterrupt() only marks one, so that a signal handler may call it; the next
  // check of any context (done, err, a sleep, which then wakes within interruptStep) cancels the
  // context given to watchInterrupts. One watched context per process.
  static void watchInterrupts(const Context& ctx);
  static void unwatchInterrupts();
  static void raiseInterrupt() noexcept;
  static constexpr std::chrono::milliseconds interruptStep{50};

  struct State;

 private:
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// Cancels the context when it goes out of scope, so that a deadline ends on every way out.
class CancelOnExit {
 public:
  explicit CancelOnExit(Context ctx) : ctx_(std::move(ctx)) {}
  ~CancelOnExit() { ctx_.cancel(); }
  CancelOnExit(const CancelOnExit&) = delete;
  CancelOnExit& operator=(const CancelOnExit&) = delete;

 private:
  Context ctx_;
};

}  // namespace velkin::base
