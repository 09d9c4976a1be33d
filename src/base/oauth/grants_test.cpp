#include "base/oauth/grants.h"

#include <gtest/gtest.h>

#include "base/oauth/test_server.h"

namespace velkin::oauth {
namespace {

using testing::FakeServer;
using testing::json;

const base::Context ctx = base::Context::background();
const SystemClock::time_point now = SystemClock::time_point(std::chrono::hours(480000));

// A token endpoint that answers each request with the next scripted answer.
struct ScriptedEndpoint {
  struct Answer {
    int status;
    std::string body;
    std::string contentType = "application/json";
    std::string retryAfter;
  };
  std::vector<Answer> answers;
  size_t next = 0;
  FakeServer server;

  ScriptedEndpoint() {
    server.routes().Post("/token", [this](const httplib::Request&, httplib::Response& res) {
      const Answer& a = answers.at(std::min(next++, answers.size() - 1));
      if (!a.retryAfter.empty()) res.set_header("Retry-After", a.retryAfter);
      res.status = a.status;
      res.set_content(a.body, a.contentType.c_str());
    });
    server.start();
  }
  std::string url() const { return server.url("/token"); }
};

TEST(OAuthGrantsTest, CodeExchangeSendsThePublicClientForm) {
  ScriptedEndpoint ep;
  ep.answers = {{200, R"({"access_token":"at","token_type":"Bearer","refresh_token":"rt","expires_in":3600,)"
                      R"("scope":"velkin:access offline_access"})"}};
  CodeExchange ex{ep.url(), "client-1", "the code", "verifier", "http://127.0.0.1:8792/callback",
                  "https://mcp.example/mcp"};
  auto got = exchangeCode(ctx, testing::testClient(), ex, now);
  ASSERT_TRUE(got.ok()) << got.fault->text();
  EXPECT_EQ(got.value.accessToken, "at");
  EXPECT_EQ(got.value.tokenType, "Bearer");
  EXPECT_EQ(got.value.refreshToken, "rt");
  EXPECT_EQ(got.value.expiry, now + std::chrono::seconds(3600));
  EXPECT_EQ(got.value.scope(), "velkin:access offline_access");
  auto seen = ep.server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].body,
            "grant_type=authorization_code&code=the+code&redirect_uri=http%3A%2F%2F127.0.0.1%3A8792%2Fcallback"
            "&client_id=client-1&code_verifier=verifier&resource=https%3A%2F%2Fmcp.example%2Fmcp");
}

TEST(OAuthGrantsTest, RefreshSendsTheGrantAndKeepsARefreshTokenNotRotated) {
  ScriptedEndpoint ep;
  ep.answers = {{200, R"({"access_token":"new","expires_in":"60"})"},
                {200, R"({"access_token":"newer","refresh_token":"rotated"})"}};
  RefreshSettings settings{ep.url(), "client-1", {}};
  auto kept = refreshToken(ctx, testing::testClient(), settings, "saved rt", now);
  ASSERT_TRUE(kept.ok()) << kept.fault->text();
  EXPECT_EQ(kept.value.accessToken, "new");
  EXPECT_EQ(kept.value.refreshToken, "saved rt");
  EXPECT_EQ(kept.value.expiry, now + std::chrono::seconds(60));
  settings.scopes = {"a", "b"};
  auto rotated = refreshToken(ctx, testing::testClient(), settings, "saved rt", now);
  ASSERT_TRUE(rotated.ok());
  EXPECT_EQ(rotated.value.refreshToken, "rotated");
  EXPECT_FALSE(rotated.value.hasExpiry());
  auto seen = ep.server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body, "grant_type=refresh_token&refresh_token=saved+rt&client_id=client-1");
  EXPECT_EQ(seen[1].body, "grant_type=refresh_token&refresh_token=saved+rt&client_id=client-1&scope=a+b");
}

TEST(OAuthGrantsTest, AnswersOfTheTokenEndpoint) {
  struct Case {
    std::string name;
    ScriptedEndpoint::Answer answer;
    bool refusal;  // a TokenRefusal; otherwise a token (ok) or a plain fault
    bool ok;
    std::string error;
  } cases[] = {
      {"invalid grant", {400, R"({"error":"invalid_grant","error_description":"revoked"})"}, true, false,
       "invalid_grant"},
      {"rate limited", {429, "slow", "text/html", "120"}, true, false, ""},
      {"server failure", {503, ""}, true, false, ""},
      {"redirect", {302, ""}, true, false, ""},
      {"error with 200", {200, R"({"error":"invalid_request"})"}, true, false, "invalid_request"},
      {"form answer", {200, "access_token=f&token_type=bearer&expires_in=10", "text/plain"}, false, true, ""},
      {"form error", {400, "error=invalid_client", "application/x-www-form-urlencoded"}, true, false,
       "invalid_client"},
      {"no access token", {200, R"({"token_type":"Bearer"})"}, false, false, ""},
      {"not json", {200, "<html>"}, false, false, ""},
  };
  for (const auto& c : cases) {
    ScriptedEndpoint ep;
    ep.answers = {c.answer};
    auto got = refreshToken(ctx, testing::testClient(), {ep.url(), "c", {}}, "rt", now);
    EXPECT_EQ(got.ok(), c.ok) << c.name;
    EXPECT_EQ(base::hasFault(got.fault, base::FaultKind::TokenRefusal), c.refusal) << c.name;
    if (c.refusal) {
      EXPECT_EQ(got.fault->httpStatus, c.answer.status) << c.name;
      EXPECT_EQ(got.fault->retryAfter, c.answer.retryAfter) << c.name;
      ASSERT_NE(findTokenError(got.fault), nullptr) << c.name;
      EXPECT_EQ(findTokenError(got.fault)->error, c.error) << c.name;
    }
  }
}

TEST(OAuthGrantsTest, NoRequestToAnInsecureEndpointAndNetworkFailuresKeepTheirKind) {
  auto insecure = refreshToken(ctx, testing::testClient(), {"http://as.example/token", "c", {}}, "rt", now);
  ASSERT_FALSE(insecure.ok());
  EXPECT_FALSE(base::hasFault(insecure.fault, base::FaultKind::TokenRefusal));

  std::string url;
  {
    FakeServer closed;
    closed.start();
    url = closed.url("/token");
  }
  auto down = refreshToken(ctx, testing::testClient(), {url, "c", {}}, "rt", now);
  ASSERT_FALSE(down.ok());
  EXPECT_TRUE(base::hasFault(down.fault, base::FaultKind::Network)) << down.fault->text();
  EXPECT_FALSE(base::hasFault(down.fault, base::FaultKind::TokenRefusal));
}

TEST(OAuthGrantsTest, RefreshingSourceRefreshesOnlyWhenTheTokenRunsOut) {
  ScriptedEndpoint ep;
  ep.answers = {{200, R"({"access_token":"one","refresh_token":"rt2","expires_in":100})"},
                {200, R"({"access_token":"two","expires_in":100})"}};
  SystemClock::time_point t = now;
  Clock clock = Clock::system();
  clock.now = [&] { return t; };
  Token start;
  start.refreshToken = "rt1";
  RefreshingTokenSource source(ctx, testing::testClient(), {ep.url(), "c", {}}, start, clock);

  EXPECT_EQ(source.token().value.accessToken, "one");
  t += std::chrono::seconds(90);
  EXPECT_EQ(source.token().value.accessToken, "one");
  t += std::chrono::milliseconds(1);
  auto second = source.token();
  EXPECT_EQ(second.value.accessToken, "two");
  EXPECT_EQ(second.value.refreshToken, "rt2");
  auto seen = ep.server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].body.find("refresh_token=rt1"), std::string::npos);
  EXPECT_NE(seen[1].body.find("refresh_token=rt2"), std::string::npos);

  RefreshingTokenSource empty(ctx, testing::testClient(), {ep.url(), "c", {}}, Token{}, clock);
  EXPECT_FALSE(empty.token().ok());
  EXPECT_EQ(ep.server.seen().size(), 2u);
}

}  // namespace
}  // namespace velkin::oauth
