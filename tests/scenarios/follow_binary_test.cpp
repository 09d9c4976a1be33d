// The built program following a scripted MCP server and the SDK test server, ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json/json.h"
#include "base/files/temp_dir_testing.h"
#include "base/mcp/testing.h"
#include "cli/testing/spawn_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;

// An MCP server over streamable HTTP with JSON answers. The first list_events call gets a page with
// one event; a call after a position is held as a long poll until the server stops.
class ScriptedServer {
 public:
  // Binding happens on the calling thread, so port_ is set and endpoint() is right when the
  // constructor returns; only the accept loop runs on thread_.
  ScriptedServer() {
    server_.Post("/mcp", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    server_.Delete("/mcp", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      ++closes_;
      res.status = 200;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ScriptedServer() {
    {
      // The flag goes up under the lock and is announced before stop() and join(): a handler held
      // in a long poll would otherwise sit out its 30 seconds and keep the thread from ending.
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mcp"; }

  // Waits until n list_events calls have arrived; false after a bound.
  bool waitForCalls(size_t n) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, 20s, [&] { return calls_.size() >= n; });
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mu_);
    return calls_;
  }
  int closes() {
    std::lock_guard<std::mutex> lock(mu_);
    return closes_;
  }
  std::vector<std::string> authorizations() {
    std::lock_guard<std::mutex> lock(mu_);
    return authorizations_;
  }

 private:
  static std::string reply(const json::Value& id, json::Value result) {
    json::Object o = json::Object::record();
    o.set("jsonrpc", "2.0");
    o.set("id", id);
    o.set("result", std::move(result));
    return json::write(o);
  }

  void answer(const httplib::Request& req, httplib::Response& res) {
    auto parsed = json::parse(req.body);
    if (!parsed || !parsed.value->isObject()) {
      res.status = 400;
      return;
    }
    const json::Object& message = parsed.value->asObject();
    const json::Value* method = message.find("method");
    const json::Value* id = message.find("id");
    std::string name = method && method->isString() ? method->asString() : "";
    // A JSON-RPC message without an id is a notification: it expects no result, and 202 with no
    // body accepts it.
    if (!id) {
      res.status = 202;
      return;
    }
    if (name == "initialize") {
      res.set_header("Mcp-Session-Id", "session-1");
      json::Object result = json::Object::record();
      result.set("protocolVersion", "2025-06-18");
      result.set("capabilities", *json::parse(R"({"tools":{}})").value);
      result.set("serverInfo", *json::parse(R"({"name":"scripted","version":"1.0.0"})").value);
      res.set_content(reply(*id, std::move(result)), "application/json");
      return;
    }
    if (name != "tools/call") {
      res.status = 400;
      return;
    }
    const json::Value* params = message.find("params");
    const json::Value* arguments = params && params->isObject() ? params->asObject().find("arguments") : nullptr;
    // Presence of after decides the kind of call, whatever its value: absent means the first page,
    // present means a follower that already holds a position.
    bool resumed = arguments && arguments->isObject() && arguments->asObject().contains("after");
    {
      std::unique_lock<std::mutex> lock(mu_);
      // Recorded and announced before the wait, as waitForCalls() must see the call while it is
      // still held. The two lists grow together under one lock, so entry i of each belongs to the
      // same call.
      calls_.push_back(arguments ? json::write(*arguments) : "");
      authorizations_.push_back(req.get_header_value("Authorization"));
      cv_.notify_all();
      // wait_for releases mu_ while it waits, so calls(), closes() and the destructor are not
      // blocked by a held poll. The bound ends the hold even if nobody sets stopping_.
      if (resumed) cv_.wait_for(lock, 30s, [&] { return stopping_; });
    }
    std::string page = resumed ? R"({"events":[],"position":"p2","more":false})"
                               : R"({"events":[{"kind":"task_created","id":"t<1>"}],"position":"p1","more":false})";
    // Written by hand so that the page keeps its members' order.
    res.set_content(R"({"jsonrpc":"2.0","id":)" + json::write(*id) +
                        R"(,"result":{"content":[{"type":"text","text":"page"}],"structuredContent":)" + page +
                        R"(,"isError":false}})",
                    "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards stopping_, the two lists and closes_, which handler threads and the test thread share;
  // port_ is set before the thread starts.
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::vector<std::string> calls_;
  std::vector<std::string> authorizations_;
  int closes_ = 0;
};

// The program running with its standard output and error read on threads.
class Running {
 public:
  Running(const std::vector<std::string>& words, const std::vector<std::string>& env) {
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_ = testing::spawnVelkin(words, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends are closed by now, without which drain would never see end of file
    // after the child exits. Each stream has its own thread, so a child that fills one pipe is not
    // stuck while the other is being read. The descriptors are copied in, as the arrays end with
    // the constructor.
    outReader_ = std::thread([this, fd = outPipe[0]] { drain(fd, out_); });
    errReader_ = std::thread([this, fd = errPipe[0]] { drain(fd, err_); });
  }
  // A test that stops early at a failed assertion still leaves no running child behind. waited_
  // keeps a process that was already reaped from being signalled again, when its number may belong
  // to another.
  ~Running() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }

  bool started() const { return pid_ > 0; }
  void signal(int sig) { ::kill(pid_, sig); }
  // The exit code, or 128 and the signal that ended it.
  int wait() {
    // The child is reaped first and the readers joined after, which works because they drain the
    // pipes all along. Joining them also makes out_ and err_ complete, so take the output after
    // this returns.
    int code = testing::waitForExit(pid_);
    waited_ = true;
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
    return code;
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  static void drain(int fd, std::string& into) {
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) into.append(buf, static_cast<size_t>(n));
    ::close(fd);
  }

  pid_t pid_ = -1;
  bool waited_ = false;
  std::thread outReader_, errReader_;
  std::string out_, err_;
};

class FollowBinaryTest : public ::testing::TestWithParam<int> {};

TEST_P(FollowBinaryTest, ASignalEndsAFollowerWithExitZeroAndTheSavedPosition) {
  base::testing::TempDir tmp;
  ScriptedServer server;
  Running follower({"notifications", "--follow"},
                   {"HOME=/nonexistent", "VELKIN_CONFIG_DIR=" + tmp.path(), "VELKIN_ENDPOINT=" + server.endpoint(),
                    "VELKIN_ACCESS_TOKEN=static-token"});
  ASSERT_TRUE(follower.started());
  // The second call carries the position of the first page, so by now that page has been handled
  // and the follower is waiting on the held poll when the signal comes.
  ASSERT_TRUE(server.waitForCalls(2)) << follower.err();
  follower.signal(GetParam());
  EXPECT_EQ(follower.wait(), 0) << follower.err();
  EXPECT_EQ(follower.out(), R"({"kind":"task_created","id":"t<1>"})" "\n");
  std::string saved = base::testing::readText(tmp / "follow-default.json");
  EXPECT_NE(saved.find(R"("position":"p1")"), std::string::npos) << saved;
  EXPECT_FALSE(std::filesystem::exists(tmp / "follow-default.json.lock")) << "the lock is let go";
  auto calls = server.calls();
  ASSERT_EQ(calls.size(), 2u);
  // The first call asks without waiting; the next one, sent after a position, allows a wait of 20
  // seconds.
  EXPECT_EQ(calls[0], R"({"limit":100,"reach":"mine","wait_seconds":0})");
  EXPECT_EQ(calls[1], R"({"after":"p1","limit":100,"reach":"mine","wait_seconds":20})");
  EXPECT_EQ(server.authorizations(), (std::vector<std::string>{"Bearer static-token", "Bearer static-token"}));
  EXPECT_EQ(server.closes(), 0) << "an interrupted follower does not close its session";
}

TEST(FollowBinaryOnceTest, OnceEndsAfterTheFirstEventsAndClosesTheSession) {
  base::testing::TempDir tmp;
  ScriptedServer server;
  Running follower({"notifications", "--follow", "--once", "--no-auth", "--name", "once"},
                   {"HOME=/nonexistent", "VELKIN_CONFIG_DIR=" + tmp.path(), "VELKIN_ENDPOINT=" + server.endpoint()});
  ASSERT_TRUE(follower.started());
  EXPECT_EQ(follower.wait(), 0) << follower.err();
  EXPECT_EQ(follower.out(), R"({"kind":"task_created","id":"t<1>"})" "\n");
  // One entry means one list_events call, so --once ended without starting a long poll.
  EXPECT_EQ(server.authorizations(), std::vector<std::string>{""});
  EXPECT_EQ(server.closes(), 1);
  EXPECT_NE(base::testing::readText(tmp / "follow-once.json").find(R"("position":"p1")"), std::string::npos);
}

// The "after" of each list_events call the SDK server recorded; "" for a call without one.
std::vector<std::string> afterValues(const mcp::testing::SdkServer& server) {
  std::vector<std::string> out;
  json::Value calls = mcp::testing::getJson(server.url("/calls"));
  if (!calls.isArray()) return out;
  for (const auto& c : calls.asArray()) {
    const json::Value* after = c.asObject().find("arguments")->asObject().find("after");
    out.push_back(after && after->isString() ? after->asString() : "");
  }
  return out;
}

TEST(FollowBinarySdkTest, AStreamOfManyPagesArrivesWholeAndInOrder) {
  // Pages hold 100 events, so 2000 events take 20 pages and one more call after e2000: 21 calls in
  // all.
  constexpr int events = 2000;
  base::testing::TempDir tmp;
  mcp::testing::SdkServer server({"--events", std::to_string(events)});
  ASSERT_EQ(server.error(), "");
  Running follower({"notifications", "--follow", "--no-auth"},
                   {"HOME=/nonexistent", "VELKIN_CONFIG_DIR=" + tmp.path(), "VELKIN_ENDPOINT=" + server.url("/mcp")});
  ASSERT_TRUE(follower.started());
  // The call after the last event means every page was printed and its position saved.
  const std::string end = "e" + std::to_string(events);
  bool idle = false;
  // Up to 1500 tries with a 20 ms sleep after each, so at least 30 seconds pass before giving up.
  for (int i = 0; i < 1500 && !idle; ++i) {
    auto afters = afterValues(server);
    idle = !afters.empty() && afters.back() == end;
    if (!idle) std::this_thread::sleep_for(20ms);
  }
  // Signalled and waited for before idle is asserted, so that a failure message carries the whole
  // of stderr.
  follower.signal(SIGTERM);
  EXPECT_EQ(follower.wait(), 0) << follower.err();
  ASSERT_TRUE(idle) << "the follower never asked after the last event; " << follower.err();

  std::vector<int64_t> seqs;
  size_t from = 0;
  for (size_t nl; (nl = follower.out().find('\n', from)) != std::string::npos; from = nl + 1) {
    auto line = json::parse(std::string_view(follower.out()).substr(from, nl - from));
    const json::Value* seq = line && line.value->isObject() ? line.value->asObject().find("seq") : nullptr;
    // A line that is not an object with a usable seq counts as -1, which matches no position and
    // so breaks the order check.
    seqs.push_back(seq && seq->isNumber() ? seq->toInt64().value_or(-1) : -1);
  }
  EXPECT_EQ(from, follower.out().size()) << "the output ends with a whole line";
  // Every event once, in order: line i holds event i.
  size_t inOrder = 0;
  while (inOrder < seqs.size() && seqs[inOrder] == static_cast<int64_t>(inOrder) + 1) ++inOrder;
  EXPECT_EQ(seqs.size(), static_cast<size_t>(events));
  EXPECT_EQ(inOrder, seqs.size()) << "line " << inOrder + 1 << " holds event " << seqs[inOrder];

  // The list starts with the call that has no position, then holds e100, e200 and so on to e2000.
  std::vector<std::string> pages = {""};
  for (int n = 100; n <= events; n += 100) pages.push_back("e" + std::to_string(n));
  EXPECT_EQ(afterValues(server), pages) << "each page asked for once, after the position of the one before";
  EXPECT_NE(base::testing::readText(tmp / "follow-default.json").find("\"position\":\"" + end + "\""),
            std::string::npos);
}

// The generated names must be unique within the suite; with just SIGINT and SIGTERM listed, one
// comparison tells them apart.
INSTANTIATE_TEST_SUITE_P(Signals, FollowBinaryTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace velkin::cli
