#include "base/oauth/device_grant.h"

#include <gtest/gtest.h>

#include "base/oauth/test_server.h"

namespace velkin::oauth {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::json;

const SystemClock::time_point start = SystemClock::time_point(std::chrono::hours(480000));

// A clock whose sleeps pass at once, moving its time on by the wait.
struct FakeClock {
  SystemClock::time_point t = start;
  std::vector<std::chrono::milliseconds> sleeps;
  std::function<void()> onSleep;

  Clock clock() {
    Clock c;
    c.now = [this] { return t; };
    c.sleep = [this](const base::Context& ctx, std::chrono::milliseconds d) {
      sleeps.push_back(d);
      t += d;
      if (onSleep) onSleep();
      return ctx.done();
    };
    return c;
  }
};

// A token endpoint that gives the scripted error codes in turn, then a token ("" in the script).
struct DeviceServer {
  std::vector<std::string> errors;
  size_t polls = 0;
  FakeServer server;

  DeviceServer() {
    server.routes().Post("/device", [](const httplib::Request& req, httplib::Response& res) {
      if (req.body.find("client_id=bad") != std::string::npos)
        return json(res, R"({"error":"invalid_client"})", 401);
      json(res, R"({"device_code":"dc","user_code":"ABCD-EFGH","verification_uri":"https://as.example/device",)"
                R"("verification_uri_complete":"https://as.example/device?user_code=ABCD-EFGH","expires_in":600,)"
                R"("interval":2})");
    });
    server.routes().Post("/token", [this](const httplib::Request&, httplib::Response& res) {
      size_t i = polls++;
      if (i < errors.size() && !errors[i].empty()) return json(res, "{\"error\":\"" + errors[i] + "\"}", 400);
      json(res, R"({"access_token":"at","token_type":"Bearer","refresh_token":"rt","expires_in":3600})");
    });
    server.start();
  }
  DevicePoll poll() const { return {server.url("/token"), "client-1", {"velkin:access", "offline_access"}}; }
};

DeviceAuthorization authorization(std::chrono::seconds interval, std::chrono::seconds expiresIn) {
  DeviceAuthorization a;
  a.deviceCode = "dc";
  a.interval = interval;
  if (expiresIn > 0s) a.expiry = start + expiresIn;
  return a;
}

TEST(OAuthDeviceGrantTest, AuthorizationRequestAndAnswer) {
  DeviceServer s;
  DeviceRequest req{s.server.url("/device"), "client-1", {"velkin:access", "offline_access"}, {}};
  req.extra.add("audience", "https://mcp.example/mcp");
  auto got = requestDeviceAuthorization(base::Context::background(), testing::testClient(), req, start);
  ASSERT_TRUE(got.ok()) << got.fault->text();
  EXPECT_EQ(got.value.deviceCode, "dc");
  EXPECT_EQ(got.value.userCode, "ABCD-EFGH");
  EXPECT_EQ(got.value.verificationURI, "https://as.example/device");
  EXPECT_EQ(got.value.verificationURIComplete, "https://as.example/device?user_code=ABCD-EFGH");
  EXPECT_EQ(got.value.expiry, start + 600s);
  EXPECT_EQ(got.value.interval, 2s);
  ASSERT_EQ(s.server.seen().size(), 1u);
  EXPECT_EQ(s.server.seen()[0].body,
            "client_id=client-1&scope=velkin%3Aaccess+offline_access&audience=https%3A%2F%2Fmcp.example%2Fmcp");

  req.clientId = "bad";
  auto refused = requestDeviceAuthorization(base::Context::background(), testing::testClient(), req, start);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.fault->kind, base::FaultKind::TokenRefusal);
  EXPECT_EQ(refused.fault->httpStatus, 401);
  EXPECT_TRUE(refusedWith(refused.fault, "invalid_client"));
}

TEST(OAuthDeviceGrantTest, PendingAndSlowDownUntilTheToken) {
  DeviceServer s;
  s.errors = {"authorization_pending", "slow_down", "authorization_pending", "slow_down", ""};
  FakeClock fc;
  auto got = pollDeviceToken(base::Context::background(), testing::testClient(), s.poll(), authorization(0s, 0s),
                             fc.clock());
  ASSERT_TRUE(got.ok()) << got.fault->text();
  EXPECT_EQ(got.value.accessToken, "at");
  EXPECT_EQ(got.value.expiry, fc.t + 3600s);
  using ms = std::chrono::milliseconds;
  EXPECT_EQ(fc.sleeps, (std::vector<ms>{5s, 5s, 10s, 10s, 15s}));
  auto seen = s.server.seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].body,
            "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&device_code=dc&client_id=client-1"
            "&scope=velkin%3Aaccess+offline_access");
}

TEST(OAuthDeviceGrantTest, RefusalsEndThePolling) {
  for (const char* code : {"access_denied", "expired_token", "invalid_grant"}) {
    DeviceServer s;
    s.errors = {"authorization_pending", code, ""};
    FakeClock fc;
    auto got = pollDeviceToken(base::Context::background(), testing::testClient(), s.poll(), authorization(3s, 600s),
                               fc.clock());
    ASSERT_FALSE(got.ok()) << code;
    EXPECT_TRUE(refusedWith(got.fault, code)) << code;
    EXPECT_EQ(got.fault->httpStatus, 400);
    EXPECT_EQ(s.polls, 2u) << code;
    EXPECT_EQ(fc.sleeps.size(), 2u);
  }
}

TEST(OAuthDeviceGrantTest, TheDeviceCodeExpiryEndsTheWait) {
  DeviceServer s;
  s.errors = std::vector<std::string>(10, "authorization_pending");
  FakeClock fc;
  auto got = pollDeviceToken(base::Context::background(), testing::testClient(), s.poll(), authorization(5s, 12s),
                             fc.clock());
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.fault->kind, base::FaultKind::DeadlineExceeded);
  using ms = std::chrono::milliseconds;
  EXPECT_EQ(fc.sleeps, (std::vector<ms>{5s, 5s, 2s}));
  EXPECT_EQ(s.polls, 2u);
}

TEST(OAuthDeviceGrantTest, CancellationEndsTheWait) {
  DeviceServer s;
  s.errors = std::vector<std::string>(10, "authorization_pending");
  FakeClock fc;
  base::Context ctx = base::Context::background().withCancel();
  fc.onSleep = [&] {
    if (fc.sleeps.size() == 3) ctx.cancel();
  };
  auto got = pollDeviceToken(ctx, testing::testClient(), s.poll(), authorization(1s, 0s), fc.clock());
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.fault->kind, base::FaultKind::Canceled);
  EXPECT_EQ(s.polls, 2u);
}

}  // namespace
}  // namespace velkin::oauth
