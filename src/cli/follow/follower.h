// The event follower of notifications --follow: holds the follow lock, resumes from the saved
// position, long-polls list_events and prints one compact JSON line per new item, saving the position
// after each page; reconnects after failures a retry can mend and stops on the others.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/json/json.h"
#include "base/files/lock_file.h"
#include "cli/frame/app.h"
#include "cli/failures/error.h"
#include "cli/follow/follow_options.h"
#include "cli/follow/follow_state.h"
#include "cli/follow/stream_page.h"
#include "records/event_records.h"

namespace velkin::cli {

// What one list_events call gave.
struct [[nodiscard]] followCall {
  base::FaultPtr client;  // the MCP client's own failure, when the client failed
  Result failure;         // set whenever the call failed
  std::string content;    // on success: the structured content as JSON text
};

// The follower's connection to the server: at most one MCP session at a time.
class followLink {
 public:
  virtual ~followLink() = default;
  // Opens a new session; ctx carries the connect deadline.
  virtual Result open(const base::Context& ctx) = 0;
  virtual bool connected() const = 0;
  // Calls list_events on the open session with the arguments; ctx carries the call's deadline.
  virtual followCall call(const base::Context& ctx, const json::Object& arguments) = 0;
  // Closes the session (unless it broke) and forgets it; ctx carries the deadline of the close.
  virtual void close(const base::Context& ctx) = 0;
  // Forgets the session without closing it, once the command's context has ended.
  virtual void drop() = 0;
};

// Time as the follower meets it; tests replace it. The jitter of its waits is the app's.
struct followClock {
  // Waits d, or less when ctx ends first; true when ctx ended. Empty: the context's own wait.
  std::function<bool(const base::Context& ctx, std::chrono::nanoseconds d)> wait;
};

// What the setup takes from outside besides the app; the defaults are the real ones.
struct followSeams {
  // Makes the connection of the follower, or gives the failure that keeps it from being made (such
  // as an unusable static token). Empty: the MCP session of the app.
  std::function<Result(App& app, const base::Context& ctx, std::unique_ptr<followLink>& link)> link;
  followClock clock;
  base::LockSettings lock;
};

// exit 1 "position_write_failed".
Error positionWriteFailed();
// exit 9 "unknown": a page this client cannot read.
Error unreadableAnswer();

class follower {
 public:
  follower(App& app, std::string statePath, std::unique_ptr<base::HeldLock> lock, std::unique_ptr<followLink> link,
           followClock clock);
  follower(const follower&) = delete;
  follower& operator=(const follower&) = delete;

  std::string watchFile;
  std::vector<core::SubscriptionState> lastStates;  // of the last delivered page; empty: unknown
  std::set<core::dueKey> lastDue;
  std::string statePath;
  followState state;
  bool once = false;
  bool heartbeat = false;
  std::chrono::nanoseconds second{std::chrono::seconds(1)};

  // The loop; ends with nothing when ctx ends or --once is done.
  Result run(const base::Context& ctx);
  // Prints each line and a line feed in one write.
  Result printLines(const std::vector<std::string>& lines);
  Result save();
  // Renews the follow lock; a failure is ignored.
  void touch();
  // Replaces the filters' targets by the watch file's when they differ.
  Result reloadTargets(followFilters& filters);
  // On the way out: closes the session, or only drops it once ctx has ended; then frees the lock.
  void finish(const base::Context& ctx);

 private:
  struct [[nodiscard]] called {
    base::FaultPtr client;
    Result failure;
    streamPage page;
  };
  called call(const base::Context& ctx);
  // done, or the failure that stops the loop.
  std::pair<bool, Result> deliver(const streamPage& page);
  // false when ctx ended during the wait.
  bool backoff(const base::Context& ctx, const Error& failure);
  bool sleep(const base::Context& ctx, const Error& failure, std::chrono::nanoseconds delay);
  std::chrono::nanoseconds units(int64_t n) const;
  void closeSession(const base::Context& ctx);
  std::chrono::nanoseconds jitter(std::chrono::nanoseconds max);

  App& app_;
  std::unique_ptr<base::HeldLock> lock_;
  std::unique_ptr<followLink> link_;
  followClock clock_;
  int attempts_ = 0;
  int lostSessions_ = 0;
  int positionRefusals_ = 0;
  bool retryNoted_ = false;
  bool busyNoted_ = false;
};

// The whole of notifications --follow; nothing means exit 0.
Result follow(App& app, const base::Context& ctx, const followOptions& options, const followSeams& seams = {});

// A follow name is 1 to 40 lower-case letters, digits, - and _.
bool validFollowName(std::string_view name);

}  // namespace velkin::cli
