/*
 * Runs notifications --follow as a loop of list_events calls under an exclusive lock. follow()
 * checks the name, takes the lock, makes the link and chooses between the saved position and a
 * start from now; run() then opens a session when none is connected, call() fetches and decodes a
 * page, and deliver() prints it. A page's position is saved only after its lines are printed, so a
 * stop between the two repeats lines at the next start and loses none. run() sorts failures into
 * those waited out and those that end the command. Once the follower exists, follow() leaves only
 * through finish(), which frees the lock.
 */
#include "cli/follow/follower.h"

#include <algorithm>
#include <limits>

#include "base/files/files.h"
#include "cli/frame/debug_log.h"
#include "cli/failures/error_fault.h"
#include "cli/follow/follow_link.h"
#include "cli/connection/guard.h"
#include "cli/frame/output.h"
#include "cli/follow/watch_file.h"

namespace velkin::cli {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

namespace {

constexpr int64_t connectUnits = 50;     // connect and call are each limited to this
constexpr int64_t backoffCapUnits = 60;  // the longest backoff, and the longest rate-limit wait
constexpr int64_t busyUnits = 60;        // the busy wait without a retry-after
constexpr int64_t watchWaitSeconds = 6;  // the long poll while watch targets are known
constexpr int64_t restartMaxSeconds = 3600;
// 1 << 6 is 64 units, the first power of two above the cap of 60, so a larger shift would not
// lengthen the wait.
constexpr int maxShift = 6;
// The lock is renewed at least this often during waits, well inside its stale age of 120 seconds.
constexpr int64_t touchUnits = 30;
// Bounds a piece of waiting in real time, whatever length a unit has.
constexpr nanoseconds touchAtMost = 30s;

Error followerRunning() {
  Error e;
  e.exit = 1;
  e.code = "follower_running";
  e.message = "another velkin notifications --follow with this --name runs on this machine; stop it, or pass another --name";
  return e;
}

Error plainError(std::string code) {
  Error e;
  e.code = std::move(code);
  return e;
}

std::string htmlSafe(const json::Value& v) { return json::write(v, {.indent = false, .escapeHTML = true}); }

bool contextWait(const base::Context& ctx, nanoseconds d) { return ctx.sleepFor(d); }

// Cuts toward zero, so 999 microseconds count as 0.
int64_t wholeMillis(nanoseconds d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// The failures the MCP redirect guard and the host check give: a retry cannot mend them.
bool redirectOrHost(const Error& e) {
  // The code alone does not decide: a failure with the redirect's code but another message can
  // still be retried.
  const Error& redirect = errRedirect();
  return e.code == "unrecognized_host" || (e.code == redirect.code && e.message == redirect.message);
}

// Exit 7 is retried whatever its code, exit 9 unless the output failed, and any other exit only
// with the code "unexpected". Callers ask redirectOrHost first, since an unrecognized_host with
// exit 7 would pass here.
bool retried(const Error& e) {
  if (e.exit == 7) return true;
  if (e.exit == 9) return e.code != "output_failed";
  return e.code == "unexpected";
}

}  // namespace

Error positionWriteFailed() {
  Error e;
  e.exit = 1;
  e.code = "position_write_failed";
  e.message = "cannot save the position file in the configuration folder";
  return e;
}

Error unreadableAnswer() {
  Error e;
  e.exit = 9;
  e.code = "unknown";
  e.message = "the server sent an answer this command line cannot read";
  return e;
}

// The name becomes part of the file name follow-<name>.json, so dots, slashes and upper-case
// letters are refused.
bool validFollowName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

follower::follower(App& app, std::string path, std::unique_ptr<base::HeldLock> lock, std::unique_ptr<followLink> link,
                   followClock clock)
    : statePath(std::move(path)), app_(app), lock_(std::move(lock)), link_(std::move(link)), clock_(std::move(clock)) {
  if (!clock_.wait) clock_.wait = contextWait;
}

// Turns a count of units into time and saturates where the product would overflow: with a unit of
// one second, counts above 9223372036 give the maximum. The unit must not be zero, as the bound
// divides by it; follow() replaces the default only by a positive one.
nanoseconds follower::units(int64_t n) const {
  if (n <= 0) return nanoseconds(0);
  int64_t unit = second.count();
  if (n > std::numeric_limits<int64_t>::max() / unit) return nanoseconds::max();
  return nanoseconds(n * unit);
}

nanoseconds follower::jitter(nanoseconds max) { return nanoseconds(app_.jitter(max.count())); }

void follower::closeSession(const base::Context& ctx) { link_->close(ctx.withTimeout(units(connectUnits))); }

void follower::touch() {
  // A failed renewal is ignored; the next turn renews the lock again.
  if (lock_) (void)lock_->touch();
}

Result follower::printLines(const std::vector<std::string>& lines) {
  // A page without lines makes no write at all, so a closed output is noticed only with the next
  // line.
  if (lines.empty()) return std::nullopt;
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += '\n';
  }
  if (!app_.stdOut->write(out)) return outputFailed();
  return std::nullopt;
}

Result follower::save() {
  if (writeFollowState(statePath, state)) return positionWriteFailed();
  touch();
  return std::nullopt;
}

Result follower::reloadTargets(followFilters& filters) {
  if (watchFile.empty()) return std::nullopt;
  // Read into a list of its own, so a failed read leaves the filters as they were.
  std::vector<std::string> targets;
  if (auto failure = readWatchFile(watchFile, targets)) return failure;
  if (targets != filters.Subscriptions) {
    // The states belong to the old targets by place in the list. Clearing them makes the next call
    // return without a long wait and its states print again.
    lastStates.clear();
    filters.Subscriptions = std::move(targets);
  }
  return std::nullopt;
}

// Failures made here carry no client fault, so run() does not take them for a broken session.
follower::called follower::call(const base::Context& ctx) {
  base::Context callCtx = ctx.withTimeout(units(connectUnits));
  if (auto failure = reloadTargets(state.Filters)) return {nullptr, failure, {}};
  json::Object arguments = state.Filters.input(state.Position);
  if (!state.Filters.Subscriptions.empty())
    arguments.set("wait_seconds", lastStates.empty() || state.Position.empty() ? 0 : watchWaitSeconds);
  followCall got = link_->call(callCtx, arguments);
  if (got.failure) return {got.client, got.failure, {}};
  auto page = decodeStreamPage(got.content);
  // An empty position means "from now"; saving one would silently give up the follower's place.
  if (!page || page->Position.empty()) return {nullptr, unreadableAnswer(), {}};
  return {nullptr, std::nullopt, std::move(*page)};
}

// Everything that can reject the page comes before printLines, so a rejected page prints nothing
// and leaves the remembered states, due items and position untouched.
std::pair<bool, Result> follower::deliver(const streamPage& page) {
  auto started = std::chrono::steady_clock::now();
  if (page.Restart && (page.Restart->Type != "server_restart" || page.Restart->RetryAfterSeconds < 1 ||
                       page.Restart->RetryAfterSeconds > restartMaxSeconds))
    return {false, unreadableAnswer()};
  if (page.Subscriptions.size() != state.Filters.Subscriptions.size()) return {false, unreadableAnswer()};

  std::vector<std::string> lines;
  // Without watch targets both lists are empty, so no subscriptions line is made.
  bool statesChanged = page.Subscriptions != lastStates;
  if (statesChanged) {
    json::Array states;
    for (const auto& s : page.Subscriptions) states.push_back(core::encode(s));
    json::Object line = json::Object::record();
    line.set("subscriptions", std::move(states));
    lines.push_back(htmlSafe(line));
  }
  std::set<core::dueKey> pageDue;
  size_t dueLines = 0;
  for (const auto& due : page.Due) {
    core::dueKey key = core::keyOf(due);
    // An item prints only if neither this page nor the last one had it. Its key is recorded even
    // when it is not printed, so lastDue becomes exactly what stands now, and an item that leaves
    // for one page prints again on its return.
    if (!pageDue.count(key) && !lastDue.count(key)) {
      lines.push_back(htmlSafe(core::encode(due)));
      ++dueLines;
    }
    pageDue.insert(std::move(key));
  }
  for (const auto& event : page.Events) {
    // Events are passed on as the server's JSON without the HTML escaping of the other lines.
    auto compact = json::compact(event);
    if (!compact) return {false, unreadableAnswer()};
    lines.push_back(std::move(*compact));
  }
  if (page.Restart) lines.push_back(htmlSafe(core::encode(*page.Restart)));
  // A page whose due items were all printed before also counts as empty here.
  if (lines.empty() && heartbeat) lines.push_back(R"({"heartbeat":true})");
  if (auto failure = printLines(lines)) return {false, failure};

  lastDue = std::move(pageDue);
  lastStates = page.Subscriptions;
  state.Position = page.Position;
  if (auto failure = save()) return {false, failure};
  auto took = std::chrono::steady_clock::now() - started;
  event(base::Context::background(), *app_.logger, "stream.page",
        {{"events", json::Value(static_cast<int64_t>(page.Events.size()))},
         {"more", json::Value(page.More)},
         {"duration_ms", json::Value(wholeMillis(took))}});
  // These count troubles since the last delivered page, so the next failure starts again with the
  // shortest wait and a new note.
  attempts_ = 0;
  lostSessions_ = 0;
  positionRefusals_ = 0;
  retryNoted_ = false;
  busyNoted_ = false;
  // A heartbeat or a restart line alone does not end --once.
  bool done = once && (!page.Events.empty() || statesChanged || dueLines > 0);
  return {done, std::nullopt};
}

bool follower::sleep(const base::Context& ctx, const Error& failure, nanoseconds delay) {
  event(ctx, *app_.logger, "stream.retry",
        {{"error_code", json::Value(failure.code)},
         {"error_reason", json::Value(failure.reasonOrCode())},
         {"delay_ms", json::Value(wholeMillis(delay))},
         {"attempt", json::Value(static_cast<int64_t>(attempts_))}});
  nanoseconds chunk = std::min(units(touchUnits), touchAtMost);
  // A piece of zero length would never shorten what is left, and the loop would not end.
  if (chunk <= 0ns) chunk = touchAtMost;
  nanoseconds left = delay;
  // Waited in pieces, renewing the lock between them, so a long wait never lets it go stale.
  while (left > 0ns) {
    nanoseconds piece = std::min(left, chunk);
    if (clock_.wait(ctx, piece)) return false;
    left -= piece;
    if (left > 0ns) touch();
  }
  // Also catches a context that ended although no time had to be waited.
  return !ctx.done();
}

// Waits between half and the whole of a doubling base. At the fourth failure in a row the shift is
// 3 and the base 8 units, so the wait is 4 to 8 units; from the seventh on it is 30 to 60. A
// positive retry-after of a rate limit replaces this, up to the same cap, but the attempt still
// counts.
bool follower::backoff(const base::Context& ctx, const Error& failure) {
  int shift = std::min(attempts_, maxShift);
  ++attempts_;
  nanoseconds cap = units(backoffCapUnits);
  nanoseconds base = std::min(units(int64_t{1} << shift), cap);
  nanoseconds half = base / 2;
  nanoseconds delay = half + jitter(half);
  if (failure.code == "rate_limited" && failure.retryAfter && *failure.retryAfter > 0)
    delay = std::min(units(*failure.retryAfter), cap);
  if (!retryNoted_) {
    retryNoted_ = true;
    app_.note("the call to the server failed; trying again, waiting longer each time");
  }
  return sleep(ctx, failure, delay);
}

Result follower::run(const base::Context& ctx) {
  while (!ctx.done()) {
    touch();
    if (!link_->connected()) {
      // States from an earlier session are not carried over: the first call on the new one does
      // not wait, and its states print again.
      lastStates.clear();
      if (Result failure = link_->open(ctx.withTimeout(units(connectUnits)))) {
        if (ctx.done()) return std::nullopt;
        if (redirectOrHost(*failure) || !retried(*failure)) return failure;
        if (!backoff(ctx, *failure)) return std::nullopt;
        continue;
      }
    }
    called got = call(ctx);
    // A page that arrives as ctx ends is neither printed nor saved, so the stored position still
    // stands before it.
    if (ctx.done()) return std::nullopt;
    if (!got.failure) {
      auto [done, failure] = deliver(got.page);
      if (failure) return failure;
      if (done) return std::nullopt;
      if (got.page.Restart) {
        closeSession(ctx);
        nanoseconds wait = units(got.page.Restart->RetryAfterSeconds);
        // Adds up to a fifth, so 100 units become 100 to 120 and followers do not all return at
        // the same moment.
        wait += jitter(wait / 5);
        if (!sleep(ctx, plainError("server_restart"), wait)) return std::nullopt;
      }
      continue;
    }
    const Error& failure = *got.failure;
    if (got.client && base::hasFault(got.client, base::FaultKind::SessionGone)) {
      closeSession(ctx);
      // The first loss since a delivered page reconnects at once; further ones wait, or a server
      // that keeps dropping sessions would be called without pause.
      if (++lostSessions_ == 1) continue;
      if (!backoff(ctx, failure)) return std::nullopt;
      continue;
    }
    if (failure.reason == "position_invalid") {
      app_.note("the saved position could not be used; following from now");
      if (auto printing = printLines({R"({"gap":true})"})) return printing;
      // The cleared position is saved as well, so a later follower does not offer the refused one
      // again. Due items still standing will print once more, as lastDue is cleared too.
      state.Position.clear();
      lastDue.clear();
      lastStates.clear();
      if (auto saving = save()) return saving;
      // A server that refuses every position would otherwise be asked again at once, for ever.
      if (++positionRefusals_ >= 2 && !backoff(ctx, failure)) return std::nullopt;
      continue;
    }
    // Must come before the general retry, which would cap the wait at 60 units. This wait follows
    // the server's number uncapped, keeps the session open and does not lengthen later backoffs.
    if (failure.reason == "too_many_listeners") {
      int64_t seconds = failure.retryAfter && *failure.retryAfter > 0 ? *failure.retryAfter : busyUnits;
      if (!busyNoted_) {
        busyNoted_ = true;
        app_.note("too many followers or calls; waiting " + std::to_string(seconds) + " seconds before the next call");
      }
      if (!sleep(ctx, failure, units(seconds))) return std::nullopt;
      continue;
    }
    if (redirectOrHost(failure) || !retried(failure)) return failure;
    // A client fault means the connection itself failed, so the next turn opens a new session; a
    // failure reported by the server keeps the present one.
    if (got.client) closeSession(ctx);
    if (!backoff(ctx, failure)) return std::nullopt;
  }
  return std::nullopt;
}

void follower::finish(const base::Context& ctx) {
  if (link_ && link_->connected()) {
    if (ctx.done())
      link_->drop();
    else
      closeSession(ctx);
  }
  // Freed last, so another follower of the name can start only when this one is done with its
  // session.
  if (lock_) lock_->release();
}

Result follow(App& app, const base::Context& ctx, const followOptions& options, const followSeams& seams) {
  std::string name = options.name.isSet ? options.name.value : "default";
  if (!validFollowName(name)) return usageError("--name takes 1 to 40 lowercase letters, digits, - and _");
  if (auto failure = app.resolve()) return failure;
  app.tool = "list_events";

  std::string dir = app.configDir();
  if (dir.empty()) return positionWriteFailed();
  if (base::makePrivateDir(dir)) return positionWriteFailed();
  std::string statePath = base::joinPath(dir, "follow-" + name + ".json");
  // The wait of 0 refuses a second follower at once instead of queueing it. The lock is taken
  // before the state file is read, so no other follower moves the position in between.
  base::LockOutcome locked = base::lockFileExclusive(ctx, statePath + ".lock", 0ns, seams.lock);
  if (locked.status == base::LockOutcome::Status::Busy) return followerRunning();
  if (locked.status != base::LockOutcome::Status::Taken) {
    if (ctx.done()) return std::nullopt;
    if (const Error* e = asError(locked.fault)) return *e;
    return positionWriteFailed();
  }

  std::unique_ptr<followLink> link;
  auto makeLink = seams.link ? seams.link : sessionLink;
  if (auto failure = makeLink(app, ctx, link)) return failure;
  follower f(app, statePath, std::move(locked.lock), std::move(link), seams.clock);
  f.once = options.once;
  f.heartbeat = options.heartbeat;
  if (app.followSecond > 0ns) f.second = app.followSecond;

  followFilters filters = options.filters();
  if (options.watchFile.isSet) {
    if (!options.watch.items.empty() || options.watchFile.value.empty()) {
      f.finish(ctx);
      return watchFileUsage();
    }
    f.watchFile = options.watchFile.value;
    // The file's targets must be in the filters before they are compared with the saved ones;
    // otherwise a follower with a watch file would never resume.
    if (auto failure = f.reloadTargets(filters)) {
      f.finish(ctx);
      return failure;
    }
  }

  SavedFollowState saved = readFollowState(statePath);
  f.state.Version = 1;
  f.state.Endpoint = app.endpoint;
  f.state.Filters = filters;
  Result result;
  // The endpoints are compared as text, so one more slash at the end already counts as another
  // endpoint.
  if (saved.valid && saved.state.Endpoint == app.endpoint && saved.state.Filters.equal(filters)) {
    f.state.Position = saved.state.Position;
  } else if (saved.present) {
    app.note("the saved position is for other filters or another endpoint, or cannot be read; following from now");
    // The gap line tells the reader that items may have been missed. A missing state file gives
    // none, as there was no earlier position to lose.
    result = f.printLines({R"({"gap":true})"});
    if (!result) result = f.save();
  }
  if (!result) result = f.run(ctx);
  f.finish(ctx);
  return result;
}

}  // namespace velkin::cli
