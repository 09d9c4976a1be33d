/*
 * Posts revocations to a local server and compares the form it received, then checks that an
 * insecure endpoint is refused.
 */
#include "base/oauth/revocation.h"

#include <gtest/gtest.h>

#include "base/oauth/test_server.h"

namespace velkin::oauth {
namespace {

using testing::FakeServer;

TEST(OAuthRevocationTest, PostsTheFormAndGivesTheStatus) {
  FakeServer s;
  int status = 200;
  s.routes().Post("/revoke", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    if (status == 429) res.set_header("Retry-After", "9");
    // The body is no JSON, and the call must succeed all the same.
    res.set_content(std::string(3000, 'x'), "text/plain");
  });
  s.start();
  // The space, slash and plus exercise the form encoding: they arrive as "+", "%2F" and "%2B".
  Revocation r{s.url("/revoke"), "client 1", "the/refresh+token", "refresh_token"};
  for (int want : {200, 400, 429, 503}) {
    status = want;
    auto got = revokeToken(base::Context::background(), testing::testClient(), r);
    ASSERT_TRUE(got.ok()) << got.fault->text();
    EXPECT_EQ(got.value.status, want);
    EXPECT_EQ(got.value.retryAfter, want == 429 ? "9" : "");
  }
  auto seen = s.seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].body, "client_id=client+1&token=the%2Frefresh%2Btoken&token_type_hint=refresh_token");
}

TEST(OAuthRevocationTest, AnInsecureEndpointGetsNoRequest) {
  // The empty hint must leave token_type_hint out of the body checked below.
  Revocation r{"http://as.example/oauth/revoke", "c", "t", ""};
  EXPECT_FALSE(revocationRequest(r));
  EXPECT_FALSE(revokeToken(base::Context::background(), testing::testClient(), r).ok());
  r.revocationURL = "https://as.example/oauth/revoke";
  // Builds the request without sending it, so an https address needs no server.
  auto req = revocationRequest(r);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->method, "POST");
  EXPECT_EQ(req->body, "client_id=c&token=t");
}

}  // namespace
}  // namespace velkin::oauth
