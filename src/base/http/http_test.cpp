/*
 * Checks header lookup, reading a body up to a limit, and how Client tells its own time limit from
 * an end that the caller's context brought. The client tests use a fake transport that holds a
 * request until its context ends, so they need no network.
 */
#include "base/http/http.h"

#include <gtest/gtest.h>

namespace velkin::http {
namespace {

using base::Context;
using base::FaultKind;
using namespace std::chrono_literals;

TEST(HeadersTest, LookupIgnoresCaseAndKeepsOrder) {
  Headers h;
  h.add("Set-Cookie", "a=1");
  h.add("Content-Type", "text/plain");
  h.add("set-cookie", "b=2");
  EXPECT_EQ(h.get("SET-COOKIE"), "a=1");
  EXPECT_EQ(h.values("Set-cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_TRUE(h.has("content-type"));
  EXPECT_FALSE(h.get("Accept").has_value());
  EXPECT_TRUE(h.values("Accept").empty());

  // Both cookie fields give way to one at index 0, so three fields become two, and the stored name
  // takes the spelling of this call.
  h.set("SET-COOKIE", "c=3");
  ASSERT_EQ(h.fields().size(), 2u);
  EXPECT_EQ(h.fields()[0].name, "SET-COOKIE");
  EXPECT_EQ(h.fields()[0].value, "c=3");
  EXPECT_EQ(h.fields()[1].name, "Content-Type");

  h.set("Accept", "*/*");
  EXPECT_EQ(h.fields().back().name, "Accept");
  h.remove("content-TYPE");
  EXPECT_FALSE(h.has("Content-Type"));
  EXPECT_EQ(h.fields().size(), 2u);
}

TEST(HeadersTest, EqualFoldIsAsciiOnly) {
  EXPECT_TRUE(equalFold("X-Request-ID", "x-request-id"));
  EXPECT_FALSE(equalFold("X-Request-ID", "x-request-i"));
  // The second bytes, 0x84 and 0xa4, differ by 0x20, the same gap as between ASCII cases, so
  // folding that merely flipped that bit would wrongly match them.
  EXPECT_FALSE(equalFold("\xc3\x84", "\xc3\xa4"));
}

TEST(BodyTest, ReadAllStopsAtTheLimit) {
  auto body = stringBody("0123456789");
  auto first = readAll(*body, 4);
  EXPECT_EQ(first.data, "0123");
  EXPECT_TRUE(first.truncated);
  // Goes on at byte 4, as the body keeps its place between calls.
  auto rest = readAll(*body);
  EXPECT_EQ(rest.data, "456789");
  EXPECT_FALSE(rest.truncated);
  EXPECT_EQ(rest.fault, nullptr);
  EXPECT_EQ(body->close(), nullptr);
  char c;
  EXPECT_NE(body->read(&c, 1).fault, nullptr);
}

// Waits for the request's context to end and reports its fault, or answers at once when the
// context has no deadline.
class WaitingTransport : public Transport {
 public:
  Result roundTrip(Request request) override {
    sawDeadline = request.context.deadline().has_value();
    if (!sawDeadline && !request.context.done()) return {Response{200, {}, stringBody("")}, nullptr};
    // The hour is only an upper bound: the wait has to end with the context, or the test would
    // hang here.
    request.context.sleepFor(1h);
    return {Response(), base::wrapFault("GET " + request.url, request.context.err())};
  }
  bool sawDeadline = false;
};

TEST(ClientTest, OwnLimitGivesTimeoutButCallerFaultsStay) {
  auto transport = std::make_shared<WaitingTransport>();
  Client client(transport, 20ms);

  Request plain;
  auto timedOut = client.send(plain);
  ASSERT_FALSE(timedOut.ok());
  EXPECT_EQ(timedOut.fault->kind, FaultKind::Timeout);
  EXPECT_NE(timedOut.fault->text().find("time limit"), std::string::npos);

  // This context has ended before the send, so the fault has to stay Canceled although the client
  // has a limit too.
  Request canceled;
  canceled.context = Context::background().withCancel();
  canceled.context.cancel();
  auto c = client.send(canceled);
  ASSERT_FALSE(c.ok());
  EXPECT_TRUE(base::hasFault(c.fault, FaultKind::Canceled));
  EXPECT_FALSE(base::hasFault(c.fault, FaultKind::Timeout));

  // The caller's 1 ms runs out before the client's 20 ms, so the fault keeps the caller's kind.
  Request callerDeadline;
  callerDeadline.context = Context::background().withTimeout(1ms);
  auto d = client.send(callerDeadline);
  ASSERT_FALSE(d.ok());
  EXPECT_TRUE(base::hasFault(d.fault, FaultKind::DeadlineExceeded));
  EXPECT_FALSE(base::hasFault(d.fault, FaultKind::Timeout));
}

TEST(ClientTest, ZeroLimitAddsNoDeadline) {
  auto transport = std::make_shared<WaitingTransport>();
  Client client(transport, 0ms);
  // With a deadline the fake transport would wait and then fail, so an answer at once also shows
  // that none was set.
  auto r = client.send(Request());
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(transport->sawDeadline);
  EXPECT_EQ(client.limit(), 0ms);
  EXPECT_EQ(Client(transport).limit(), Client::defaultLimit);
}

}  // namespace
}  // namespace velkin::http
