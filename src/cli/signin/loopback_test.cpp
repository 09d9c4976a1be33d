#include "cli/signin/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cli/failures/error_fault.h"
#include "cli/testing/signin_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::get;
using testing::HeldPort;

// Throws instead of asserting, since gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::unique_ptr<loopback> listenFree() {
  auto got = listenLoopback({testing::freePort()});
  if (auto* e = std::get_if<Error>(&got)) throw std::runtime_error(e->message);
  return std::move(std::get<std::unique_ptr<loopback>>(got));
}

// Runs one wait whose browser opener sends the given requests (paths below the listener) and
// keeps their answers.
struct Wait {
  std::unique_ptr<loopback> lb = listenFree();
  std::shared_ptr<base::StringWriter> err = std::make_shared<base::StringWriter>();
  std::vector<Answer> answers;
  // The listener takes "s1" from here as the state it expects, so an accepted redirect must carry
  // state=s1.
  std::string address = "https://auth.test/authorize?client_id=c&state=s1";

  // Sends the requests one after another from inside the opener. fetch looks at the outcome only
  // once the opener has returned, so requests after the accepted one still get an answer before
  // the listener closes.
  fetchResult run(const std::vector<std::pair<std::string, std::string>>& requests,
                  std::chrono::nanoseconds timeout = 20s, const base::Context& ctx = base::Context::background()) {
    fetchSettings settings{err, [&](const std::string&) -> base::FaultPtr {
                             for (auto& [method, path] : requests)
                               answers.push_back(testing::request(method, base() + path));
                             return nullptr;
                           },
                           timeout};
    return lb->fetch(ctx, address, settings);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(lb->port()); }
};

// The reference points into the fault held by r, so r must outlive it. The static fallback lets a
// test go on to report its other mismatches when there is no failure record.
const Error& errorOf(const fetchResult& r) {
  static const Error none;
  const Error* e = asError(r.fault);
  EXPECT_NE(e, nullptr) << (r.fault ? r.fault->text() : "no fault");
  return e ? *e : none;
}

TEST(LoopbackTest, TakesTheNextPortWhenTheFirstIsHeld) {
  // Keeps the first port occupied for the whole test, which forces the listener on to the second.
  HeldPort held;
  int second = testing::freePort();
  auto got = listenLoopback({held.port(), second});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<loopback>>(got));
  auto& lb = std::get<std::unique_ptr<loopback>>(got);
  EXPECT_EQ(lb->port(), second);
  EXPECT_EQ(lb->redirectURL(), "http://127.0.0.1:" + std::to_string(second) + "/callback");

  // A second listener never shares the port of the first.
  auto again = listenLoopback({second});
  // The first listener is still alive here and holds the port, so the only candidate fails.
  ASSERT_TRUE(std::holds_alternative<Error>(again));
}

TEST(LoopbackTest, EveryPortHeldIsLoginPortInUse) {
  HeldPort a, b;
  auto got = listenLoopback({a.port(), b.port()});
  ASSERT_TRUE(std::holds_alternative<Error>(got));
  const Error& e = std::get<Error>(got);
  EXPECT_EQ(e.exit, 1);
  EXPECT_EQ(e.code, "login_port_in_use");
  EXPECT_EQ(e.message, "login port in use: free 127.0.0.1 port " + std::to_string(a.port()) + " or " +
                           std::to_string(b.port()) + " and run velkin login again");
  EXPECT_EQ(joinPorts({8792, 8793}), "8792 or 8793");
}

TEST(LoopbackTest, RefusesWhatIsNoRedirectAndWaitsOn) {
  Wait w;
  // The first five fail one condition each: no code or error, not a GET, another path, a wrong
  // state, and a missing state, which reads as empty and so differs from "s1". None of them may
  // use up the wait, so the sixth is still the first redirect.
  auto r = w.run({{"GET", "/callback?state=s1"},
                  {"POST", "/callback?code=c&state=s1"},
                  {"GET", "/other?code=c&state=s1"},
                  {"GET", "/callback?code=c&state=s2"},
                  {"GET", "/callback?code=c"},
                  {"GET", "/callback?code=abc&state=s1&iss=https%3A%2F%2Fauth.test"}});
  // The streamed text is evaluated only when the assertion fails, so a null fault is never
  // dereferenced.
  ASSERT_EQ(r.fault, nullptr) << r.fault->text();
  EXPECT_EQ(r.value.code, "abc");
  EXPECT_EQ(r.value.state, "s1");
  EXPECT_EQ(r.value.iss, "https://auth.test");
  ASSERT_EQ(w.answers.size(), 6u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(w.answers[i].status, 404) << i;
    EXPECT_EQ(w.answers[i].body, "404 page not found\n") << i;
  }
  EXPECT_EQ(w.answers[5].status, 200);
  EXPECT_EQ(w.answers[5].body, "Signed in to velkin; you can close this tab.\n");
  EXPECT_EQ(w.answers[5].headers.get("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(w.answers[5].headers.get("Cache-Control"), "no-store");
}

TEST(LoopbackTest, TheFirstRedirectDecides) {
  Wait w;
  // The first redirect fills the slot and sets the latch. The second is valid too but finds the
  // latch set: it gets the page for a handled sign-in, and its error does not replace the code
  // "first".
  auto r = w.run({{"GET", "/callback?code=first&state=s1"}, {"GET", "/callback?error=access_denied&state=s1"}});
  ASSERT_EQ(r.fault, nullptr);
  EXPECT_EQ(r.value.code, "first");
  ASSERT_EQ(w.answers.size(), 2u);
  EXPECT_EQ(w.answers[1].status, 200);
  EXPECT_EQ(w.answers[1].body, "This sign-in was already handled; you can close this tab.\n");
}

TEST(LoopbackTest, AnAddressWithoutStateAcceptsAnyState) {
  Wait w;
  // With no "state" in the address the expected state is empty, and the listener then skips the
  // comparison.
  w.address = "https://auth.test/authorize?client_id=c";
  auto r = w.run({{"GET", "/callback?code=k&state=whatever"}});
  ASSERT_EQ(r.fault, nullptr);
  EXPECT_EQ(r.value.code, "k");
}

TEST(LoopbackTest, ARedirectWithAnErrorIsADenial) {
  struct Case {
    std::string query;
    std::string message;
  };
  // The first description decodes to a space, "no", a control character, "way", an accented letter
  // and a space. The control character becomes a space, the letter is dropped and the ends are
  // trimmed, leaving "no way". The last shows the limit: 300 characters are cut to 200.
  std::vector<Case> cases = {
      {"error=access_denied&error_description=%20no%07way%C3%A9%20", "sign-in was denied: no way"},
      {"error=access_denied", "sign-in was denied"},
      {"error=server_error&error_description=" + std::string(300, 'x'), "sign-in failed: " + std::string(200, 'x')},
  };
  for (const auto& c : cases) {
    Wait w;
    auto r = w.run({{"GET", "/callback?state=s1&" + c.query}});
    const Error& e = errorOf(r);
    EXPECT_EQ(e.exit, 5);
    EXPECT_EQ(e.code, "login_denied");
    EXPECT_EQ(e.message, c.message) << c.query;
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_EQ(w.answers[0].body, "Sign-in did not complete; return to the terminal.\n");
  }
}

TEST(LoopbackTest, WritesTheAddressAlwaysAndFailsWithoutBrowser) {
  Wait w;
  // The escape character must reach the terminal as a space, so that the address cannot change its
  // colors; the rest, "[31m", stays as plain text.
  w.address = "https://auth.test/authorize?state=s1&x=\x1b[31m";
  // Any fault from the opener becomes no_browser, and its own text "no" is not shown. The address
  // is written before the opener runs, so the person can still read it.
  fetchSettings settings{w.err, [](const std::string&) { return base::makeFault(base::FaultKind::Generic, "no"); },
                         20s};
  auto r = w.lb->fetch(base::Context::background(), w.address, settings);
  const Error& e = errorOf(r);
  EXPECT_EQ(e.exit, 5);
  EXPECT_EQ(e.code, "no_browser");
  EXPECT_EQ(e.message, "no browser could be opened");
  EXPECT_EQ(w.err->str(),
            "velkin: open this URL to sign in (opening your browser): https://auth.test/authorize?state=s1&x= [31m\n");
}

TEST(LoopbackTest, NoRedirectInTimeIsLoginTimedOut) {
  Wait w;
  // The 50 ms apply to a context derived from the caller's. The caller's own context has not
  // ended, which is how fetch tells a timeout from a cancellation.
  auto r = w.run({}, 50ms);
  const Error& e = errorOf(r);
  EXPECT_EQ(e.exit, 5);
  EXPECT_EQ(e.code, "login_timed_out");
  EXPECT_EQ(e.message, "login timed out; run velkin login again");
}

TEST(LoopbackTest, TheEndOfTheContextEndsTheWaitWithItsFault) {
  Wait w;
  auto ctx = base::Context::background().withCancel();
  // Canceled before the wait starts: the derived context is then done too, so fetch returns
  // without using its 20 s.
  ctx.cancel();
  auto r = w.run({}, 20s, ctx);
  ASSERT_NE(r.fault, nullptr);
  // The context's fault is passed on as it is and not wrapped in a sign-in failure record.
  EXPECT_EQ(asError(r.fault), nullptr);
  EXPECT_TRUE(base::hasFault(r.fault, base::FaultKind::Canceled));
}

TEST(LoopbackTest, TheListenerServesOneWaitAndIsClosedAfter) {
  Wait w;
  int port = w.lb->port();
  auto r = w.run({{"GET", "/callback?code=c&state=s1"}});
  ASSERT_EQ(r.fault, nullptr);
  // Status 0 means no HTTP answer came back: the listening socket is already closed when fetch
  // returns.
  EXPECT_EQ(get("http://127.0.0.1:" + std::to_string(port) + "/callback?code=c&state=s1").status, 0);
  // A second wait on the same object ends at the check for a listening socket, before the opener
  // is called.
  auto again = w.run({});
  EXPECT_EQ(errorOf(again).message, "the login callback listener failed; run velkin login again");
  // The port is free again.
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<loopback>>(listenLoopback({port})));
}

// A connection to the listener that sends nothing.
int idleConnection(int port) {
  // The caller owns the returned descriptor and has to close it.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("cannot connect to the listener");
  return fd;
}

// The listener has not closed the connection.
bool stillOpen(int fd) {
  pollfd p{fd, POLLIN, 0};
  // A zero timeout makes this a snapshot. No event means that the connection is open and quiet.
  if (::poll(&p, 1, 0) == 0) return true;
  char c;
  // A readable socket may hold data or a close: recv gives 0 for an orderly close and -1 for a
  // reset, and both count as closed. Peeking leaves any data in place.
  return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// Makes room for at least n open files in this process, as far as the hard limit allows.
void allowOpenFiles(rlim_t n) {
  // Raises the soft limit only and never lowers it. With n = 4256 and a hard limit of 4096 the
  // request is for 4096; an unlimited hard limit gives n itself.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= n) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? n : std::min(n, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Connections that send nothing hold up no other: with 2,000 of them open the redirect is answered
// at once, while every one of them still waits to be read (when the process may open that many
// files; else the oldest make room).
TEST(LoopbackTest, IdleConnectionsDoNotHoldUpTheRedirect) {
  constexpr int idleCount = 2000;
  // 2 * 2000 + 256 = 4256 files; the 256 are for whatever else the process has open.
  allowOpenFiles(2 * idleCount + 256);  // each connection's two ends are files of this process
  // Read back because the raise may have been capped or refused; the check on dropped connections
  // depends on what was really granted.
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  const bool roomForAll = limit.rlim_cur >= 2 * idleCount + 256;
  Wait w;
  std::vector<int> idle;
  bool allOpen = false;
  std::chrono::steady_clock::duration took{};
  fetchSettings settings{w.err, [&](const std::string&) -> base::FaultPtr {
                           // All idle connections are made before the redirect is sent, so each is
                           // ahead of it at the listener.
                           for (int i = 0; i < idleCount; ++i) idle.push_back(idleConnection(w.lb->port()));
                           // The clock starts after the connections are open, so the time covers
                           // the redirect alone.
                           const auto start = std::chrono::steady_clock::now();
                           w.answers.push_back(testing::request("GET", w.base() + "/callback?code=c&state=s1"));
                           took = std::chrono::steady_clock::now() - start;
                           // Must come after the answer and before the descriptors are closed, or
                           // it would not show that the idle connections outlasted the redirect.
                           allOpen = std::all_of(idle.begin(), idle.end(), stillOpen);
                           for (int fd : idle) ::close(fd);
                           return nullptr;
                         },
                         60s};
  auto r = w.lb->fetch(base::Context::background(), w.address, settings);
  ASSERT_EQ(r.fault, nullptr) << r.fault->text();
  EXPECT_EQ(r.value.code, "c");
  ASSERT_EQ(w.answers.size(), 1u);
  EXPECT_EQ(w.answers[0].status, 200);
  // The listener allows 10 s for a request's headers, so a redirect stuck behind even one silent
  // connection would go well past 3 s.
  EXPECT_LT(took, 3s) << "the redirect waited behind the idle connections";
  if (roomForAll) {
    EXPECT_TRUE(allOpen) << "an idle connection was dropped before the redirect was answered";
  }
}

}  // namespace
}  // namespace velkin::cli
