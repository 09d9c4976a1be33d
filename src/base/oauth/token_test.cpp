/*
 * Checks the expiry margin of a token, the reading of lifetimes from JSON, and the way a refusal
 * survives being wrapped in another fault. Times are built from a fixed now rather than the system
 * clock, so the boundary cases come out the same on every run.
 */
#include "base/oauth/token.h"

#include <gtest/gtest.h>

namespace velkin::oauth {
namespace {

TEST(OAuthTokenTest, ValidityKeepsTenSecondsInHand) {
  const auto now = SystemClock::time_point(std::chrono::hours(1000));
  Token t;
  EXPECT_FALSE(t.valid(now));
  t.accessToken = "access";
  EXPECT_TRUE(t.valid(now));
  // Exactly the margin is left, which still counts as valid; one millisecond less, below, does
  // not.
  t.expiry = now + std::chrono::seconds(10);
  EXPECT_TRUE(t.valid(now));
  t.expiry = now + std::chrono::milliseconds(9999);
  EXPECT_FALSE(t.valid(now));
  t.expiry = now - std::chrono::seconds(1);
  EXPECT_FALSE(t.valid(now));
}

TEST(OAuthTokenTest, SaturatedSecondsTable) {
  struct Case {
    const char* json;
    std::optional<int64_t> want;
  } cases[] = {
      {"3600", 3600},
      {"\"3600\"", 3600},
      {"0", 0},
      {"-5", -5},
      {"3600.9", 3600},
      {"1e3", 1000},
      {"99999999999999999999999", 2147483647},
      {"\"99999999999999999999999\"", 2147483647},
      {"-99999999999999999999999", -2147483647},
      {"4294967296", 2147483647},
      {"\"36x\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"-1\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    // The inputs are JSON text, so the inner quotes decide whether a case takes the number branch
    // or the digit-string branch.
    auto v = json::parse(c.json);
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(saturatedSeconds(*v.value), c.want) << c.json;
  }
}

TEST(OAuthTokenTest, RefusalCarriesStatusRetryAfterAndError) {
  auto f = tokenRefusal(429, "30", {"slow_down", "wait", ""});
  EXPECT_EQ(f->kind, base::FaultKind::TokenRefusal);
  EXPECT_EQ(f->httpStatus, 429);
  EXPECT_EQ(f->retryAfter, "30");
  auto wrapped = base::wrapFault("polling failed", f);
  ASSERT_NE(findTokenError(wrapped), nullptr);
  EXPECT_EQ(findTokenError(wrapped)->description, "wait");
  EXPECT_TRUE(refusedWith(wrapped, "slow_down"));
  EXPECT_FALSE(refusedWith(wrapped, "access_denied"));
  // This fault has the right kind but no TokenError as payload, so the search finds nothing.
  EXPECT_EQ(findTokenError(base::makeFault(base::FaultKind::TokenRefusal, "bare")), nullptr);
}

}  // namespace
}  // namespace velkin::oauth
