/*
 * Runs the metadata fetches against a local HTTP server and calls the parser and the endpoint
 * defaults directly. Issuer and resource strings contain the server's port, which is known only
 * after start(), so the route handlers capture them by reference and read them when a request
 * arrives. Tests change such shared variables between fetches, not during one. The recorded
 * request paths show which candidates were tried and in what order.
 */
#include "base/oauth/metadata.h"

#include <gtest/gtest.h>

#include "base/oauth/test_server.h"

namespace velkin::oauth {
namespace {

using testing::FakeServer;
using testing::json;

const base::Context ctx = base::Context::background();

std::string asDocument(const std::string& issuer, const std::string& extra = "") {
  return "{\"issuer\":\"" + issuer + "\",\"token_endpoint\":\"" + issuer + "/t\"" + extra + "}";
}

// One route serves a good document and each of the others breaks a single rule, so a refusal
// points to that rule.
TEST(OAuthMetadataTest, ProtectedResourceMetadataIsChecked) {
  FakeServer s;
  std::string resource;  // set once the port is known
  s.routes().Get("/.well-known/oauth-protected-resource/mcp", [&](const httplib::Request&, httplib::Response& res) {
    json(res, "{\"resource\":\"" + resource + "\",\"authorization_servers\":[\"https://as.example/\"],"
              "\"scopes_supported\":[\"velkin:access\"]}");
  });
  // Differs from the expected resource by one trailing slash, which is enough for a refusal.
  s.routes().Get("/.well-known/oauth-protected-resource/other", [&](const httplib::Request&, httplib::Response& res) {
    json(res, "{\"resource\":\"" + resource + "/\",\"authorization_servers\":[\"https://as.example/\"]}");
  });
  // The resource matches, but the listed server is plain http on a host that is not loopback.
  s.routes().Get("/.well-known/oauth-protected-resource/plain", [&](const httplib::Request&, httplib::Response& res) {
    json(res, "{\"resource\":\"" + resource + "\",\"authorization_servers\":[\"http://as.example/\"]}");
  });
  // A string stands where a list is expected, so decoding fails.
  s.routes().Get("/.well-known/oauth-protected-resource/bad", [&](const httplib::Request&, httplib::Response& res) {
    json(res, "{\"resource\":\"" + resource + "\",\"authorization_servers\":\"https://as.example/\"}");
  });
  s.start();
  // Must follow start(): before it the port is still 0, and the documents would name the wrong
  // resource.
  resource = s.url("/mcp");
  http::Client client = testing::testClient();
  auto metadataURL = [&](const std::string& path) { return s.url("/.well-known/oauth-protected-resource" + path); };

  auto ok = fetchProtectedResourceMetadata(ctx, client, metadataURL("/mcp"), resource);
  ASSERT_TRUE(ok.ok()) << ok.fault->text();
  EXPECT_EQ(ok.value.resource, resource);
  EXPECT_EQ(ok.value.authorizationServers, std::vector<std::string>{"https://as.example/"});
  EXPECT_EQ(ok.value.scopesSupported, std::vector<std::string>{"velkin:access"});

  // Status 0 means the answer was a 200 whose content was refused. "/missing" has no route, so the
  // server itself answers 404 and the fault carries that number.
  struct Case {
    std::string path;
    int status;
  } refused[] = {{"/other", 0}, {"/plain", 0}, {"/bad", 0}, {"/missing", 404}};
  for (const auto& c : refused) {
    auto got = fetchProtectedResourceMetadata(ctx, client, metadataURL(c.path), resource);
    ASSERT_FALSE(got.ok()) << c.path;
    EXPECT_EQ(got.fault->httpStatus, c.status) << c.path;
  }

  size_t requests = s.seen().size();
  auto insecure = fetchProtectedResourceMetadata(
      ctx, client, "http://mcp.example/.well-known/oauth-protected-resource/mcp", "http://mcp.example/mcp");
  EXPECT_FALSE(insecure.ok());
  EXPECT_EQ(s.seen().size(), requests);
}

TEST(OAuthMetadataTest, NetworkFailureKeepsItsKind) {
  std::string url;
  {
    // Leaving this block runs the destructor, which stops the server. The copied address then
    // points at a port where nothing listens, so connecting fails.
    FakeServer closed;
    closed.start();
    url = closed.url("/.well-known/oauth-protected-resource");
  }
  http::Client client = testing::testClient();
  auto got = fetchProtectedResourceMetadata(ctx, client, url, "http://127.0.0.1/");
  ASSERT_FALSE(got.ok());
  // receive wraps the request's fault under its own message, so the kind is searched for with
  // hasFault instead of being read from the outer fault.
  EXPECT_TRUE(base::hasFault(got.fault, base::FaultKind::Network)) << got.fault->text();
}

TEST(OAuthMetadataTest, CandidatesAreTriedInOrderPastRefusalsAndRedirects) {
  FakeServer s;
  std::string issuer;
  // The three well-known routes fail or succeed in turn: a redirect, a 200 that is not JSON, then
  // a valid document.
  s.routes().Get("/.well-known/oauth-authorization-server/tenant", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(s.url("/elsewhere"), 302);
  });
  s.routes().Get("/.well-known/openid-configuration/tenant",
                 [&](const httplib::Request&, httplib::Response& res) { json(res, "not json"); });
  s.routes().Get("/tenant/.well-known/openid-configuration",
                 [&](const httplib::Request&, httplib::Response& res) { json(res, asDocument(issuer)); });
  // Serves a valid document, so a client that followed the redirect would succeed early. Its
  // absence from the recorded paths shows that the redirect was not followed.
  s.routes().Get("/elsewhere", [&](const httplib::Request&, httplib::Response& res) { json(res, asDocument(issuer)); });
  s.start();
  issuer = s.url("/tenant");
  http::Client client = testing::testClient();

  // The issuer is passed with a trailing slash while the document names it without one; the two
  // still count as the same issuer.
  auto got = fetchAuthorizationServerMetadata(ctx, client, issuer + "/");
  ASSERT_TRUE(got.ok()) << got.fault->text();
  ASSERT_TRUE(got.value);
  EXPECT_EQ(got.value->tokenEndpoint, issuer + "/t");
  // For an issuer with a path, the well-known part goes before "/tenant" in the first two
  // addresses and after it in the third.
  EXPECT_EQ(s.paths(), (std::vector<std::string>{"/.well-known/oauth-authorization-server/tenant",
                                                 "/.well-known/openid-configuration/tenant",
                                                 "/tenant/.well-known/openid-configuration"}));
}

// A transport that turns every redirect into a failure, as a program's request guard may.
class RedirectRefusing : public http::Transport {
 public:
  explicit RedirectRefusing(std::shared_ptr<http::Transport> next) : next_(std::move(next)) {}
  http::Result roundTrip(http::Request request) override {
    http::Result r = next_->roundTrip(std::move(request));
    // Only statuses 300 to 399 are replaced, by a fault with an empty response. Other answers and
    // earlier failures pass through unchanged.
    if (r.ok() && r.response.status >= 300 && r.response.status < 400)
      return {{}, base::makeFault(base::FaultKind::Generic, "redirect refused")};
    return r;
  }

 private:
  std::shared_ptr<http::Transport> next_;
};

TEST(OAuthMetadataTest, PassOverDecidesWhichFailuresAreSkipped) {
  FakeServer s;
  std::string issuer;
  s.routes().Get("/.well-known/oauth-authorization-server", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("https://as.example/", 301);
  });
  s.routes().Get("/.well-known/openid-configuration",
                 [&](const httplib::Request&, httplib::Response& res) { json(res, asDocument(issuer)); });
  s.start();
  issuer = s.url();
  // Wraps the ordinary test transport, so requests still reach the fake server and only the
  // redirect is altered.
  http::Client client(std::make_shared<RedirectRefusing>(testing::testClient().transport()));

  // Without passOver the first failure ends the search, although the second candidate would have
  // given a valid document.
  auto ended = fetchAuthorizationServerMetadata(ctx, client, issuer);
  ASSERT_FALSE(ended.ok());
  EXPECT_NE(ended.fault->text().find("redirect refused"), std::string::npos);

  MetadataSearch search;
  // Exact equality works because passOver receives the unwrapped fault; the assertion above has to
  // search the text of the wrapped one.
  search.passOver = [](const base::FaultPtr& f) { return f->message == "redirect refused"; };
  auto got = fetchAuthorizationServerMetadata(ctx, client, issuer, search);
  ASSERT_TRUE(got.ok()) << got.fault->text();
  EXPECT_TRUE(got.value);
}

TEST(OAuthMetadataTest, RefusedDocumentsAndStatuses) {
  FakeServer s;
  std::string answer;
  int status = 200;
  std::string retryAfter;
  // Only this candidate has a route; any other gets a 404. The 503 case therefore also shows that
  // a server failure outlives a later 404.
  s.routes().Get("/.well-known/oauth-authorization-server", [&](const httplib::Request&, httplib::Response& res) {
    if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
    json(res, answer, status);
  });
  s.start();
  const std::string issuer = s.url();
  http::Client client = testing::testClient();

  // ok and found are separate because a search may end without a fault and without metadata, as
  // with a 404 or a member of the wrong type. faultStatus is 0 when a document was read but
  // refused.
  struct Case {
    std::string name, body;
    int status;
    std::string retryAfter;
    bool ok, found;
    int faultStatus;
  } cases[] = {
      {"trailing slash on one side", asDocument(issuer + "/"), 200, "", true, true, 0},
      {"another issuer", asDocument("https://evil.example"), 200, "", false, false, 0},
      {"plain http token endpoint",
       "{\"issuer\":\"" + issuer + "\",\"token_endpoint\":\"http://as.example/token\"}", 200, "", false, false, 0},
      {"plain http authorization endpoint",
       "{\"issuer\":\"" + issuer + "\",\"authorization_endpoint\":\"http://as.example/a\"}", 200, "", false, false, 0},
      {"loopback http endpoints", asDocument(issuer, ",\"revocation_endpoint\":\"http://localhost:1/r\""), 200, "",
       true, true, 0},
      {"all missing", "", 404, "", true, false, 0},
      {"server failure", "", 503, "", false, false, 503},
      {"rate limited", "", 429, "7", false, false, 429},
      {"wrong type", "{\"issuer\":\"" + issuer + "\",\"scopes_supported\":\"a b\"}", 200, "", true, false, 0},
  };
  for (const auto& c : cases) {
    // Set before the fetch, since the handler reads all three when the request arrives.
    answer = c.body;
    status = c.status;
    retryAfter = c.retryAfter;
    auto got = fetchAuthorizationServerMetadata(ctx, client, issuer);
    EXPECT_EQ(got.ok(), c.ok) << c.name << (got.fault ? ": " + got.fault->text() : "");
    EXPECT_EQ(got.value.has_value(), c.found) << c.name;
    if (!c.ok) {
      EXPECT_EQ(got.fault->httpStatus, c.faultStatus) << c.name;
      EXPECT_EQ(got.fault->retryAfter, c.retryAfter) << c.name;
    }
  }
}

TEST(OAuthMetadataTest, DocumentDecoding) {
  // Member names match without regard to case, a null leaves the value already read from
  // "TOKEN_ENDPOINT" in place, and unknown members are ignored.
  auto m = parseAuthorizationServerMetadata(
      "{\"Issuer\":\"https://as.example\",\"TOKEN_ENDPOINT\":\"https://as.example/t\",\"token_endpoint\":null,"
      "\"code_challenge_methods_supported\":[\"S256\"],\"authorization_response_iss_parameter_supported\":true,"
      "\"unknown\":{\"x\":1}}");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->issuer, "https://as.example");
  EXPECT_EQ(m->tokenEndpoint, "https://as.example/t");
  EXPECT_EQ(m->codeChallengeMethodsSupported, std::vector<std::string>{"S256"});
  EXPECT_TRUE(m->authorizationResponseIssParameterSupported);
  // In order: a top level that is no object, a number for a string, a number inside a string list,
  // a string for a boolean, and text after the object.
  for (const char* bad : {"[]", "{\"issuer\":5}", "{\"scopes_supported\":[1]}",
                          "{\"authorization_response_iss_parameter_supported\":\"true\"}", "{} x"})
    EXPECT_FALSE(parseAuthorizationServerMetadata(bad)) << bad;
}

TEST(OAuthMetadataTest, BuiltInEndpoints) {
  auto none = serverEndpoints("https://as.example/", nullptr);
  EXPECT_EQ(none.token, "https://as.example/oauth/token");
  EXPECT_EQ(none.device, "https://as.example/oauth/device/code");
  EXPECT_EQ(none.revocation, "https://as.example/oauth/revoke");
  AuthorizationServerMetadata m;
  m.tokenEndpoint = "https://as.example/token";
  // The token endpoint comes from the metadata, while the two it lacks are built under the
  // issuer's path "/tenant", not at the root of the host.
  auto some = serverEndpoints("https://as.example/tenant", &m);
  EXPECT_EQ(some.token, "https://as.example/token");
  EXPECT_EQ(some.device, "https://as.example/tenant/oauth/device/code");
  EXPECT_EQ(some.revocation, "https://as.example/tenant/oauth/revoke");
}

}  // namespace
}  // namespace velkin::oauth
