/*
 * Runs the guard over scripted transports, whose functions make up each answer or fault. A typical
 * test sends a request built by post() and then compares two things: what came back to the caller
 * and what the guard recorded in failed(), broken(), lastStatus() and its counts. Some also hand
 * an unrelated fault to failure() to see how the guard's records explain it. Cases get a guard of
 * their own, because a sticky failure would keep the next endpoint request from being sent.
 */
#include "cli/connection/guard.h"

#include <gtest/gtest.h>

#include "base/process/stream.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/testing/guard_testing.h"
#include "startup/startup.h"

namespace velkin::cli {
namespace {

using testing::answer;
using testing::scriptedTransport;
using testing::testGuard;
using testing::transportFault;

// The default address is the endpoint, so a test names a url only to take the guard's path for
// other addresses.
http::Request post(const std::string& url = testing::testEndpoint) {
  http::Request r;
  r.method = "POST";
  r.url = url;
  return r;
}

std::shared_ptr<scriptedTransport> always(int status, std::string body = "",
                                          std::vector<http::Header> headers = {}) {
  // Captures by copy, since the function runs long after the parameters are gone.
  return std::make_shared<scriptedTransport>(
      [=](http::Request& r) { return answer(r, status, body, headers); });
}

// Null when the fault carries no failure record, which is why tests assert on it before they
// dereference it.
const Error* failureOf(const http::Result& r) { return asError(r.fault); }

// Sends through the guard for what it records; the answer is not what the test looks at.
void sendOnly(guard& g, http::Request request) { (void)g.roundTrip(std::move(request)); }

class GuardTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so buildCatalogues is called repeatedly when the tests
  // share a process.
  void SetUp() override { startup::buildCatalogues(); }
};

// The transport's list of urls shows what really left: one entry after two endpoint requests,
// because the second is answered from the sticky failure, and two after the request to auth.test,
// which does not consult it.
TEST_F(GuardTest, EndpointRedirectIsStickyAndStopsLaterRequests) {
  auto next = always(302, "", {{"Location", "https://elsewhere.test/"}});
  auto g = testGuard(next);
  auto r = g->roundTrip(post());
  ASSERT_NE(failureOf(r), nullptr);
  EXPECT_EQ(failureOf(r)->message, errRedirect().message);
  EXPECT_EQ(g->failed()->code, "unreachable");

  auto again = g->roundTrip(post());
  ASSERT_NE(failureOf(again), nullptr);
  EXPECT_EQ(next->urls().size(), 1u) << "nothing is sent after a sticky failure";
  // A request to another address still goes out.
  sendOnly(*g, post("https://auth.test/token"));
  EXPECT_EQ(next->urls().size(), 2u);
  // The generic fault explains nothing by itself, so the message comes from the sticky failure.
  EXPECT_EQ(failure(base::makeFault(base::FaultKind::Generic, "x"), *g).message, errRedirect().message);
}

// The caller gets the same redirect failure as for the endpoint, but it lands in the network
// failure alone, which forget() can clear.
TEST_F(GuardTest, OtherAddressRedirectIsOnlyRecorded) {
  auto g = testGuard(always(302));
  auto r = g->roundTrip(post("https://auth.test/.well-known/oauth-authorization-server"));
  ASSERT_NE(failureOf(r), nullptr);
  EXPECT_FALSE(g->failed());
  ASSERT_TRUE(g->broken());
  EXPECT_EQ(g->broken()->message, errRedirect().message);
  g->forget();
  EXPECT_FALSE(g->broken());
}

// Each row gives the answer and the guard's settings, then the expected failure. Neighbouring rows
// differ in one respect to show what decides: the host message counts with a 403 but not with a
// 401, and so does insufficient_scope. The scope is found whatever the case of the scheme and with
// or without quotes around the value. The last three rows vary the settings, which change the
// advice but not the code.
TEST_F(GuardTest, RefusalsBecomeFailures) {
  const std::string insufficient = R"(Bearer realm="velkin", error="insufficient_scope")";
  struct Case {
    int status;
    std::string body;
    std::string authenticate;
    guardSettings settings;
    int exit;
    std::string code;
    std::string message;
  };
  guardSettings noAuth, fixed, login;
  noAuth.noAuth = true;
  fixed.staticToken = true;
  login.login = true;
  const std::vector<Case> cases = {
      {403, "  unrecognized host mcp.test", "", {}, 7, "unrecognized_host", errHostRefused().message},
      {401, "unrecognized host mcp.test", "", {}, 5, "unauthenticated",
       "not signed in or session expired; run velkin login"},
      {403, "", insufficient, {}, 6, "insufficient_scope", "this account's token lacks velkin:access"},
      {403, "", "bEaReR error=insufficient_scope", {}, 6, "insufficient_scope",
       "this account's token lacks velkin:access"},
      {401, "", insufficient, {}, 5, "unauthenticated", "not signed in or session expired; run velkin login"},
      {401, "", "", noAuth, 5, "unauthenticated",
       "this endpoint requires sign-in; drop --no-auth and run velkin login"},
      {403, "", "", fixed, 5, "unauthenticated",
       "VELKIN_ACCESS_TOKEN was rejected; supply a valid token or unset it and run velkin login"},
      {401, "", "", login, 5, "unauthenticated",
       "the endpoint did not accept this sign-in (HTTP 401); check --endpoint and the OAuth client's grant for it"},
  };
  for (const auto& c : cases) {
    std::vector<http::Header> headers;
    if (!c.authenticate.empty()) headers.push_back({"WWW-Authenticate", c.authenticate});
    // A fresh guard for each row, since the failure of the row before would otherwise be returned
    // again.
    auto g = testGuard(always(c.status, c.body, headers), c.settings);
    auto r = g->roundTrip(post());
    ASSERT_NE(failureOf(r), nullptr) << c.status << " " << c.body;
    EXPECT_EQ(failureOf(r)->exit, c.exit) << c.message;
    EXPECT_EQ(failureOf(r)->code, c.code);
    EXPECT_EQ(failureOf(r)->message, c.message);
    EXPECT_EQ(g->failed()->code, c.code);
    // The status is recorded before the answer is turned into a failure, so 401 and 403 both fall
    // in the range 300 to 499.
    EXPECT_TRUE(g->refused());
  }
}

// The same 401 is sent twice. With a handler expected and no authorization yet, it goes up as an
// answer with its body cut from 5000 to 4096 bytes; after markAuthorized() it becomes a sticky
// failure.
TEST_F(GuardTest, RefusalGoesUpToTheHandlerUntilAuthorized) {
  guardSettings login;
  login.login = true;
  auto g = testGuard(always(401, std::string(5000, 'x')), login);
  g->expectAuthorize();
  auto r = g->roundTrip(post());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.response.status, 401);
  auto body = http::readAll(*r.response.body);
  EXPECT_EQ(body.data.size(), refusalBodyLimit);
  EXPECT_FALSE(g->failed());

  g->markAuthorized();
  auto second = g->roundTrip(post());
  ASSERT_NE(failureOf(second), nullptr);
  EXPECT_EQ(failureOf(second)->message,
            "the endpoint did not accept this sign-in (HTTP 401); check --endpoint and the OAuth client's grant "
            "for it");
}

// The spaces around 120 are ignored when the wait is read. The second guard shows that another
// path on the endpoint's server counts too, with scheme and host in different case; the third that
// a 429 from another host passes through and leaves nothing sticky.
TEST_F(GuardTest, RateLimitIsStickyForTheEndpointAndItsOrigin) {
  auto g = testGuard(always(429, "", {{"Retry-After", " 120 "}}));
  auto r = g->roundTrip(post());
  ASSERT_NE(failureOf(r), nullptr);
  EXPECT_EQ(failureOf(r)->code, "rate_limited");
  EXPECT_EQ(failureOf(r)->retryAfter, 120);
  EXPECT_EQ(g->failed()->retryAfter, 120);

  auto sameHost = testGuard(always(429, "", {{"Retry-After", "7"}}));
  sendOnly(*sameHost, post("HTTPS://MCP.test:8443/oauth/token"));
  ASSERT_TRUE(sameHost->failed());
  EXPECT_EQ(sameHost->failed()->retryAfter, 7);

  auto otherHost = testGuard(always(429));
  auto passed = otherHost->roundTrip(post("https://auth.test/token"));
  EXPECT_TRUE(passed.ok());
  EXPECT_FALSE(otherHost->failed());
}

// These statuses pass through roundTrip as good answers, so the generic fault handed to failure()
// can only be explained by the status the guard remembered. With 200 there is nothing to blame,
// and the result is "unexpected".
TEST_F(GuardTest, LibraryErrorsAreExplainedByTheLastStatus) {
  struct Case {
    int status;
    int exit;
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {500, 9, "unavailable", "the service is unavailable (HTTP 500); try again later"},
      {502, 9, "unavailable", "the service is unavailable (HTTP 502); try again later"},
      {404, 7, "unreachable", "no MCP endpoint answered at this URL (HTTP 404); check --endpoint"},
      {410, 7, "unreachable", "no MCP endpoint answered at this URL (HTTP 410); check --endpoint"},
      {400, 2, "request_rejected", "the endpoint rejected the request (HTTP 400); check the input and --endpoint"},
      {200, 1, "unexpected", "the command failed unexpectedly"},
  };
  for (const auto& c : cases) {
    auto g = testGuard(always(c.status));
    auto r = g->roundTrip(post());
    ASSERT_TRUE(r.ok());
    Error e = failure(base::makeFault(base::FaultKind::Generic, "HTTP error"), *g);
    EXPECT_EQ(e.exit, c.exit) << c.status;
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.message, c.message);
  }
  // A 401 that reached the library without a sticky failure is "unexpected".
  auto g = testGuard(always(401));
  // With a handler expected, the 401 goes up without becoming sticky.
  g->expectAuthorize();
  sendOnly(*g, post());
  EXPECT_EQ(failure(base::makeFault(base::FaultKind::Generic, "401"), *g).code, "unexpected");
  // Another path of the endpoint's server that fails records its status.
  auto other = testGuard(always(503));
  // Same server but not the endpoint's path, so the 503 is recorded while the request is not
  // counted as sent.
  sendOnly(*other, post("https://mcp.test:8443/.well-known/oauth-protected-resource"));
  EXPECT_EQ(other->lastStatus(), 503);
  EXPECT_EQ(other->sentCount(), 0);
}

TEST_F(GuardTest, WrittenRequestsCountAsSent) {
  auto netFault = base::makeFault(base::FaultKind::Network, "connection reset");
  bool written = true;
  // The function captures written by reference, so changing the variable below changes what this
  // same transport reports for the second guard.
  auto next = std::make_shared<scriptedTransport>(
      [&](http::Request& r) { return transportFault(r, written, netFault); });
  auto g = testGuard(next);
  auto r = g->roundTrip(post());
  // Compares the pointers: the fault goes up unwrapped, and the record made from it is found only
  // in the guard.
  EXPECT_EQ(r.fault, netFault) << "the transport's own failure goes up";
  EXPECT_EQ(g->sentCount(), 1);
  ASSERT_TRUE(g->failed());
  EXPECT_EQ(g->failed()->code, "unreachable");

  written = false;
  // The first guard is already sticky and would send nothing, hence a new one. Its request counts
  // as started but not as sent, since no write was reported.
  auto refusedBefore = testGuard(next);
  sendOnly(*refusedBefore, post());
  EXPECT_EQ(refusedBefore->sentCount(), 0);
  EXPECT_EQ(refusedBefore->requestCount(), 1);

  // Requests to other addresses are never counted.
  auto other = testGuard(always(200));
  sendOnly(*other, post("https://auth.test/token"));
  EXPECT_EQ(other->sentCount(), 0);
}

// A fault of no known kind falls back to the general connection message and is sticky, unlike a
// cancellation.
TEST_F(GuardTest, UnexplainedTransportFailureIsUnreachable) {
  auto next = std::make_shared<scriptedTransport>([](http::Request& r) {
    return transportFault(r, false, base::makeFault(base::FaultKind::Generic, "odd"));
  });
  auto g = testGuard(next);
  sendOnly(*g, post());
  ASSERT_TRUE(g->failed());
  EXPECT_EQ(g->failed()->message, std::string(transportMessage));
}

TEST_F(GuardTest, CancellationIsNotSticky) {
  auto ctx = base::Context::background().withCancel();
  auto next = std::make_shared<scriptedTransport>([&](http::Request& r) {
    // Canceled from inside the transport, so the context is already canceled when the guard
    // classifies the fault.
    ctx.cancel();
    return transportFault(r, true, base::makeFault(base::FaultKind::Canceled, "canceled"));
  });
  auto g = testGuard(next);
  auto request = post();
  request.context = ctx;
  sendOnly(*g, request);
  // The exit code of a cancellation is not 7, so it stays out of the sticky failure while broken()
  // still shows it. The request was reported written and counts as sent.
  EXPECT_FALSE(g->failed());
  EXPECT_EQ(g->broken()->code, "canceled");
  EXPECT_EQ(g->sentCount(), 1);
}

TEST_F(GuardTest, PassedDeadlineIsUnreachableInTime) {
  // A timeout of minus one hour has already passed, so the test need not wait. The fault itself
  // says nothing about time; the message comes from the context's deadline.
  auto ctx = base::Context::background().withTimeout(std::chrono::hours(-1));
  auto next = std::make_shared<scriptedTransport>([](http::Request& r) {
    return transportFault(r, false, base::makeFault(base::FaultKind::Generic, "aborted"));
  });
  auto g = testGuard(next);
  auto request = post();
  request.context = ctx;
  sendOnly(*g, request);
  ASSERT_TRUE(g->failed());
  EXPECT_EQ(g->failed()->message, "the endpoint did not answer in time; check --endpoint and your network");
}

// A body whose reads fail.
class brokenBody : public http::Body {
 public:
  // Gives no bytes and a fault on each call, so the first read already reaches the guard's report.
  http::ReadResult read(char*, size_t) override {
    return {0, base::makeFault(base::FaultKind::Generic, "unexpected end of body")};
  }
  base::FaultPtr close() override { return nullptr; }
};

std::shared_ptr<scriptedTransport> brokenAnswers() {
  return std::make_shared<scriptedTransport>([](http::Request& r) {
    auto result = answer(r, 200);
    // Made anew for each answer, because a response owns its body.
    result.response.body = std::make_unique<brokenBody>();
    return result;
  });
}

// Three guards show when a broken read counts: it is recorded for the latest request, dropped once
// a newer one has started, and dropped after the reader's own close. Even when recorded, it is not
// sticky.
TEST_F(GuardTest, BrokenBodyIsRecordedWhileItsRequestIsTheLatest) {
  char buf[16];
  auto g = testGuard(brokenAnswers());
  auto r = g->roundTrip(post());
  (void)r.response.body->read(buf, sizeof buf);  // the guard sees how it ends
  ASSERT_TRUE(g->broken());
  EXPECT_EQ(g->broken()->message, std::string(brokenBodyMessage));
  EXPECT_FALSE(g->failed());

  auto later = testGuard(brokenAnswers());
  auto first = later->roundTrip(post());
  // Raises the count to 2, so the fault from the first body, which carries number 1, no longer
  // matches.
  auto second = later->roundTrip(post());
  (void)first.response.body->read(buf, sizeof buf);  // the guard sees how it ends
  EXPECT_FALSE(later->broken()) << "a newer request has started";

  auto closed = testGuard(brokenAnswers());
  auto c = closed->roundTrip(post());
  (void)c.response.body->close();  // the reader closes the body itself; how that ends is not the point
  (void)c.response.body->read(buf, sizeof buf);  // the guard sees how it ends
  EXPECT_FALSE(closed->broken()) << "the reader closed the body itself";
}

// Each refused address differs from the endpoint in one part: the case of the path, the missing
// port, which for https means 443 and not 8443, or the scheme. Text that is no url matches
// nothing.
TEST_F(GuardTest, EndpointMatchingRules) {
  auto g = testGuard(always(200));
  EXPECT_TRUE(g->isEndpoint("HTTPS://MCP.TEST:8443/mcp?x=1"));
  EXPECT_FALSE(g->isEndpoint("https://mcp.test:8443/MCP"));
  EXPECT_FALSE(g->isEndpoint("https://mcp.test/mcp"));
  EXPECT_FALSE(g->isEndpoint("http://mcp.test:8443/mcp"));
  EXPECT_TRUE(g->sameOrigin("https://Mcp.Test:8443/other"));
  EXPECT_FALSE(g->sameOrigin("https://auth.test/"));
  EXPECT_FALSE(g->isEndpoint("not a url"));
}

TEST_F(GuardTest, DebugEventCarriesOnlyItsAttributes) {
  auto out = std::make_shared<base::StringWriter>();
  guardSettings settings;
  settings.logger = newDebugLogger(out, true, base::systemClock());
  auto next = always(200, "", {{"X-Request-ID", "0123456789abcdef0123456789abcdef"}});
  auto g = testGuard(next, settings);
  auto request = post();
  // The header and the body both contain the word "secret", so the single search at the end covers
  // both.
  request.headers.add("Authorization", "Bearer secret-token-value");
  request.body = R"({"secret":"body"})";
  sendOnly(*g, request);
  const std::string line = out->str();
  EXPECT_NE(line.find(R"("msg":"http.response")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("endpoint_host":"mcp.test:8443")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("http_status":200)"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("request_id":"0123456789abcdef0123456789abcdef")"), std::string::npos) << line;
  // Only the key is matched, since the duration differs from run to run.
  EXPECT_NE(line.find(R"("duration_ms":)"), std::string::npos) << line;
  EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace velkin::cli
