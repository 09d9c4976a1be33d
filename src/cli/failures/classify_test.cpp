/*
 * Builds fault chains by hand and checks which record classify makes of them and which wire error
 * protocolError finds. Small builders make single faults, and join and wrap combine them into
 * trees, so a case can put competing kinds side by side or bury one under several layers. The
 * clock is passed in as a fixed time point, which keeps results that depend on a retry date
 * repeatable.
 */
#include "cli/failures/classify.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cli/failures/error_fault.h"
#include "cli/failures/failure_patterns.h"
#include "cli/testing/fake_commands.h"

namespace velkin::cli {
namespace {

using base::FaultKind;
using base::FaultPtr;

const std::string ref = "0123456789abcdef0123456789abcdef";

FaultPtr kind(FaultKind k) { return base::makeFault(k, "lower layer"); }

// The data is the same for every fault built here, so a test can compare it without passing it in.
// A cause is attached only when given, which lets a case hide one wire error behind another.
FaultPtr rpc(int64_t code, std::string message, FaultPtr cause = nullptr) {
  auto f = std::make_shared<base::Fault>();
  f->kind = FaultKind::JsonRpc;
  f->rpcCode = code;
  f->message = std::move(message);
  f->rpcData = "{\"k\":1}";
  if (cause) f->causes.push_back(std::move(cause));
  return f;
}

// A status of 0 stands for a refusal that came without a response, and an empty retryAfter for a
// 429 that names no waiting time.
FaultPtr token(int status, std::string retryAfter = "") {
  auto f = std::make_shared<base::Fault>();
  f->kind = FaultKind::TokenRefusal;
  f->httpStatus = status;
  f->retryAfter = std::move(retryAfter);
  return f;
}

FaultPtr join(std::vector<FaultPtr> members) { return base::joinFaults(std::move(members)); }
FaultPtr wrap(FaultPtr cause) { return base::wrapFault("while calling", std::move(cause)); }

// The clock's reading where it does not matter.
const auto anyTime = std::chrono::system_clock::time_point(std::chrono::seconds(1714555800));

class ClassifyTest : public ::testing::Test {
 protected:
  // Runs once before the first test of this fixture, because classify matches tool errors against
  // patterns that must be built by then. The ProtocolError test does without the fixture since
  // protocolError only walks the chain.
  static void SetUpTestSuite() { buildFailureTables(); }
};

TEST_F(ClassifyTest, NoFailure) { EXPECT_FALSE(classify(nullptr, testing::fakeCommandsOf(), anyTime).has_value()); }

// Covers both the record made for each kind and the precedence between kinds that occur together.
TEST_F(ClassifyTest, KindsInOrder) {
  const std::string canceled = "the command was canceled";
  const std::string tls = "TLS failed: the endpoint's certificate is not trusted; check --endpoint";
  const std::string dns = "cannot resolve the endpoint's host; check --endpoint and your network";
  const std::string slow = "the endpoint did not answer in time; check --endpoint and your network";
  const std::string net = "cannot reach the endpoint; check --endpoint and your network";
  const std::string expired = "session expired or revoked; run velkin login";
  const std::string unexpected = "the command failed unexpectedly";
  struct Case {
    std::string name;
    FaultPtr fault;
    int exit;
    std::string code, message;
  };
  // In the joined pairs the kind that should lose comes first, so a walk that simply took the
  // first fault would fail. With Network before Canceled, for example, the record must still be
  // "canceled". The tool error with a 41-character reason expects "unknown" and not
  // "protocol_error": its text is still taken for a tool error, but one that cannot be read.
  const Case cases[] = {
      {"canceled", wrap(kind(FaultKind::Canceled)), 1, "canceled", canceled},
      {"canceled beats network", join({kind(FaultKind::Network), wrap(kind(FaultKind::Canceled))}), 1, "canceled",
       canceled},
      {"token 429", token(429, "30"), 7, "rate_limited", "rate limited; retry after 30 seconds"},
      {"token 429 without value", token(429), 7, "rate_limited", "rate limited; retry later"},
      {"token 500", token(500), 7, "dependency_error", "the sign-in service failed; try again"},
      {"token 503", wrap(token(503)), 7, "dependency_error", "the sign-in service failed; try again"},
      {"token 400", token(400), 5, "unauthenticated", expired},
      {"token without response", token(0), 5, "unauthenticated", expired},
      {"token beats tls", join({kind(FaultKind::Tls), token(401)}), 5, "unauthenticated", expired},
      {"tls", wrap(kind(FaultKind::Tls)), 7, "unreachable", tls},
      {"tls beats name resolution", join({kind(FaultKind::NameResolution), kind(FaultKind::Tls)}), 7, "unreachable",
       tls},
      {"name resolution beats time-out", join({kind(FaultKind::Timeout), kind(FaultKind::NameResolution)}), 7,
       "unreachable", dns},
      {"time-out", kind(FaultKind::Timeout), 7, "unreachable", slow},
      {"deadline", wrap(kind(FaultKind::DeadlineExceeded)), 7, "unreachable", slow},
      {"time-out beats network", join({kind(FaultKind::Network), kind(FaultKind::Timeout)}), 7, "unreachable", slow},
      {"time-out beats cut off", join({kind(FaultKind::CutOff), kind(FaultKind::Timeout)}), 7, "unreachable", slow},
      {"cut off", wrap(kind(FaultKind::CutOff)), 7, "unreachable", std::string(brokenBodyMessage)},
      {"cut off beats network", base::wrapFault(FaultKind::CutOff, "the stream broke", kind(FaultKind::Network)), 7,
       "unreachable", std::string(brokenBodyMessage)},
      {"network", wrap(wrap(kind(FaultKind::Network))), 7, "unreachable", net},
      {"network beats json-rpc", join({rpc(-32603, "internal"), kind(FaultKind::Network)}), 7, "unreachable", net},
      {"json-rpc", wrap(rpc(-32603, "internal error")), 9, "protocol_error",
       "the server answered with a protocol error (JSON-RPC -32603)"},
      {"json-rpc -32005 alone", rpc(-32005, "refused"), 1, "unexpected", unexpected},
      {"json-rpc behind -32005", rpc(-32005, "refused", rpc(-32000, "boom")), 9, "protocol_error",
       "the server answered with a protocol error (JSON-RPC -32000)"},
      {"json-rpc tool error", rpc(-32603, "  the task was changed (code=conflict, reason=stale_revision, reference=" +
                                              ref + ")\n"),
       4, "conflict", "the task was changed"},
      {"json-rpc tool error with a long reason",
       rpc(-32603, "m (code=conflict, reason=" + std::string(41, 'r') + ", reference=" + ref + ")"), 9, "unknown",
       "the server returned an error in a format this CLI cannot read"},
      {"json-rpc beats a malformed answer", join({base::makeFault(FaultKind::BadAnswer, "x"), rpc(-32603, "y")}), 9,
       "protocol_error", "the server answered with a protocol error (JSON-RPC -32603)"},
      {"a malformed answer says what is wrong", wrap(base::makeFault(FaultKind::BadAnswer, "the answer is odd")), 1,
       "unexpected", "the answer is odd"},
      {"generic", wrap(kind(FaultKind::Generic)), 1, "unexpected", unexpected},
      {"empty join", join({}), 1, "unexpected", unexpected},
  };
  for (const auto& c : cases) {
    auto e = classify(c.fault, testing::fakeCommandsOf(), anyTime);
    // Stops here when there is no record, since the lines below dereference it. The case name in
    // each message tells which row failed.
    ASSERT_TRUE(e.has_value()) << c.name;
    EXPECT_EQ(e->exit, c.exit) << c.name;
    EXPECT_EQ(e->code, c.code) << c.name;
    EXPECT_EQ(e->message, c.message) << c.name;
  }
}

// Fills the optional parts of the record as well, so that a record rebuilt from its code or
// message alone would be noticed.
TEST_F(ClassifyTest, RecordInChainIsReturnedUnchanged) {
  Error record;
  record.exit = 4;
  record.code = "conflict";
  record.reason = "stale_revision";
  record.message = "the task was changed";
  record.reference = ref;
  record.requestKey = "key";
  // Zero is a value of its own here and must not come back as "no value"; the check below compares
  // it with an optional that holds 0.
  record.retryAfter = 0;
  record.hint = "read it again";
  // the record wins over every other kind, however deep it sits
  auto fault = join({kind(FaultKind::Canceled), kind(FaultKind::Network), wrap(wrap(errorFault(record)))});
  auto e = classify(fault, testing::fakeCommandsOf(), anyTime);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->exit, 4);
  EXPECT_EQ(e->code, "conflict");
  EXPECT_EQ(e->reason, "stale_revision");
  EXPECT_EQ(e->message, "the task was changed");
  EXPECT_EQ(e->reference, ref);
  EXPECT_EQ(e->requestKey, "key");
  EXPECT_EQ(e->retryAfter, std::optional<int64_t>(0));
  EXPECT_EQ(e->hint, "read it again");
}

TEST_F(ClassifyTest, TokenRetryAfterDateUsesTheClock) {
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(784111777));  // 06 Nov 1994 08:49:37
  // The date lies one minute after now, 08:50:37 against 08:49:37, so the wait is 60 seconds. Had
  // the system clock been read instead, the result would not be 60.
  auto e = classify(token(429, "Sun, 06 Nov 1994 08:50:37 GMT"), testing::fakeCommandsOf(), now);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->retryAfter, std::optional<int64_t>(60));
}

// Pins down the order of the walk: a member's causes are searched before the next member. In the
// join of -32005 wrapping -3 with -2, the first code is passed over and the answer is -3, not -2.
TEST(ProtocolError, DepthFirstWalk) {
  struct Case {
    std::string name;
    FaultPtr fault;
    // No value means that no wire error may be found, as for a null fault or a chain without
    // JSON-RPC.
    std::optional<int64_t> code;
  };
  const Case cases[] = {
      {"none", kind(FaultKind::Network), std::nullopt},
      {"null", nullptr, std::nullopt},
      {"wrapped", wrap(rpc(-32602, "bad params")), -32602},
      {"first member of a join", join({rpc(-1, "a"), rpc(-2, "b")}), -1},
      {"depth before later members", join({wrap(rpc(-32005, "x", rpc(-3, "c"))), rpc(-2, "b")}), -3},
      {"-32005 passed over", join({rpc(-32005, "x"), rpc(-2, "b")}), -2},
  };
  for (const auto& c : cases) {
    auto w = protocolError(c.fault);
    ASSERT_EQ(w.has_value(), c.code.has_value()) << c.name;
    // Both sides are empty in the cases that expect nothing, and then there is no code to compare.
    if (w) {
      EXPECT_EQ(w->code, *c.code) << c.name;
    }
  }
  // The table compares codes only, so the message and the raw data are checked here once.
  auto w = protocolError(rpc(-32602, "bad params"));
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->message, "bad params");
  EXPECT_EQ(w->data, "{\"k\":1}");
}

}  // namespace
}  // namespace velkin::cli
