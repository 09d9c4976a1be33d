// Sign-in, whoami and logout runs with --debug: no token, code or secret shows on either stream.
#include <gtest/gtest.h>

#include "base/oauth_form.h"
#include "cli/signin_testing.h"

namespace velkin::cli {
namespace {

using testing::FollowingBrowser;
using testing::SignInRun;

std::string queryOf(const std::string& address, const std::string& key) {
  auto q = address.find('?');
  return q == std::string::npos ? "" : oauth::Form::parse(address.substr(q + 1)).get(key);
}

TEST(EdgeCasesSignIn, DebugRunsShowNoTokenOrCode) {
  mcp::testing::SdkServer as(testing::authServerDir(), {});
  ASSERT_EQ(as.error(), "");
  FollowingBrowser browser;
  std::string code;
  // The hook hands the location back unchanged, so sign-in proceeds normally while the test keeps
  // a copy of the code.
  browser.rewrite = [&](std::string location) {
    code = queryOf(location, "code");
    return location;
  };
  SignInRun run(as.url("/mcp"));
  run.issuer = as.url("") + "/";
  run.opener = browser.opener();

  auto login = run.run({"--debug", "login"});
  ASSERT_EQ(login.exit, 0) << login.err;
  // An empty string is found at position 0 of any text, so empty secrets would fail the searches
  // below for the wrong reason.
  ASSERT_FALSE(code.empty());
  // Read before the logout run, after which nothing is saved.
  const credentials saved = run.credentialsFile();
  ASSERT_FALSE(saved.AccessToken.empty());
  ASSERT_FALSE(saved.RefreshToken.empty());

  auto whoami = run.run({"--debug", "whoami"});
  EXPECT_EQ(whoami.exit, 0) << whoami.err;
  auto status = run.run({"--debug", "status"});
  EXPECT_EQ(status.exit, 0) << status.err;
  auto logout = run.run({"--debug", "logout", "--revoke"});
  EXPECT_EQ(logout.exit, 0) << logout.err;

  // Without debug lines the search for secrets would prove little.
  for (const auto* r : {&login, &whoami, &status}) {
    EXPECT_NE(r->err.find(R"("msg":"http.response")"), std::string::npos) << "debug lines were written: " << r->err;
  }
  for (const auto* r : {&login, &whoami, &status, &logout}) {
    for (const std::string& secret : {saved.AccessToken, saved.RefreshToken, code}) {
      EXPECT_EQ(r->out.find(secret), std::string::npos) << "stdout shows a secret: " << r->out;
      EXPECT_EQ(r->err.find(secret), std::string::npos) << "stderr shows a secret: " << r->err;
    }
  }
  EXPECT_FALSE(run.saved());
}

}  // namespace
}  // namespace velkin::cli
