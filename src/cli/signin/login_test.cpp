/*
 * Runs whole login commands against a real test authorization server with a scripted browser, and
 * the checks before sign-in without any server. A run goes from the command line through the
 * opened address and the loopback redirect to the saved file, and the tests look at each of these
 * stations. The main test also uses the saved sign-in for later commands and then revokes it, so
 * its steps depend on one another and on their order.
 */
#include "cli/signin/login.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/oauth/form.h"
#include "cli/testing/signin_testing.h"

namespace velkin::cli {
namespace {

using testing::FollowingBrowser;
using testing::SignInRun;

// The SDK's authorization server in front of its MCP endpoint.
struct AuthServer {
  mcp::testing::SdkServer server;
  explicit AuthServer(const std::vector<std::string>& args = {}) : server(testing::authServerDir(), args) {}
  std::string base() const { return server.url(""); }
  std::string endpoint() const { return server.url("/mcp"); }
};

// A macro because ASSERT_EQ returns from the function it stands in: inside a helper it would leave
// the helper and let the test go on without a server.
#define REQUIRE_SERVER(s) ASSERT_EQ((s).server.error(), "")

// Gives the decoded value of one query parameter, or an empty string when the address has no
// query.
std::string queryOf(const std::string& address, const std::string& key) {
  auto q = address.find('?');
  return q == std::string::npos ? "" : oauth::Form::parse(address.substr(q + 1)).get(key);
}

// The order of the members matters: run is initialized from the endpoint of as, so the server has
// to be started first.
struct Login {
  AuthServer as;
  FollowingBrowser browser;
  SignInRun run{as.endpoint()};

  explicit Login(const std::vector<std::string>& args = {}) : as(args) {
    // The pinned issuer carries the final slash, and the saved record is expected to have it as
    // well.
    run.issuer = as.base() + "/";
    run.opener = browser.opener();
  }
};

TEST(LoginTest, TheCodeFlowSavesAPrivateSignInThatLaterCommandsUse) {
  Login l;
  REQUIRE_SERVER(l.as);
  auto r = l.run.run({"login"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "{\"mode\":\"hosted\",\"server_version\":\"3.4.5\",\"workflow_versions\":{\"morning\":\"2\"}}\n");

  // The address: shown on standard error, opened, with PKCE, the resource, the audience and scopes.
  ASSERT_EQ(l.browser.opened.size(), 1u);
  // The same address is checked as printed and as opened, so a person whose browser fails to
  // appear can copy it from the terminal.
  const std::string& address = l.browser.opened[0];
  EXPECT_NE(r.err.find("velkin: open this URL to sign in (opening your browser): " + address + "\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(queryOf(address, "client_id"), "testclient0000000000000000000000");
  EXPECT_EQ(queryOf(address, "redirect_uri"), "http://127.0.0.1:" + std::to_string(l.run.ports[0]) + "/callback");
  // The second scope comes from the request for a refresh token, as login's own filter names just
  // velkin:access.
  EXPECT_EQ(queryOf(address, "scope"), "velkin:access offline_access");
  EXPECT_EQ(queryOf(address, "code_challenge_method"), "S256");
  EXPECT_EQ(queryOf(address, "resource"), l.as.endpoint());
  EXPECT_EQ(queryOf(address, "audience"), l.as.endpoint());
  ASSERT_EQ(l.browser.pages.size(), 1u);
  EXPECT_EQ(l.browser.pages[0].body, "Signed in to velkin; you can close this tab.\n");

  // The saved sign-in: a private file with the sign-in's fields.
  struct stat st {};
  ASSERT_EQ(::stat(store(l.run.dir).path().c_str(), &st), 0);
  // The mask removes the file type bits: a regular file's 0100600 becomes 0600, readable and
  // writable by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  credentials c = l.run.credentialsFile();
  EXPECT_EQ(c.Version, 1);
  EXPECT_EQ(c.Endpoint, l.as.endpoint());
  EXPECT_EQ(c.Resource, l.as.endpoint());
  EXPECT_EQ(c.Issuer, l.as.base() + "/");
  EXPECT_EQ(c.ClientID, "testclient0000000000000000000000");
  // This is the address from the server's metadata; the built-in path would have ended in
  // /oauth/token.
  EXPECT_EQ(c.TokenURL, l.as.base() + "/token");
  EXPECT_FALSE(c.AccessToken.empty());
  EXPECT_FALSE(c.RefreshToken.empty());
  EXPECT_FALSE(c.Expiry.isZero());
  // The hint is added after the tokens were saved, from the profile call at the end of login, so
  // it also shows that the second write kept the other fields.
  EXPECT_EQ(c.AccountHint, "Demo User");
  EXPECT_EQ(c.Scopes, (std::vector<std::string>{"velkin:access", "offline_access"}));

  // A later command sends the saved token.
  auto list = l.run.run({"task", "list"});
  EXPECT_EQ(list.exit, 0) << list.err;
  auto calls = mcp::testing::getJson(l.as.server.url("/calls"));
  ASSERT_TRUE(calls.isArray());
  // The last recorded call has to be this command's own, since login made calls on the same server
  // earlier.
  EXPECT_EQ(calls.asArray().back().asObject().find("name")->asString(), "list_tasks");

  auto who = l.run.run({"whoami"});
  EXPECT_EQ(who.exit, 0) << who.err;
  EXPECT_NE(who.out.find("\"account\":{\"display_name\":\"Demo User\",\"email\":\"demo@example.test\"}"),
            std::string::npos)
      << who.out;
  EXPECT_NE(who.out.find("\"server_reached\":true"), std::string::npos);

  // Logout revokes the refresh token at the server's revocation endpoint.
  auto out = l.run.run({"logout", "--revoke"});
  EXPECT_EQ(out.exit, 0) << out.err;
  EXPECT_EQ(out.out, "{\"logged_out\":true,\"revoked\":true}\n");
  EXPECT_FALSE(l.run.saved());
  auto revoked = mcp::testing::getJson(l.as.server.url("/revocations"));
  ASSERT_TRUE(revoked.isArray());
  ASSERT_EQ(revoked.asArray().size(), 1u);
  // The record c was read before logout deleted the file, so it still holds the token the server
  // should have received.
  EXPECT_EQ(revoked.asArray()[0].asObject().find("token")->asString(), c.RefreshToken);
}

TEST(LoginTest, ASecondLoginWhileTheFirstPortIsHeldUsesTheNext) {
  Login l;
  REQUIRE_SERVER(l.as);
  // Keeps the first port occupied for the whole test, so the listener has to move on to the
  // second, and the redirect address has to name that one.
  testing::HeldPort held;
  int second = testing::freePort();
  l.run.ports = {held.port(), second};
  auto r = l.run.run({"login"});
  ASSERT_EQ(r.exit, 0) << r.err;
  ASSERT_EQ(l.browser.opened.size(), 1u);
  EXPECT_EQ(queryOf(l.browser.opened[0], "redirect_uri"), "http://127.0.0.1:" + std::to_string(second) + "/callback");
  EXPECT_TRUE(l.run.saved());
}

TEST(LoginTest, ARedirectWithAnotherStateOrIssuerIsRefusedAndNothingSaved) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> rewrite;
    int page;  // the loopback's answer
    std::string code;
  };
  // The two cases fail at different stages. A wrong state is turned away by the loopback with a
  // 404, and login goes on waiting until its time is up. A wrong issuer comes with the right
  // state, so the page is a normal 200 and the flow refuses the answer afterwards.
  std::vector<Case> cases = {
      {"another state",
       [](std::string s) {
         // Everything from the state on is replaced: ?code=a&state=b becomes ?code=a&state=forged.
         auto at = s.find("state=");
         return s.substr(0, at) + "state=forged";
       },
       404, "login_timed_out"},
      {"another issuer", [](std::string s) { return s + "&iss=https%3A%2F%2Fevil.test%2F"; }, 200,
       "unauthenticated"},
  };
  for (const auto& c : cases) {
    Login l;
    REQUIRE_SERVER(l.as);
    l.browser.rewrite = c.rewrite;
    // The forged state ends by timeout, so a short one keeps the test quick.
    l.run.loginTimeout = std::chrono::milliseconds(500);
    auto r = l.run.run({"login"});
    EXPECT_EQ(r.exit, 5) << c.name << r.err;
    EXPECT_EQ(r.text("code"), c.code) << c.name << r.err;
    ASSERT_EQ(l.browser.pages.size(), 1u) << c.name;
    EXPECT_EQ(l.browser.pages[0].status, c.page) << c.name;
    EXPECT_FALSE(l.run.saved()) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
}

TEST(LoginTest, ADeniedSignInIsLoginDenied) {
  Login l({"--deny"});
  REQUIRE_SERVER(l.as);
  auto r = l.run.run({"login"});
  EXPECT_EQ(r.exit, 5) << r.err;
  EXPECT_EQ(r.text("code"), "login_denied");
  // The part after the colon is the server's own description of the denial, passed through to the
  // user.
  EXPECT_EQ(r.text("message"), "sign-in was denied: The person declined.");
  ASSERT_EQ(l.browser.pages.size(), 1u);
  EXPECT_EQ(l.browser.pages[0].body, "Sign-in did not complete; return to the terminal.\n");
  EXPECT_FALSE(l.run.saved());
}

TEST(LoginTest, TheChecksBeforeSignIn) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"login", "now"}, {}, "unexpected argument; run velkin help"},
      {{"--no-auth", "login"}, {}, "login is not used with --no-auth"},
      {{"login"}, {{"VELKIN_ACCESS_TOKEN", " tok "}}, "unset VELKIN_ACCESS_TOKEN to log in interactively"},
      {{"login", "--client-id", ""}, {}, "no OAuth client id configured; pass --client-id or set VELKIN_CLIENT_ID"},
  };
  for (const auto& c : cases) {
    // No server is started for this address. Exit code 2 with the exact message shows that the
    // command stopped at its own checks and not at a failed connection.
    SignInRun run("https://mcp.test/mcp");
    for (auto& [k, v] : c.env) run.env[k] = v;
    auto r = run.run(c.args);
    EXPECT_EQ(r.exit, 2) << c.message;
    EXPECT_EQ(r.text("message"), c.message);
    EXPECT_FALSE(run.saved());
  }
}

}  // namespace
}  // namespace velkin::cli
