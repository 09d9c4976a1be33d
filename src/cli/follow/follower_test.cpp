/*
 * Drives cli::follow from setup to exit against a scripted server and compares what it did.
 * FollowerTest::follow() runs a real App in a temporary configuration folder, with ScriptedLink
 * for the connection and a wait that only records, so the state file and the lock are real while
 * no network or waiting time is needed. A test queues Answers in the Script, runs follow(), and
 * then checks the log, the call arguments, the printed lines and the saved file. When the answers
 * run out, the link cancels the script's context, which ends the endless loop without a failure.
 * Such a run therefore shows one call more than was queued.
 */
#include "cli/follow/follower.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/files/temp_dir_testing.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using base::testing::readText;
using base::testing::TempDir;
using base::testing::writeText;
using std::chrono::nanoseconds;

constexpr const char* endpoint = "https://mcp.test/mcp";
constexpr const char* gapLine = R"({"gap":true})";

// One scripted answer to a list_events call.
struct Answer {
  std::string page;
  Result failure;
  // Set when the client itself broke, which makes the follower close the session; a failure
  // without it stands for a refusal by the server and keeps the session.
  base::FaultPtr client;
  std::function<void()> before;  // runs when the call arrives
};

Answer pageAnswer(std::string page) { return Answer{std::move(page), std::nullopt, nullptr, nullptr}; }

Answer failing(Error e, base::FaultPtr client = nullptr) { return Answer{"", std::move(e), std::move(client), nullptr}; }

// The message "m" differs from the redirect guard's, so "unreachable" made here counts as a
// failure worth a retry.
Error errorOf(int exit, std::string code, std::string reason = "", std::optional<int64_t> retryAfter = std::nullopt) {
  Error e;
  e.exit = exit;
  e.code = std::move(code);
  e.message = "m";
  e.reason = std::move(reason);
  e.retryAfter = retryAfter;
  return e;
}

base::FaultPtr sessionGone() { return base::makeFault(base::FaultKind::SessionGone, "session not found"); }

// What the follower did, in order: "open", "call", "close", "drop", "wait <ms>".
struct Script {
  std::deque<Answer> answers;
  // One result for each open; an empty result, or an empty queue, lets the open succeed.
  std::deque<Result> opens;
  std::vector<json::Object> calls;
  std::vector<std::string> log;
  // Cancelled by the link when the answers run out, or by a test that plays an interrupt.
  base::Context ctx = base::Context::background().withCancel();
  // Kept here and not in the link, because the follower owns the link and it is gone when the test
  // looks at the outcome.
  bool connected = false;
};

class ScriptedLink : public followLink {
 public:
  explicit ScriptedLink(std::shared_ptr<Script> s) : s_(std::move(s)) {}
  Result open(const base::Context&) override {
    s_->log.push_back("open");
    Result r;
    if (!s_->opens.empty()) {
      r = s_->opens.front();
      s_->opens.pop_front();
    }
    s_->connected = !r;
    return r;
  }
  bool connected() const override { return s_->connected; }
  followCall call(const base::Context&, const json::Object& arguments) override {
    s_->log.push_back("call");
    s_->calls.push_back(arguments);
    // The failure returned here is never judged: run() checks the context first after a call and
    // ends with nothing.
    if (s_->answers.empty()) {
      s_->ctx.cancel();
      return {nullptr, errorOf(1, "unexpected"), ""};
    }
    Answer a = s_->answers.front();
    s_->answers.pop_front();
    // Runs after the arguments were recorded and before the answer is returned, so a file changed
    // here is first seen by the follower's next step.
    if (a.before) a.before();
    return {a.client, a.failure, a.page};
  }
  void close(const base::Context&) override {
    s_->log.push_back("close");
    s_->connected = false;
  }
  void drop() override {
    s_->log.push_back("drop");
    s_->connected = false;
  }

 private:
  std::shared_ptr<Script> s_;
};

// Builds the page text; page("p1", "\"more\":true") gives {"position":"p1","more":true}.
std::string page(std::string position, std::string rest = "") {
  return R"({"position":")" + position + "\"" + (rest.empty() ? "" : "," + rest) + "}";
}

class FollowerTest : public ::testing::Test {
 protected:
  TempDir tmp;
  RunHarness h;
  // Shared with each link the fixture makes. Assigning a fresh Script to it starts a test over
  // with a new, uncancelled context, while the temporary folder and the state file in it stay.
  std::shared_ptr<Script> script = std::make_shared<Script>();
  followOptions options;
  App app;
  bool jitterAtMost = false;   // the jitter takes its largest value, else 0
  nanoseconds unit = 1s;       // the waits are only recorded, so a whole second costs nothing
  std::function<void(nanoseconds)> onWait;
  base::LockSettings lockSettings;
  std::shared_ptr<base::Writer> stdoutInstead;

  std::string statePath() const { return tmp / "follow-default.json"; }

  // Fills the configuration folder and, unless the test has set one, the endpoint, then runs the
  // whole command. The App is a member so that a test can read what the command left in it.
  Result follow() {
    h.env["VELKIN_CONFIG_DIR"] = tmp.path();
    if (!h.env.count("VELKIN_ENDPOINT")) h.env["VELKIN_ENDPOINT"] = endpoint;
    Options o = h.options();
    o.FollowSecond = unit;
    if (stdoutInstead) o.Stdout = stdoutInstead;
    app = newApp(o);
    followSeams seams;
    seams.link = [this](App&, const base::Context&, std::unique_ptr<followLink>& link) -> Result {
      link = std::make_unique<ScriptedLink>(script);
      return std::nullopt;
    };
    seams.clock.wait = [this](const base::Context& ctx, nanoseconds d) {
      script->log.push_back("wait " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
      if (onWait) onWait(d);
      // Reports the context after onWait has run, so a cancel made inside the hook looks like an
      // interrupt during the wait.
      return ctx.done();
    };
    seams.clock.jitter = [this](int64_t max) { return jitterAtMost ? max : 0; };
    seams.lock = lockSettings;
    return cli::follow(app, script->ctx, options, seams);
  }

  std::vector<std::string> out() const { return linesOf(h.stdoutText()); }
  std::string argumentsOf(size_t call) const { return json::write(script->calls.at(call)); }
  // The whole waits between other steps, in milliseconds.
  std::vector<int64_t> waits() const {
    // The follower waits in pieces of at most 30 units, so one wait of 60 seconds is logged as two
    // entries of 30000. Neighbouring entries are added up to 60000; any other step between them
    // starts a new total.
    std::vector<int64_t> totals;
    bool inWait = false;
    for (const auto& entry : script->log) {
      if (entry.rfind("wait ", 0) == 0) {
        int64_t ms = std::stoll(entry.substr(5));
        if (inWait)
          totals.back() += ms;
        else
          totals.push_back(ms);
        inWait = true;
      } else {
        inWait = false;
      }
    }
    return totals;
  }
  // The log without its waits, for tests that care only about the order of opens, calls and
  // closes.
  std::vector<std::string> steps() const {
    std::vector<std::string> s;
    for (const auto& entry : script->log)
      if (entry.rfind("wait ", 0) != 0) s.push_back(entry);
    return s;
  }
  // Goes through the real writer, so a resumed state has the very form a follower leaves behind.
  void saveState(const std::string& ep, const followFilters& filters, const std::string& position) {
    followState s;
    s.Endpoint = ep;
    s.Filters = filters;
    s.Position = position;
    ASSERT_FALSE(writeFollowState(statePath(), s));
  }
};

// The first call has no position: it sends no "after" and does not wait. The second, which ends
// the run, carries "p1" and the long wait. The event loses its space but keeps its key order, b
// before a.
TEST_F(FollowerTest, FirstCallStartsFromNowAndSavesThePagePosition) {
  script->answers.push_back(pageAnswer(page("p1", R"("events":[{"b": 1,"a":"x"}])")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(argumentsOf(0), R"({"reach":"mine","wait_seconds":0,"limit":100})");
  EXPECT_EQ(argumentsOf(1), R"({"reach":"mine","wait_seconds":20,"limit":100,"after":"p1"})");
  EXPECT_EQ(out(), std::vector<std::string>{R"({"b":1,"a":"x"})"});
  EXPECT_EQ(readText(statePath()),
            R"({"version":1,"endpoint":"https://mcp.test/mcp","filters":{"reach":"mine","workspace_ids":[],)"
            R"("kinds":[],"project_id":"","category_id":"","life_area_id":"","exclude_agent":""},"position":"p1"})");
  EXPECT_EQ(h.stderrText(), "");
  EXPECT_EQ(app.tool, "list_events");
}

// A matching file resumes silently: the first call already sends "saved-7" with the long wait, and
// neither a gap line nor an event is printed.
TEST_F(FollowerTest, ResumesFromTheSavedPositionWhenFiltersAndEndpointMatch) {
  options.kinds.set("task.done");
  saveState(endpoint, options.filters(), "saved-7");
  EXPECT_FALSE(follow());
  EXPECT_EQ(argumentsOf(0), R"({"reach":"mine","wait_seconds":20,"limit":100,"after":"saved-7","kinds":["task.done"]})");
  EXPECT_EQ(h.stdoutText(), "");
}

// Each case leaves a file that exists but cannot be used, which must give one gap line, one note
// and a start from now.
TEST_F(FollowerTest, OtherEndpointOrFiltersOrADamagedFileGiveTheGapLine) {
  followOptions plain;
  struct Case {
    std::string name;
    std::function<void()> prepare;
  } cases[] = {
      {"endpoint with a slash more", [&] { saveState(std::string(endpoint) + "/", plain.filters(), "old"); }},
      {"other filters", [&] {
         followFilters f = plain.filters();
         f.Reach = "all";
         saveState(endpoint, f, "old");
       }},
      {"damaged", [&] { writeText(statePath(), "{\"version\":1,"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *script = Script{};
    // The harness keeps its output between runs, so each case gets new writers.
    h.out = std::make_shared<base::StringWriter>();
    h.err = std::make_shared<base::StringWriter>();
    c.prepare();
    std::string savedAtFirstCall;
    // Reads the state file as the first call arrives. The empty position must be on disk by then,
    // so that the old one is gone even if no page ever comes.
    script->answers.push_back(Answer{page("p1"), std::nullopt, nullptr, [&] { savedAtFirstCall = readText(statePath()); }});
    EXPECT_FALSE(follow());
    EXPECT_EQ(out(), std::vector<std::string>{gapLine});
    EXPECT_EQ(h.stderrText(),
              "velkin: the saved position is for other filters or another endpoint, or cannot be read; following from "
              "now\n");
    EXPECT_EQ(argumentsOf(0), R"({"reach":"mine","wait_seconds":0,"limit":100})");
    EXPECT_NE(savedAtFirstCall.find(R"("position":"")"), std::string::npos) << savedAtFirstCall;
  }
}

// The first run meets a fresh lock held by the test and must stop before it opens a session. The
// lock file is then dated 121 seconds back, just past the stale age of 120, and the second run
// takes it over.
TEST_F(FollowerTest, ASecondFollowerOfTheNameIsRefusedAndAStaleLockBroken) {
  auto held = base::lockFileExclusive(base::Context::background(), statePath() + ".lock", 0ns);
  ASSERT_EQ(held.status, base::LockOutcome::Status::Taken);
  auto refused = follow();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->exit, 1);
  EXPECT_EQ(refused->code, "follower_running");
  EXPECT_EQ(refused->message,
            "another velkin notifications --follow with this --name runs on this machine; stop it, or pass another --name");
  EXPECT_TRUE(script->log.empty());

  base::testing::setModified(statePath() + ".lock", std::chrono::system_clock::now() - 121s);
  EXPECT_FALSE(follow());
  EXPECT_EQ(steps(), (std::vector<std::string>{"open", "call", "drop"}));
  EXPECT_FALSE(held.lock->stillHeld()) << "the stale lock was broken";
}

// Covers the empty name, an upper-case letter, a space, a dot and 41 characters, one over the
// limit.
TEST_F(FollowerTest, BadNamesAreRefusedBeforeAnythingElse) {
  for (std::string name : std::vector<std::string>{"", "Upper", "a b", std::string(41, 'a'), "dot.name"}) {
    followOptions o;
    o.name.set(name);
    options = o;
    auto failure = follow();
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->exit, 2);
    EXPECT_EQ(failure->message, "--name takes 1 to 40 lowercase letters, digits, - and _");
  }
  options = followOptions{};
  // 37 letters and "_-9" make exactly 40 characters, the longest name accepted, and use each kind
  // of character allowed.
  options.name.set(std::string(37, 'z') + "_-9");
  script->answers.push_back(pageAnswer(page("p1")));
  EXPECT_FALSE(follow());
  EXPECT_TRUE(base::statPath(tmp / ("follow-" + std::string(37, 'z') + "_-9.json"), true));
}

// The first page holds a<b> twice and prints it once. The second still has it and adds c&d, so
// only c&d prints. The third no longer has a<b>, which forgets it, and so the fourth prints it
// again. The event at the end keeps its < and &, since only due lines and the like are escaped.
TEST_F(FollowerTest, DueItemsPrintOnceWhileTheyStandAndEscapeHTML) {
  auto due = [](std::string step) {
    return R"({"kind":"routine_step","step_id":")" + step + R"(","date":"2024-05-01","matches":[1]})";
  };
  script->answers.push_back(pageAnswer(page("p1", R"("due":[)" + due("a<b>") + "," + due("a<b>") + "]")));
  script->answers.push_back(pageAnswer(page("p2", R"("due":[)" + due("a<b>") + "," + due("c&d") + "]")));
  script->answers.push_back(pageAnswer(page("p3", R"("due":[)" + due("c&d") + "]")));
  script->answers.push_back(pageAnswer(page("p4", R"("due":[)" + due("a<b>") + "]")));
  script->answers.push_back(pageAnswer(page("p5", R"("events":[{"t":"<b>&"}])")));
  EXPECT_FALSE(follow());
  auto line = [](std::string step) {
    return R"({"kind":"routine_step","step_id":")" + step + R"(","date":"2024-05-01","matches":[1]})";
  };
  EXPECT_EQ(out(), (std::vector<std::string>{line("a\\u003cb\\u003e"), line("c\\u0026d"), line("a\\u003cb\\u003e"),
                                             R"({"t":"<b>&"})"}));
}

// The second page repeats the states and prints nothing. The client fault then closes the session,
// and the new one starts with unknown states, so the third page prints the same line again; the
// fourth prints because the state changed.
TEST_F(FollowerTest, SubscriptionLinesWhenStatesChangeAndAfterAReconnection) {
  options.watch.set("queue:q<1>");
  std::string watching = R"("subscriptions":[{"state":"watching","task_id":"t<1>"}])";
  script->answers.push_back(pageAnswer(page("p1", watching)));
  script->answers.push_back(pageAnswer(page("p2", watching)));
  script->answers.push_back(failing(errorOf(7, "unreachable"), base::makeFault(base::FaultKind::Network, "reset")));
  script->answers.push_back(pageAnswer(page("p3", watching)));
  script->answers.push_back(pageAnswer(page("p4", R"("subscriptions":[{"state":"ready","revision":2}])")));
  EXPECT_FALSE(follow());
  std::string first = R"({"subscriptions":[{"state":"watching","task_id":"t\u003c1\u003e"}]})";
  EXPECT_EQ(out(), (std::vector<std::string>{first, first, R"({"subscriptions":[{"state":"ready","revision":2}]})"}));
  // Watch targets: 0 without known states, else 6.
  EXPECT_EQ(script->calls[0].find("wait_seconds")->asNumber().text, "0");
  EXPECT_EQ(script->calls[1].find("wait_seconds")->asNumber().text, "6");
  // Index 3 is the first call after the reconnection, as index 2 is the one that failed.
  EXPECT_EQ(script->calls[3].find("wait_seconds")->asNumber().text, "0") << "after a reconnection";
  EXPECT_EQ(json::write(*script->calls[0].find("subscriptions")), R"(["queue:q<1>"])");
}

// Two targets but one state: the page is refused as a whole, so the event in it is not printed
// either.
TEST_F(FollowerTest, StateCountMustMatchTheTargets) {
  options.watch.set("a");
  options.watch.set("b");
  script->answers.push_back(pageAnswer(page("p1", R"("subscriptions":[{"state":"watching"}],"events":[1])")));
  auto failure = follow();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 9);
  EXPECT_EQ(failure->code, "unknown");
  EXPECT_EQ(failure->message, "the server sent an answer this command line cannot read");
  EXPECT_EQ(h.stdoutText(), "");
  EXPECT_FALSE(base::statPath(statePath(), true)) << "nothing saved";
}

// The second run finds the position saved by the first and resumes from it, which is why no gap
// line stands before the heartbeat. The page with an event prints only that event.
TEST_F(FollowerTest, HeartbeatForAnEmptyPageOnlyWhenAsked) {
  script->answers.push_back(pageAnswer(page("p1")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(h.stdoutText(), "");
  options.heartbeat = true;
  *script = Script{};
  script->answers.push_back(pageAnswer(page("p1")));
  script->answers.push_back(pageAnswer(page("p2", R"("events":[{}])")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(out(), (std::vector<std::string>{R"({"heartbeat":true})", "{}"}));
}

// The heartbeat of the first page does not count as an item, so the follower goes on to the second
// and prints both of its events. The third answer stays unused, and the saved position is that of
// the last printed page.
TEST_F(FollowerTest, OnceEndsAfterTheFirstPageWithAnItem) {
  options.once = true;
  options.heartbeat = true;
  script->answers.push_back(pageAnswer(page("p1")));
  script->answers.push_back(pageAnswer(page("p2", R"("events":[1,2])")));
  script->answers.push_back(pageAnswer(page("p3", R"("events":[3])")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(out(), (std::vector<std::string>{R"({"heartbeat":true})", "1", "2"}));
  EXPECT_EQ(steps(), (std::vector<std::string>{"open", "call", "call", "close"})) << "closed on a normal end";
  EXPECT_NE(readText(statePath()).find(R"("position":"p2")"), std::string::npos);
}

// The page's lines are printed and saved before the session is closed for the restart, so the call
// after the wait goes on from "p1". The wait is 100 units plus the largest jitter, 100 / 5 = 20,
// which gives 120000 milliseconds.
TEST_F(FollowerTest, APlannedRestartIsWaitedOut) {
  jitterAtMost = true;
  script->answers.push_back(pageAnswer(page("p1", R"("events":[1],"restart":{"type":"server_restart","retry_after_seconds":100})")));
  script->answers.push_back(pageAnswer(page("p2")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(out(), (std::vector<std::string>{"1", R"({"type":"server_restart","retry_after_seconds":100})"}));
  EXPECT_EQ(steps(), (std::vector<std::string>{"open", "call", "close", "open", "call", "call", "drop"}));
  EXPECT_EQ(waits(), std::vector<int64_t>{120000}) << "100 units and at most a fifth more";
  EXPECT_EQ(argumentsOf(1), R"({"reach":"mine","wait_seconds":20,"limit":100,"after":"p1"})");
}

// Just outside the accepted range of 1 to 3600 seconds on both sides, and an unknown type. The
// event on the page must not be printed, because the restart is checked before any output.
TEST_F(FollowerTest, RestartsOutOfRangeStopTheFollowerUnsaved) {
  for (std::string restart : {R"({"type":"server_restart","retry_after_seconds":0})",
                              R"({"type":"server_restart","retry_after_seconds":3601})",
                              R"({"type":"other","retry_after_seconds":5})"}) {
    *script = Script{};
    script->answers.push_back(pageAnswer(page("p1", R"("events":[1],"restart":)" + restart)));
    auto failure = follow();
    ASSERT_TRUE(failure) << restart;
    EXPECT_EQ(failure->exit, 9);
    EXPECT_EQ(failure->code, "unknown");
    EXPECT_EQ(h.stdoutText(), "");
    EXPECT_FALSE(base::statPath(statePath(), true));
  }
}

// The first loss reconnects without a wait and the second waits 500 milliseconds, half of the
// first base of one second with no jitter. The delivered page resets the count, so the loss after
// it again reconnects at once.
TEST_F(FollowerTest, ALostSessionReconnectsAtOnceThenBacksOff) {
  script->answers.push_back(failing(errorOf(1, "unexpected"), sessionGone()));
  script->answers.push_back(failing(errorOf(1, "unexpected"), sessionGone()));
  script->answers.push_back(pageAnswer(page("p1")));
  script->answers.push_back(failing(errorOf(1, "unexpected"), sessionGone()));
  EXPECT_FALSE(follow());
  EXPECT_EQ(script->log, (std::vector<std::string>{"open", "call", "close", "open", "call", "close", "wait 500",
                                                   "open", "call", "call", "close", "open", "call", "drop"}));
}

// The bases are 1, 2, 4, 8, 16 and 32 seconds, then 64 cut to 60. With the largest jitter the
// whole base is waited, with none the half, so the last three waits are 60 or 30 seconds.
TEST_F(FollowerTest, BackoffGrowsAndIsCapped) {
  for (bool most : {false, true}) {
    *script = Script{};
    jitterAtMost = most;
    for (int i = 0; i < 9; ++i) script->answers.push_back(failing(errorOf(7, "unreachable")));
    EXPECT_FALSE(follow());
    std::vector<int64_t> expected = most ? std::vector<int64_t>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}
                                         : std::vector<int64_t>{500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    EXPECT_EQ(waits(), expected);
    EXPECT_EQ(steps().front(), "open");
    EXPECT_EQ(std::count(script->log.begin(), script->log.end(), "open"), 1) << "a tool failure keeps the session";
  }
  std::string err = h.stderrText();
  EXPECT_NE(err.find("velkin: the call to the server failed; trying again, waiting longer each time\n"), std::string::npos);
}

// A retry-after of 300 is cut to the cap of 60, while 3 is taken as it is. The page then clears
// the attempts and the note, so the next failure waits only 500 milliseconds and is noted a second
// time.
TEST_F(FollowerTest, RetryNoteOncePerDeliveredPageAndRateLimitWait) {
  script->answers.push_back(failing(errorOf(7, "rate_limited", "", 300)));
  script->answers.push_back(failing(errorOf(7, "rate_limited", "", 3)));
  script->answers.push_back(pageAnswer(page("p1")));
  script->answers.push_back(failing(errorOf(9, "unknown")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(waits(), (std::vector<int64_t>{60000, 3000, 500}));
  EXPECT_EQ(h.stderrText(), "velkin: the call to the server failed; trying again, waiting longer each time\n"
                            "velkin: the call to the server failed; trying again, waiting longer each time\n");
}

// Without a retry-after the wait is 60 seconds; the 90 of the second refusal is kept whole,
// although a plain rate limit would be cut to 60. The note appears only once and so names only the
// first wait.
TEST_F(FollowerTest, BusyRefusalsAreWaitedOutOnTheSameSession) {
  script->answers.push_back(failing(errorOf(7, "rate_limited", "too_many_listeners")));
  script->answers.push_back(failing(errorOf(7, "rate_limited", "too_many_listeners", 90)));
  EXPECT_FALSE(follow());
  EXPECT_EQ(waits(), (std::vector<int64_t>{60000, 90000}));
  EXPECT_EQ(steps(), (std::vector<std::string>{"open", "call", "call", "call", "drop"}));
  EXPECT_EQ(h.stderrText(), "velkin: too many followers or calls; waiting 60 seconds before the next call\n");
}

// Each failure is the only queued answer. One that stops comes back unchanged and without a wait;
// one that is retried waits once, and the next call then ends the run.
TEST_F(FollowerTest, FailuresARetryCannotMendStopWithTheirExit) {
  struct Case {
    Error failure;
    bool stops;
  } cases[] = {
      {errorOf(5, "not_signed_in"), true},
      {errorOf(6, "forbidden"), true},
      {errorOf(3, "not_found"), true},
      {errorOf(1, "conflict"), true},
      {errorOf(9, "output_failed"), true},
      {errorOf(7, "unrecognized_host"), true},
      {[] {
         // Has the same exit and code as the retried "unreachable" below; only the redirect
         // guard's message makes it stop.
         Error e = errorOf(7, "unreachable");
         e.message = "the server answered with a redirect, which velkin does not follow; check --endpoint";
         return e;
       }(),
       true},
      {errorOf(7, "unreachable"), false},
      {errorOf(9, "unknown"), false},
      {errorOf(4, "unexpected"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure.code + " " + std::to_string(c.failure.exit));
    *script = Script{};
    script->answers.push_back(failing(c.failure));
    auto result = follow();
    if (c.stops) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->exit, c.failure.exit);
      EXPECT_EQ(result->code, c.failure.code);
      EXPECT_TRUE(waits().empty());
    } else {
      EXPECT_FALSE(result);
      EXPECT_EQ(waits().size(), 1u);
    }
  }
  *script = Script{};
  script->opens.push_back(errorOf(5, "not_signed_in"));
  auto result = follow();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->exit, 5);
  // No session was ever connected, so there is nothing to close or drop at the end.
  EXPECT_EQ(steps(), std::vector<std::string>{"open"});
  *script = Script{};
  // The second open succeeds because the queue of results is empty by then.
  script->opens.push_back(errorOf(7, "unreachable"));
  EXPECT_FALSE(follow());
  EXPECT_EQ(steps(), (std::vector<std::string>{"open", "open", "call", "drop"})) << "a failed connect is retried";
}

// The first refusal starts over from now at once; the second in a row waits 500 milliseconds, so a
// server that refuses every position is not asked without pause. Each refusal prints its own gap
// line, and the session stays open throughout.
TEST_F(FollowerTest, ARefusedPositionStartsOverFromNowAndBacksOffWhenRepeated) {
  saveState(endpoint, followOptions{}.filters(), "old");
  script->answers.push_back(failing(errorOf(1, "invalid_input", "position_invalid")));
  script->answers.push_back(failing(errorOf(1, "invalid_input", "position_invalid")));
  script->answers.push_back(pageAnswer(page("p1", R"("events":[1])")));
  EXPECT_FALSE(follow());
  EXPECT_EQ(out(), (std::vector<std::string>{gapLine, gapLine, "1"}));
  EXPECT_EQ(argumentsOf(0), R"({"reach":"mine","wait_seconds":20,"limit":100,"after":"old"})");
  EXPECT_EQ(argumentsOf(1), R"({"reach":"mine","wait_seconds":0,"limit":100})");
  EXPECT_EQ(script->log, (std::vector<std::string>{"open", "call", "call", "wait 500", "call", "call", "drop"}));
  EXPECT_EQ(h.stderrText().find("velkin: the saved position could not be used; following from now\n"), 0u);
}

// The file changes while a call is running, so the call in progress keeps its targets and the next
// one uses the new list. After the fourth call the file holds an empty list, which is refused, and
// the follower stops with the usage failure.
TEST_F(FollowerTest, WatchFileTargetsAreReadBeforeEveryCall) {
  std::string watch = tmp / "targets.json";
  writeText(watch, R"(["a"])");
  options.watchFile.set(watch);
  script->answers.push_back(pageAnswer(page("p1", R"("subscriptions":[{"state":"watching"}])")));
  script->answers.push_back(Answer{page("p2", R"("subscriptions":[{"state":"watching"}])"), std::nullopt, nullptr,
                                   [&] { writeText(watch, R"(["a","b"])"); }});
  script->answers.push_back(pageAnswer(page("p3", R"("subscriptions":[{"state":"watching"},{"state":"ready"}])")));
  script->answers.push_back(Answer{page("p4", R"("subscriptions":[{"state":"watching"},{"state":"ready"}])"),
                                   std::nullopt, nullptr, [&] { writeText(watch, "[]"); }});
  auto failure = follow();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 2);
  EXPECT_EQ(failure->message, "use repeated --watch targets or --watch-file with a readable JSON array of 1 to 20 targets");
  ASSERT_EQ(script->calls.size(), 4u) << "no call after the file became unusable";
  EXPECT_EQ(json::write(*script->calls[1].find("subscriptions")), R"(["a"])");
  EXPECT_EQ(json::write(*script->calls[2].find("subscriptions")), R"(["a","b"])");
  EXPECT_EQ(script->calls[2].find("wait_seconds")->asNumber().text, "0") << "new targets: no wait";
  // Pages one and three print their states; pages two and four repeat what was known for the same
  // targets.
  EXPECT_EQ(out().size(), 2u);
  EXPECT_NE(readText(statePath()).find(R"("subscriptions":["a","b"])"), std::string::npos);
}

// Both mistakes are found only after the lock was taken, so the failing path must free it again.
// The session is opened later, in the loop, which is why the log stays empty.
TEST_F(FollowerTest, WatchFileBesideWatchOrEmptyIsAUsageFailure) {
  options.watchFile.set("");
  auto failure = follow();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 2);
  options.watchFile.set(tmp / "x.json");
  options.watch.set("a");
  failure = follow();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 2);
  EXPECT_TRUE(script->log.empty());
  EXPECT_FALSE(base::statPath(statePath() + ".lock", true)) << "the lock was let go";
}

// The cancel comes during the backoff. The session is then dropped and not closed, as a close
// would run under a context that has already ended.
TEST_F(FollowerTest, AnInterruptEndsWithNothingWithoutClosing) {
  script->answers.push_back(failing(errorOf(7, "unreachable")));
  onWait = [&](nanoseconds) { script->ctx.cancel(); };
  EXPECT_FALSE(follow());
  EXPECT_EQ(script->log, (std::vector<std::string>{"open", "call", "wait 500", "drop"}));
  EXPECT_FALSE(base::statPath(statePath() + ".lock", true)) << "the lock was let go";

  *script = Script{};
  script->ctx.cancel();
  EXPECT_FALSE(follow()) << "an interrupt before the loop";
  // Ending before the loop may or may not leave a connected link behind; what counts is that
  // nothing is opened or called.
  EXPECT_TRUE(steps().empty() || steps() == std::vector<std::string>{"drop"});
}

// With a writer that always refuses, the page is fetched but its position must not be saved, or
// its event would be lost to the next follower.
TEST_F(FollowerTest, OutputFailureStops) {
  class Broken : public base::Writer {
   public:
    bool write(std::string_view) override { return false; }
  };
  stdoutInstead = std::make_shared<Broken>();
  script->answers.push_back(pageAnswer(page("p1", R"("events":[1])")));
  auto failure = follow();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, "output_failed");
  EXPECT_FALSE(base::statPath(statePath(), true)) << "a page not printed is not saved";
}

// Each piece of a wait ages the lock file by its length, as that much time passing would; another
// follower must still find the lock fresh after every piece.
TEST_F(FollowerTest, ALongWaitKeepsTheLockFresh) {
  std::string lockPath = statePath() + ".lock";
  int refusals = 0;
  onWait = [&](nanoseconds d) {
    auto status = base::statPath(lockPath, true);
    ASSERT_TRUE(status);
    // Moves the file's time back from its present value, so without renewals the ages would add
    // up: four pieces of 30 seconds already make 120.
    base::testing::setModified(lockPath, status->modified - std::chrono::duration_cast<std::chrono::seconds>(d));
    auto second = base::lockFileExclusive(base::Context::background(), lockPath, 0ns);
    // The probe comes after the ageing and before the follower's next renewal, when the lock looks
    // oldest.
    if (second.status == base::LockOutcome::Status::Busy) ++refusals;
  };
  script->answers.push_back(pageAnswer(page("p1", R"("restart":{"type":"server_restart","retry_after_seconds":600})")));
  script->answers.push_back(failing(errorOf(7, "rate_limited", "too_many_listeners", 400)));
  EXPECT_FALSE(follow());
  EXPECT_EQ(waits(), (std::vector<int64_t>{600000, 400000}));
  // 600 seconds make 20 pieces of 30. 400 make 13 of them and a last one of 10, so 14.
  EXPECT_EQ(refusals, 20 + 14) << "every piece of the waits found the lock held";
}

// With debugging on, a retry and a page each leave one event on standard error.
TEST_F(FollowerTest, DebugEventsReportPagesAndRetries) {
  h.env["VELKIN_DEBUG"] = "1";
  script->answers.push_back(failing(errorOf(7, "unreachable", "connect_failed")));
  script->answers.push_back(pageAnswer(page("p1", R"("events":[1,2],"more":true)")));
  EXPECT_FALSE(follow());
  std::vector<json::Object> events;
  for (const auto& line : linesOf(h.stderrText())) {
    auto parsed = json::parse(line);
    // Standard error also holds the plain note about the retry, so lines that are not JSON objects
    // are passed over.
    if (!parsed || !parsed.value->isObject()) continue;
    const json::Value* name = parsed.value->asObject().find("event");
    if (name && name->isString() && name->asString().rfind("stream.", 0) == 0) events.push_back(parsed.value->asObject());
  }
  ASSERT_EQ(events.size(), 2u) << h.stderrText();
  auto text = [](const json::Object& o, const char* key) { return json::write(*o.find(key)); };
  EXPECT_EQ(text(events[0], "event"), R"("stream.retry")");
  EXPECT_EQ(text(events[0], "error_code"), R"("unreachable")");
  EXPECT_EQ(text(events[0], "error_reason"), R"("connect_failed")");
  EXPECT_EQ(text(events[0], "delay_ms"), "500");
  // The attempt is counted before the wait is logged, so the first retry reports 1 and not 0.
  EXPECT_EQ(text(events[0], "attempt"), "1");
  EXPECT_EQ(text(events[1], "event"), R"("stream.page")");
  EXPECT_EQ(text(events[1], "events"), "2");
  EXPECT_EQ(text(events[1], "more"), "true");
  EXPECT_TRUE(events[1].contains("duration_ms"));
}

}  // namespace
}  // namespace velkin::cli
