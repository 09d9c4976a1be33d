/*
 * Exercises issuerMetadata against a local fake server and checks which endpoints come back, or
 * which failure the user would see. Each test scripts answers by path on the fake, runs discovery
 * through the harness's guard and client, then reads the result, and often the list of requested
 * paths, which proves the order of the candidates. Answers must be scripted before the run, since
 * discovery asks for them at once. A fresh harness per case keeps the guard's state from leaking
 * between cases.
 */
#include "cli/signin/discovery.h"

#include <gtest/gtest.h>

#include "base/http/socket_transport.h"
#include "cli/testing/fake_auth_server_testing.h"

namespace velkin::cli {
namespace {

using testing::FakeServer;

constexpr const char* asPath = "/.well-known/oauth-authorization-server";
constexpr const char* oidcPath = "/.well-known/openid-configuration";

// A guard whose endpoint is on another host name than the fake, so that the fake's answers reach
// the caller as they are.
struct Harness {
  FakeServer server;
  std::shared_ptr<guard> g;
  std::unique_ptr<http::Client> client;

  // The server member is built before this body runs, so its port is known here. The client is
  // made over the guard, so every request of a test passes through it.
  explicit Harness(const std::string& endpointHost = "localhost") {
    guardSettings s;
    s.next = std::make_shared<http::SocketTransport>();
    s.endpoint = *base::parseUrl("http://" + endpointHost + ":" + std::to_string(server.port()) + "/mcp");
    s.logger = newDebugLogger(std::make_shared<base::StringWriter>(), false, base::systemClock());
    s.login = true;
    g = guard::make(std::move(s));
    client = std::make_unique<http::Client>(g);
  }

  // An endpoint passed as an empty string is left out of the document altogether, which is how a
  // test gets partial metadata.
  std::string metadata(const std::string& issuer, const std::string& token = "", const std::string& device = "",
                       const std::string& revocation = "") const {
    json::Object o;
    o.set("issuer", issuer);
    if (!token.empty()) o.set("token_endpoint", token);
    if (!device.empty()) o.set("device_authorization_endpoint", device);
    if (!revocation.empty()) o.set("revocation_endpoint", revocation);
    o.set("scopes_supported", json::Array{"velkin:access"});
    return json::write(json::Value(std::move(o)));
  }

  // Only the issuer is set beforehand, so an endpoint found in the result was filled in by
  // issuerMetadata.
  std::variant<discovered, Error> run(std::string issuer) {
    discovered d;
    d.issuer = std::move(issuer);
    if (auto e = issuerMetadata(base::Context::background(), *client, *g, d)) return *e;
    return d;
  }
};

// On the wrong alternative this records a test failure and returns an empty value instead of
// throwing, so the remaining checks of the test still run and report.
Error errorOf(const std::variant<discovered, Error>& got) {
  if (auto* e = std::get_if<Error>(&got)) return *e;
  ADD_FAILURE() << "no failure";
  return {};
}

discovered foundOf(const std::variant<discovered, Error>& got) {
  if (auto* d = std::get_if<discovered>(&got)) return *d;
  ADD_FAILURE() << std::get<Error>(got).message;
  return {};
}

TEST(IssuerMetadataTest, TakesTheEndpointsTheMetadataNames) {
  Harness h;
  std::string issuer = h.server.base() + "/";
  // The metadata's issuer lacks the final slash that the requested one has, and the two still
  // count as equal. The device endpoint is plain http on a loopback address and is accepted,
  // unlike the http addresses on other hosts under Refusals.
  h.server.answer(asPath, 200,
                  h.metadata(h.server.base(), "https://as.test/t", "http://127.0.0.1:1/d", "https://as.test/r"));
  auto d = foundOf(h.run(issuer));
  EXPECT_EQ(d.tokenURL, "https://as.test/t");
  EXPECT_EQ(d.deviceURL, "http://127.0.0.1:1/d");
  EXPECT_EQ(d.revocationURL, "https://as.test/r");
  // Usable metadata at the first candidate ends the search, so the OpenID path is not requested.
  EXPECT_EQ(h.server.paths(), std::vector<std::string>{asPath});
}

TEST(IssuerMetadataTest, WithoutMetadataTheBuiltInPathsServe) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // None of these answers is an error: each counts as no metadata at that candidate, so the search
  // goes on and ends at the built-in paths.
  std::vector<Case> cases = {{"404", 404, ""}, {"no JSON", 200, "<html>"}, {"an array", 200, "[1]"},
                             {"a number issuer", 200, R"({"issuer": 5})"}};
  for (const auto& c : cases) {
    Harness h;
    h.server.answer(asPath, c.status, c.body);
    h.server.answer(oidcPath, c.status, c.body);
    auto d = foundOf(h.run(h.server.base() + "/"));
    EXPECT_EQ(d.tokenURL, h.server.base() + "/oauth/token") << c.name;
    EXPECT_EQ(d.deviceURL, h.server.base() + "/oauth/device/code") << c.name;
    EXPECT_EQ(d.revocationURL, h.server.base() + "/oauth/revoke") << c.name;
    EXPECT_EQ(h.server.paths(), (std::vector<std::string>{asPath, oidcPath})) << c.name;
  }
}

TEST(IssuerMetadataTest, AnIssuerWithAPathHasThreeCandidatesAndPartialMetadataIsCompleted) {
  Harness h;
  std::string issuer = h.server.base() + "/tenant/";
  // Only the last candidate has an answer. For an issuer with a path, the well-known part goes in
  // front of the path first, and the last candidate appends it to the issuer instead.
  h.server.answer("/tenant/.well-known/openid-configuration", 200, h.metadata(issuer, "https://as.test/t"));
  auto d = foundOf(h.run(issuer));
  EXPECT_EQ(d.tokenURL, "https://as.test/t");
  // The built-in path is joined to the issuer's own path with a single slash: /tenant/ and
  // oauth/device/code give /tenant/oauth/device/code.
  EXPECT_EQ(d.deviceURL, h.server.base() + "/tenant/oauth/device/code");
  EXPECT_EQ(d.revocationURL, h.server.base() + "/tenant/oauth/revoke");
  EXPECT_EQ(h.server.paths(),
            (std::vector<std::string>{std::string(asPath) + "/tenant", std::string(oidcPath) + "/tenant",
                                      "/tenant/.well-known/openid-configuration"}));
}

TEST(IssuerMetadataTest, ARedirectPassesToTheNextCandidateAndLeavesNoTrace) {
  Harness h;
  // The second candidate has to succeed with a clean guard; a redirect still recorded there would
  // show up in the two guard checks below.
  h.server.answer(asPath, 302, "", "", {{"Location", "https://elsewhere.test/"}});
  h.server.answer(oidcPath, 200, h.metadata(h.server.base() + "/", "https://as.test/t"));
  auto d = foundOf(h.run(h.server.base()));
  EXPECT_EQ(d.tokenURL, "https://as.test/t");
  EXPECT_FALSE(h.g->broken());
  EXPECT_EQ(h.g->lastStatus(), 0);
}

TEST(IssuerMetadataTest, Refusals) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> setup;
    std::string issuer;  // empty: the fake's base with a slash
    int exit;
    std::string code;
    std::string message;
  };
  std::vector<Case> cases = {
      {"a 503 and a 404",
       [](Harness& h) { h.server.answer(asPath, 503); }, "", 7, "dependency_error",
       "the sign-in service failed; try again"},
      {"another issuer",
       [](Harness& h) { h.server.answer(asPath, 200, h.metadata("https://other.test/")); }, "", 5,
       "unauthenticated", "the authorization server's metadata names another issuer"},
      {"a plain http token endpoint",
       [](Harness& h) { h.server.answer(asPath, 200, h.metadata(h.server.base(), "http://as.test/token")); }, "",
       5, "unauthenticated", "the authorization server's metadata names an endpoint that is not HTTPS"},
      {"a plain http revocation endpoint",
       [](Harness& h) {
         h.server.answer(asPath, 200, h.metadata(h.server.base(), "", "", "http://10.0.0.1/revoke"));
       },
       "", 5, "unauthenticated", "the authorization server's metadata names an endpoint that is not HTTPS"},
      {"a 429", [](Harness& h) { h.server.answer(asPath, 429, "", "", {{"Retry-After", "7"}}); }, "", 7,
       "rate_limited", ""},
      {"an invalid issuer", [](Harness&) {}, "not an address", 5, "unauthenticated",
       "the authorization server's address is invalid; check --endpoint"},
  };
  for (const auto& c : cases) {
    Harness h;
    c.setup(h);
    // The fake's port differs per harness, so the default issuer can be composed only here and not
    // in the table.
    Error e = errorOf(h.run(c.issuer.empty() ? h.server.base() + "/" : c.issuer));
    EXPECT_EQ(e.exit, c.exit) << c.name;
    EXPECT_EQ(e.code, c.code) << c.name;
    // An empty message in the table means that the text is not checked for that case.
    if (!c.message.empty()) {
      EXPECT_EQ(e.message, c.message) << c.name;
    }
    if (c.code == "rate_limited") {
      EXPECT_EQ(e.retryAfter, 7);
    }
  }
}

TEST(IssuerMetadataTest, ANetworkFailureIsExplainedByTheGuard) {
  Harness h;
  // Nothing is expected to listen on port 1, so the connection itself fails. The code is then
  // unreachable, not the dependency_error that a 503 gives, though both exit with 7.
  Error e = errorOf(h.run("http://127.0.0.1:1/"));
  EXPECT_EQ(e.exit, 7);
  EXPECT_EQ(e.code, "unreachable");
}

}  // namespace
}  // namespace velkin::cli
