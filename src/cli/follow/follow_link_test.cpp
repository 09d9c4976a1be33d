/*
 * Tests the token source, the choice of a static token and a follow without sign-in, all without a
 * network. A scripted transport records each requested URL and answers 500, while a temporary
 * directory serves as the config directory, so tests steer the outcome through saved credentials
 * and environment variables.
 */
#include "cli/follow/follow_link.h"

#include <gtest/gtest.h>

#include "base/files/temp_dir_testing.h"
#include "cli/connection/credentials.h"
#include "cli/testing/guard_testing.h"
#include "cli/frame/http_client.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

using SystemClock = std::chrono::system_clock;

class FollowLinkTest : public ::testing::Test {
 protected:
  base::testing::TempDir dir;
  RunHarness h;
  std::vector<std::string> requests;

  // The variables must be set in h.env before this call; the transport captures the fixture, so
  // the App must not outlive it.
  App makeApp() {
    h.env["VELKIN_CONFIG_DIR"] = dir.path();
    h.env["VELKIN_ENDPOINT"] = testing::testEndpoint;
    Options o = h.options();
    o.HTTPClient = std::make_shared<HttpClient>(std::make_shared<testing::scriptedTransport>([this](http::Request& r) {
      requests.push_back(r.url);
      return testing::answer(r, 500);
    }));
    App app = newApp(std::move(o));
    EXPECT_FALSE(app.resolve());
    return app;
  }

  void saveToken(const std::string& access) {
    credentials saved;
    saved.Endpoint = testing::testEndpoint;
    saved.ClientID = "client";
    saved.AccessToken = access;
    saved.TokenType = "Bearer";
    // An hour ahead keeps the token clear of a refresh, which would show up in requests.
    saved.Expiry = base::Timestamp::fromSystem(SystemClock::now() + std::chrono::hours(1));
    ASSERT_FALSE(store(dir.path()).save(saved));
  }
};

TEST_F(FollowLinkTest, TheSavedSignInIsReadForEveryToken) {
  App app = makeApp();
  followTokens tokens(app, base::Context::background());
  tokens.use(newGuard(app, false, false));

  // Nothing is saved yet, so the attempt fails and leaves its error in failed().
  tokenOutcome none = tokens.Token();
  ASSERT_FALSE(none.ok());
  ASSERT_TRUE(tokens.failed());
  EXPECT_EQ(tokens.failed()->exit, 5);

  saveToken("first");
  tokenOutcome first = tokens.Token();
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.token.accessToken, "first");
  EXPECT_FALSE(tokens.failed()) << "a success clears the recorded failure";

  // Saved over the first with the same followTokens, so a cached token would still read "first"
  // and fail the check.
  saveToken("second");
  EXPECT_EQ(tokens.Token().token.accessToken, "second");
  EXPECT_TRUE(requests.empty()) << "fresh tokens need no refresh";
}

TEST_F(FollowLinkTest, TheStaticTokenIsChosenOnceAndAnUnusableOneRefused) {
  h.env["VELKIN_ACCESS_TOKEN"] = "  static-1 ";
  App app = makeApp();
  std::unique_ptr<followLink> link;
  ASSERT_FALSE(sessionLink(app, base::Context::background(), link));
  ASSERT_TRUE(link);
  EXPECT_FALSE(link->connected());

  h.env["VELKIN_ACCESS_TOKEN"] = "bad\x01token";
  App bad = makeApp();
  auto failure = sessionLink(bad, base::Context::background(), link);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 2);
  EXPECT_EQ(failure->message, "VELKIN_ACCESS_TOKEN is not a token: it contains a control character");

  // The same unusable variable is still set; only the flag differs from the refused attempt.
  bad.globals.noAuth = true;
  EXPECT_FALSE(sessionLink(bad, base::Context::background(), link)) << "--no-auth reads no token";
}

TEST_F(FollowLinkTest, AFollowerWithoutSignInStopsBeforeConnecting) {
  App app = makeApp();
  auto failure = follow(app, base::Context::background(), followOptions{});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->exit, 5);
  EXPECT_EQ(failure->message, "not signed in; run velkin login");
  // The scripted 500 was never reached, so the refusal came from the missing sign-in alone.
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(base::statPath(dir / "follow-default.json.lock", true)) << "the lock was let go";
}

}  // namespace
}  // namespace velkin::cli
