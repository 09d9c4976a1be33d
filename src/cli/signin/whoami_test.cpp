/*
 * Runs the whoami command in process through RunHarness and checks its exit code, its JSON line
 * and its notes on standard error. The fixture points VELKIN_CONFIG_DIR and VELKIN_ENDPOINT at a
 * temporary directory and an unused loopback port, so a run finds no server unless the test starts
 * one. A test sets up the environment, calls save() to put a sign-in on disk, and then runs the
 * command.
 */
#include "cli/signin/whoami.h"

#include <gtest/gtest.h>

#include "base/files/files.h"
#include "base/files/temp_dir_testing.h"
#include "cli/connection/credentials.h"
#include "cli/testing/fake_auth_server_testing.h"
#include "cli/testing/run_harness.h"
#include "cli/testing/signin_testing.h"

namespace velkin::cli {
namespace {

using base::testing::TempDir;

struct Whoami {
  // Members are initialised in this order, and dir is built from tmp, so tmp has to stay above it.
  TempDir tmp;
  std::string dir = tmp / "velkin";
  std::string endpoint = "http://127.0.0.1:" + std::to_string(testing::freePort()) + "/mcp";
  RunHarness h;

  Whoami() {
    h.env["VELKIN_CONFIG_DIR"] = dir;
    h.env["VELKIN_ENDPOINT"] = endpoint;
  }
  // The record copies endpoint as it stands now, so a test that changes endpoint does so before
  // calling this. The default expiry is the one whoami prints as null.
  void save(base::Timestamp expiry = {}) {
    credentials c;
    c.Endpoint = endpoint;
    c.Resource = endpoint;
    c.Issuer = "https://issuer.test/";
    c.ClientID = "client-1";
    c.TokenURL = "https://issuer.test/oauth/token";
    c.AccessToken = "at-1";
    c.TokenType = "Bearer";
    c.Expiry = expiry;
    c.RefreshToken = "rt-1";
    c.Scopes = {"velkin:access", "offline_access"};
    // A failed ASSERT leaves save() alone, not the test that called it.
    ASSERT_FALSE(base::makePrivateDir(dir));
    ASSERT_EQ(store(dir).save(c), nullptr);
  }
};

TEST(WhoamiTest, TheServerDownGivesTheLocalFacts) {
  Whoami w;
  w.save();
  EXPECT_EQ(w.h.run({"whoami"}), 0) << w.h.stderrText();
  EXPECT_EQ(w.h.stdoutText(), "{\"endpoint\":\"" + w.endpoint +
                                  "\",\"issuer\":\"https://issuer.test/\",\"scopes\":[\"velkin:access\","
                                  "\"offline_access\"],\"expires_at\":null,\"account\":null,\"server_reached\":false}\n");
  EXPECT_EQ(w.h.stderrText(), "velkin: the server could not be reached; the account is unknown\n");
}

TEST(WhoamiTest, ASavedExpiryIsShownInTheFileForm) {
  Whoami w;
  // Far ahead, so that the token is reused without a refresh.
  w.save(base::Timestamp{4102444800, 500000000});
  EXPECT_EQ(w.h.run({"--json", "whoami"}), 0);
  // 4102444800 seconds is midnight UTC on 1 January 2100, and the 500000000 nanoseconds become .5
  // without trailing zeros.
  EXPECT_NE(w.h.stdoutText().find("\"expires_at\":\"2100-01-01T00:00:00.5Z\""), std::string::npos)
      << w.h.stdoutText();
  // The server is down here as well, but with --json the note about it is not written.
  EXPECT_EQ(w.h.stderrText(), "");
}

TEST(WhoamiTest, WithoutTheSavedSignInTheLocalFactsAreNull) {
  // Both cases have a sign-in on disk that the run does not use: --no-auth turns it off, and a
  // token in the environment takes its place.
  std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--no-auth", "whoami"}, ""},
      {{"whoami"}, "static-token"},
  };
  for (const auto& [args, token] : cases) {
    // A new fixture for each case keeps the token of one out of the environment of the next.
    Whoami w;
    w.save();
    if (!token.empty()) w.h.env["VELKIN_ACCESS_TOKEN"] = token;
    EXPECT_EQ(w.h.run(args), 0) << w.h.stderrText();
    EXPECT_EQ(w.h.stdoutText(), "{\"endpoint\":\"" + w.endpoint +
                                    "\",\"issuer\":null,\"scopes\":null,\"expires_at\":null,\"account\":null,"
                                    "\"server_reached\":false}\n");
  }
}

TEST(WhoamiTest, ATokenTheServerRefusesIsAFailure) {
  Whoami w;
  testing::FakeServer server;
  server.answer("/mcp", 401, R"({"error":"invalid_token"})", "application/json",
                {{"WWW-Authenticate", "Bearer error=\"invalid_token\""}});
  w.endpoint = server.url("/mcp");
  // The constructor copied the old endpoint into the environment, so it is set again here.
  w.h.env["VELKIN_ENDPOINT"] = w.endpoint;
  w.save();
  EXPECT_EQ(w.h.run({"whoami"}), 5);
  // Unlike an unreachable server, a refusal prints no local facts at all.
  EXPECT_EQ(w.h.stdoutText(), "");
  EXPECT_NE(w.h.stderrText().find("\"code\":\"unauthenticated\""), std::string::npos) << w.h.stderrText();
}

TEST(WhoamiTest, AnArgumentIsAUsageFailure) {
  Whoami w;
  EXPECT_EQ(w.h.run({"whoami", "me"}), 2);
  EXPECT_NE(w.h.stderrText().find("unexpected argument; run velkin whoami --help"), std::string::npos);
}

}  // namespace
}  // namespace velkin::cli
