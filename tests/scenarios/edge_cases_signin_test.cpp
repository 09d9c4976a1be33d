// Sign-in, whoami and logout runs with --debug: no token, code or secret shows on either stream.
#include <gtest/gtest.h>

#include "base/oauth/form.h"
#include "cli/testing/fake_mcp_testing.h"
#include "cli/testing/signin_testing.h"

namespace velkin::cli {
namespace {

using testing::FollowingBrowser;
using testing::SignInRun;

// An address without a question mark yields an empty string. Otherwise the part after the first
// one is parsed as a form, so ?code=abc&state=x gives abc for the key code.
std::string queryOf(const std::string& address, const std::string& key) {
  auto q = address.find('?');
  return q == std::string::npos ? "" : oauth::Form::parse(address.substr(q + 1)).get(key);
}

TEST(EdgeCasesSignIn, DebugRunsShowNoTokenOrCode) {
  mcp::testing::SdkServer as(testing::authServerDir(), {});
  ASSERT_EQ(as.error(), "");
  FollowingBrowser browser;
  std::string code;
  // The hook gets the redirect address on its way back to the program. The code is copied out and
  // the address handed on unchanged, so sign-in completes as usual.
  browser.rewrite = [&](std::string location) {
    code = queryOf(location, "code");
    return location;
  };
  SignInRun run(as.url("/mcp"));
  run.issuer = as.url("") + "/";
  run.opener = browser.opener();

  auto login = run.run({"--debug", "login"});
  ASSERT_EQ(login.exit, 0) << login.err;
  // Each secret must be non-empty before the search below: find of an empty string matches at
  // position 0, which would report a leak in any output.
  ASSERT_FALSE(code.empty());
  // Read before logout, which leaves nothing saved, because the tokens are needed for the
  // comparison afterwards.
  const credentials saved = run.credentialsFile();
  ASSERT_FALSE(saved.AccessToken.empty());
  ASSERT_FALSE(saved.RefreshToken.empty());

  auto whoami = run.run({"--debug", "whoami"});
  EXPECT_EQ(whoami.exit, 0) << whoami.err;
  auto status = run.run({"--debug", "status"});
  EXPECT_EQ(status.exit, 0) << status.err;
  auto logout = run.run({"--debug", "logout", "--revoke"});
  EXPECT_EQ(logout.exit, 0) << logout.err;

  // Guards against an empty pass: had --debug written nothing, the search for secrets would
  // succeed without checking a thing. The logout run is not held to this.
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

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// An endpoint that offers sign-in in its metadata but answers every MCP request without a token.
struct openEndpoint {
  std::string profileAnswer;  // empty: get_profile fails
  // The handler reads profileAnswer and the server's own address at request time, through this, so
  // the struct has to stay where it was built. With profileAnswer declared first, it outlives the
  // server that reads it.
  testing::fakeMcpServer server{[this](const TestRequest& r, Reply& reply) {
    const std::string json = "application/json";
    if (r.target == "/.well-known/oauth-protected-resource/mcp") {
      reply.send(200, {{"Content-Type", json}},
                 R"({"resource":")" + server.endpoint() + R"(","authorization_servers":[")" + issuer() + R"("]})");
    } else if (r.target == "/.well-known/oauth-authorization-server") {
      reply.send(200, {{"Content-Type", json}},
                 R"({"issuer":")" + issuer() + R"(","authorization_endpoint":")" + server.url("/authorize") +
                     R"(","token_endpoint":")" + server.url("/token") + R"(","response_types_supported":["code"],)" +
                     R"("code_challenge_methods_supported":["S256"]})");
    } else if (r.target != "/mcp") {
      // This also catches /authorize and /token, which the metadata names but no branch here
      // serves, so a code flow could not finish.
      reply.send(404, {}, "");
    } else if (r.body.find(R"("name":"get_profile")") != std::string::npos) {
      if (profileAnswer.empty())
        reply.send(500, {}, "");
      else
        testing::sendToolResult(reply, r, profileAnswer);
    } else {
      testing::sendToolResult(reply, r, R"({"mode":"hosted","server_version":"0.60.0"})");
    }
  }};
  std::string issuer() const { return server.url("") + "/"; }
};

TEST(EdgeCasesSignIn, AnEndpointThatAsksNoSignInSavesNothingAndPrintsTheResult) {
  for (const std::string& profile : {std::string(R"({"display_name":"Ann"})"), std::string()}) {
    SCOPED_TRACE(profile.empty() ? "get_profile fails" : "get_profile answers");
    openEndpoint e;
    e.profileAnswer = profile;
    SignInRun run(e.server.endpoint());
    run.issuer = e.issuer();
    int opened = 0;
    run.opener = [&](const std::string&) -> base::FaultPtr {
      ++opened;
      return nullptr;
    };
    auto r = run.run({"login"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // Both rounds expect the same line, so a failed get_profile changes neither the exit code nor
    // the output. The workflow_versions member is absent from the server's answer and is printed
    // as null.
    EXPECT_EQ(r.out, "{\"mode\":\"hosted\",\"server_version\":\"0.60.0\",\"workflow_versions\":null}\n") << r.err;
    EXPECT_EQ(opened, 0) << "the code flow never started";
    EXPECT_FALSE(run.saved());
  }
}

}  // namespace
}  // namespace velkin::cli
