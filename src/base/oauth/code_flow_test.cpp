/*
 * Drives the handler end to end against a local HTTP server that plays both the resource's
 * metadata host and the authorization server. FakeSignIn ties the pieces together: its fetcher
 * stands in for the browser and records the code challenge, and its token route later checks the
 * verifier against that record. The tests vary the configuration, the redirect or the published
 * metadata, then look at the returned fault, the requests the server saw and the source handed
 * out.
 */
#include "base/oauth/code_flow.h"

#include <gtest/gtest.h>

#include "base/oauth/form.h"
#include "base/oauth/pkce.h"
#include "base/oauth/test_server.h"

namespace velkin::oauth {
namespace {

using testing::FakeServer;
using testing::json;

const base::Context ctx = base::Context::background();

// A resource and its authorization server on one fake host.
struct FakeSignIn {
  FakeServer server;
  // Pasted into the answer as raw JSON, so it needs its own brackets and quotes; when empty, the
  // list holds just issuer().
  std::string prmServers;  // the "authorization_servers" list of the resource's metadata
  // Read anew for each metadata request, so a test may change it after construction.
  bool issSupported = true;
  // Written by the fetcher and read by the token route, so an exchange can succeed only after the
  // fetcher has run.
  std::string challenge;  // the code challenge of the last authorization address
  std::string issuer() const { return server.url("/"); }

  // The routes capture this, so the object has to stay where it was built; they are registered
  // before the server starts.
  FakeSignIn() {
    auto prm = [this](const httplib::Request&, httplib::Response& res) {
      json(res, "{\"resource\":\"" + server.url("/mcp") + "\",\"authorization_servers\":" +
                    (prmServers.empty() ? "[\"" + issuer() + "\"]" : prmServers) +
                    ",\"scopes_supported\":[\"velkin:access\",\"velkin:admin\"]}");
    };
    server.routes().Get("/.well-known/oauth-protected-resource/mcp", prm);
    // The same document at an address that cannot be derived from the resource, so a request here
    // proves that the challenge's address was used.
    server.routes().Get("/custom-prm", prm);
    server.routes().Get("/.well-known/oauth-authorization-server", [this](const httplib::Request&, httplib::Response& res) {
      json(res, "{\"issuer\":\"" + issuer() + "\",\"authorization_endpoint\":\"" + server.url("/authorize") +
                    "\",\"token_endpoint\":\"" + server.url("/token") +
                    "\",\"scopes_supported\":[\"velkin:access\",\"offline_access\"],"
                    "\"code_challenge_methods_supported\":[\"S256\"],"
                    "\"authorization_response_iss_parameter_supported\":" +
                    (issSupported ? "true" : "false") + "}");
    });
    server.routes().Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
      Form form = Form::parse(req.body);
      // Checks PKCE as a real server would: the verifier in the form is hashed and must equal the
      // challenge from the authorization address. A wrong code or verifier gives a 400 with
      // "invalid_grant".
      if (form.get("code") != "the-code" || s256Challenge(form.get("code_verifier")) != challenge)
        return json(res, R"({"error":"invalid_grant"})", 400);
      json(res, R"({"access_token":"at","token_type":"Bearer","refresh_token":"rt","expires_in":3600})");
    });
    server.start();
  }

  // A fetcher that plays the person and the browser: it reads the address and answers with the
  // code, the state and the issuer, changed by edit.
  CodeFetcher fetcher(std::vector<std::string>* addresses,
                      std::function<void(AuthorizationCode&)> edit = nullptr) {
    return [this, addresses, edit](const base::Context&, const std::string& url) {
      addresses->push_back(url);
      // Parses only what follows the '?', since a query string has the same encoding as a form
      // body.
      Form q = Form::parse(url.substr(url.find('?') + 1));
      challenge = q.get("code_challenge");
      AuthorizationCode code{"the-code", q.get("state"), issuer()};
      // Runs last, so a test can overwrite any of the three correct values.
      if (edit) edit(code);
      return Result<AuthorizationCode>{code, nullptr};
    };
  }

  // A configuration that signs in successfully as it stands; each test changes only what it is
  // about.
  CodeFlowConfig config(std::vector<std::string>* addresses) {
    CodeFlowConfig c;
    c.clientId = "client-1";
    c.issuer = server.url("");  // no trailing slash: compared without one
    c.redirectURL = "http://127.0.0.1:8792/callback";
    c.fetcher = fetcher(addresses);
    // Ignores the offer, so "velkin:admin" from the metadata must not turn up in the request.
    c.scopeFilter = [](const std::vector<std::string>&) { return std::vector<std::string>{"velkin:access"}; };
    c.requestRefreshToken = true;
    c.client = testing::testClient();
    return c;
  }

  std::string resource() const { return server.url("/mcp"); }
};

http::Response answer(int status, const std::string& wwwAuthenticate = "") {
  http::Response r;
  r.status = status;
  // An empty text leaves the header out altogether instead of sending an empty one.
  if (!wwwAuthenticate.empty()) r.headers.add("WWW-Authenticate", wwwAuthenticate);
  r.body = http::stringBody("");
  return r;
}

// The full path with a hook: checks the authorization address, the order of requests, the exchange
// form and the settings passed to the hook.
TEST(OAuthCodeFlowTest, SignsInAndHandsOutTheHookSource) {
  FakeSignIn f;
  std::vector<std::string> addresses;
  CodeFlowConfig config = f.config(&addresses);
  std::optional<ExchangeSettings> saved;
  config.onToken = [&](const ExchangeSettings& s, const Token& t) {
    saved = s;
    return Result<std::shared_ptr<TokenSource>>{std::make_shared<FixedTokenSource>(t), nullptr};
  };
  auto handler = AuthorizationCodeHandler::create(config);
  ASSERT_TRUE(handler.ok()) << handler.fault->text();
  EXPECT_EQ(handler.value->tokenSource(ctx).value, nullptr);

  auto fault = handler.value->authorize(ctx, f.resource(), answer(401, "Bearer realm=\"mcp\""));
  ASSERT_EQ(fault, nullptr) << fault->text();

  ASSERT_EQ(addresses.size(), 1u);
  const std::string& url = addresses[0];
  // rfind with position 0 matches only at the start, which makes this a prefix test.
  ASSERT_EQ(url.rfind(f.server.url("/authorize?"), 0), 0u) << url;
  Form q = Form::parse(url.substr(url.find('?') + 1));
  EXPECT_EQ(q.get("response_type"), "code");
  EXPECT_EQ(q.get("client_id"), "client-1");
  EXPECT_EQ(q.get("redirect_uri"), "http://127.0.0.1:8792/callback");
  // "velkin:access" comes from the filter; "offline_access" is appended because
  // requestRefreshToken is set and the server's metadata lists it.
  EXPECT_EQ(q.get("scope"), "velkin:access offline_access");
  EXPECT_EQ(q.get("code_challenge_method"), "S256");
  EXPECT_EQ(q.get("resource"), f.server.url("/mcp"));
  EXPECT_EQ(q.get("state").size(), 43u);

  auto seen = f.server.seen();
  // Resource metadata, server metadata and token exchange. The authorization address is not among
  // them, because the fetcher only reads it and never requests it.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].path, "/.well-known/oauth-protected-resource/mcp");
  EXPECT_EQ(seen[1].path, "/.well-known/oauth-authorization-server");
  Form sent = Form::parse(seen[2].body);
  EXPECT_EQ(sent.get("grant_type"), "authorization_code");
  EXPECT_EQ(sent.get("client_id"), "client-1");
  EXPECT_EQ(sent.get("redirect_uri"), "http://127.0.0.1:8792/callback");
  EXPECT_EQ(sent.get("resource"), f.server.url("/mcp"));

  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->tokenURL, f.server.url("/token"));
  EXPECT_EQ(saved->issuer, f.issuer());
  EXPECT_EQ(saved->resource, f.server.url("/mcp"));
  EXPECT_EQ(saved->scopes, (std::vector<std::string>{"velkin:access", "offline_access"}));
  auto source = handler.value->tokenSource(ctx).value;
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->token().value.accessToken, "at");
}

// A 403 starts a sign-in here because its Bearer challenge names "insufficient_scope".
TEST(OAuthCodeFlowTest, ChallengeNamesTheMetadataAndItsScopes) {
  FakeSignIn f;
  std::vector<std::string> addresses;
  CodeFlowConfig config = f.config(&addresses);
  // With no filter and no refresh token asked for, the requested scopes are exactly those of the
  // challenge.
  config.scopeFilter = nullptr;
  config.requestRefreshToken = false;
  auto handler = AuthorizationCodeHandler::create(config).value;
  auto fault = handler->authorize(
      ctx, f.resource(),
      answer(403, "Bearer error=\"insufficient_scope\", scope=\"velkin:write\", resource_metadata=\"" +
                      f.server.url("/custom-prm") + "\""));
  ASSERT_EQ(fault, nullptr) << fault->text();
  EXPECT_EQ(f.server.seen()[0].path, "/custom-prm");
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_EQ(Form::parse(addresses[0].substr(addresses[0].find('?') + 1)).get("scope"), "velkin:write");
  // Without a hook the handler refreshes on its own; the token is fresh, so it is handed out as is.
  EXPECT_EQ(handler->tokenSource(ctx).value->token().value.accessToken, "at");
}

// Each case spoils one thing and must end in a fault without a token source. The exchanged flag
// tells whether the fault arose before the token endpoint was asked or from its answer.
TEST(OAuthCodeFlowTest, Refusals) {
  auto fetcherFault = base::makeFault(base::FaultKind::Generic, "the person gave up");
  struct Case {
    std::string name;
    std::function<void(FakeSignIn&, CodeFlowConfig&, std::vector<std::string>*)> setup;
    int status = 401;
    bool exchanged = false;  // the token endpoint was asked
  } cases[] = {
      {"another state",
       [](FakeSignIn& f, CodeFlowConfig& c, auto* a) {
         // The fetcher is replaced as a whole, since its edit can only be given when it is made.
         c.fetcher = f.fetcher(a, [](AuthorizationCode& code) { code.state = "forged"; });
       }},
      {"another issuer parameter",
       [](FakeSignIn& f, CodeFlowConfig& c, auto* a) {
         c.fetcher = f.fetcher(a, [](AuthorizationCode& code) { code.iss = "https://evil.example/"; });
       }},
      {"missing issuer parameter",
       [](FakeSignIn& f, CodeFlowConfig& c, auto* a) {
         c.fetcher = f.fetcher(a, [](AuthorizationCode& code) { code.iss.clear(); });
       }},
      {"unexpected authorization server",
       [](FakeSignIn& f, CodeFlowConfig&, auto*) { f.prmServers = "[\"https://evil.example/\"]"; }},
      {"no authorization server", [](FakeSignIn& f, CodeFlowConfig&, auto*) { f.prmServers = "[]"; }},
      {"fetcher failure",
       [fetcherFault](FakeSignIn&, CodeFlowConfig& c, auto*) {
         c.fetcher = [fetcherFault](const base::Context&, const std::string&) {
           return Result<AuthorizationCode>{{}, fetcherFault};
         };
       }},
      {"code refused",
       [](FakeSignIn& f, CodeFlowConfig& c, auto* a) {
         // The sole case to reach the token endpoint: the redirect itself passes the checks, and
         // the server then rejects the code.
         c.fetcher = f.fetcher(a, [](AuthorizationCode& code) { code.code = "stale"; });
       },
       401, true},
      {"forbidden without a scope challenge", [](FakeSignIn&, CodeFlowConfig&, auto*) {}, 403},
  };
  for (const auto& c : cases) {
    // A new server for each case keeps the list of seen requests from carrying over to the next.
    FakeSignIn f;
    std::vector<std::string> addresses;
    CodeFlowConfig config = f.config(&addresses);
    // Has to run before create, which takes its own copy of the configuration.
    c.setup(f, config, &addresses);
    auto handler = AuthorizationCodeHandler::create(config).value;
    // No challenge is sent, so the metadata address is derived from the resource, and the 403 case
    // has nothing that would allow a sign-in.
    auto fault = handler->authorize(ctx, f.resource(), answer(c.status));
    ASSERT_NE(fault, nullptr) << c.name;
    EXPECT_EQ(handler->tokenSource(ctx).value, nullptr) << c.name;
    bool exchanged = false;
    for (const auto& s : f.server.seen()) exchanged = exchanged || s.path == "/token";
    EXPECT_EQ(exchanged, c.exchanged) << c.name;
    if (c.name == "fetcher failure") {
      // Compares pointers: the fetcher's own fault comes back, not a new one wrapped around it.
      EXPECT_EQ(fault, fetcherFault);
    }
    if (c.name == "code refused") {
      EXPECT_TRUE(refusedWith(fault, "invalid_grant"));
    }
  }
}

// Counterpart of the "missing issuer parameter" case: the same redirect without an issuer is
// accepted once the metadata no longer announces the parameter.
TEST(OAuthCodeFlowTest, IssuerParameterMayBeAbsentWhenNotPromised) {
  FakeSignIn f;
  f.issSupported = false;
  std::vector<std::string> addresses;
  CodeFlowConfig config = f.config(&addresses);
  config.fetcher = f.fetcher(&addresses, [](AuthorizationCode& code) { code.iss.clear(); });
  auto handler = AuthorizationCodeHandler::create(config).value;
  EXPECT_EQ(handler->authorize(ctx, f.resource(), answer(401)), nullptr);
}

// Starts from a configuration that create accepts and breaks one field at a time, so each refusal
// can only come from that field.
TEST(OAuthCodeFlowTest, ConfigurationRefusals) {
  CodeFlowConfig good;
  good.clientId = "c";
  good.issuer = "https://as.example/";
  good.redirectURL = "http://127.0.0.1:8792/callback";
  // Never called, because create only tests that a fetcher is present.
  good.fetcher = [](const base::Context&, const std::string&) { return Result<AuthorizationCode>{}; };
  good.client = testing::testClient();
  EXPECT_TRUE(AuthorizationCodeHandler::create(good).ok());
  std::function<void(CodeFlowConfig&)> edits[] = {
      [](CodeFlowConfig& c) { c.clientId.clear(); },
      [](CodeFlowConfig& c) { c.issuer = "http://as.example/"; },
      [](CodeFlowConfig& c) { c.issuer.clear(); },
      [](CodeFlowConfig& c) { c.redirectURL = "/callback"; },
      [](CodeFlowConfig& c) { c.redirectURL = "myapp://callback"; },
      [](CodeFlowConfig& c) { c.fetcher = nullptr; },
      [](CodeFlowConfig& c) { c.client.reset(); },
  };
  for (size_t i = 0; i < std::size(edits); ++i) {
    CodeFlowConfig c = good;
    edits[i](c);
    EXPECT_FALSE(AuthorizationCodeHandler::create(c).ok()) << i;
  }
}

}  // namespace
}  // namespace velkin::oauth
