// Sign-in by the device grant, and discovery's refusals, against an authorization server of our own.
#include <gtest/gtest.h>

#include <atomic>

#include "base/oauth/form.h"
#include "cli/signin/device_grant.h"
#include "cli/testing/fake_auth_server_testing.h"
#include "cli/frame/http_client.h"
#include "cli/testing/signin_testing.h"

namespace velkin::cli {
namespace {

using testing::FakeServer;
using testing::SignInRun;

// Returns the id as JSON text, ready to be pasted into the reply: 7 stays 7 and "a" keeps its
// quotes. A body that is no object, or one without an id, gives the text null.
std::string rpcIdOf(const std::string& body) {
  auto parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return "null";
  const json::Value* id = parsed.value->asObject().find("id");
  return id ? json::write(*id) : "null";
}

// Reads a top-level text member; a broken body, a missing key and a value of another type all give
// an empty string.
std::string rpcField(const std::string& body, const char* key) {
  auto parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return "";
  const json::Value* v = parsed.value->asObject().find(key);
  return v && v->isString() ? v->asString() : "";
}

// An authorization server without metadata (so the built-in paths serve) that grants device codes,
// answers the polls as scripted, and an MCP endpoint that accepts the token it issued.
struct DeviceServer {
  // Must stay the first member, because the initializers of resource and listedIssuer below ask it
  // for its address.
  FakeServer server;
  std::string resource = server.url("/mcp");
  std::string listedIssuer = server.base() + "/";
  // Lifetime of the device code in seconds, as sent in expires_in.
  int expiresIn = 600;
  // One entry per poll, in order; polls past the end are answered as "pending".
  std::vector<std::string> polls;  // "pending", "slow_down", "access_denied", "expired_token", "token"
  // Atomic because the HTTP server runs its handlers on threads other than the test's.
  std::atomic<size_t> polled{0};

  // The handlers capture this and read the members when a request arrives, so a test can still
  // change polls, expiresIn, resource or listedIssuer after construction, as long as it does so
  // before the command runs.
  DeviceServer() {
    server.route("/.well-known/oauth-protected-resource/mcp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"resource":")" + resource + R"(","authorization_servers":[")" + listedIssuer + "\"]}",
                      "application/json");
    });
    server.route("/oauth/device/code", [this](const httplib::Request&, httplib::Response& res) {
      // The interval of 1 sets the starting wait between polls to one second, which the slow-down
      // test below counts on.
      res.set_content(R"({"device_code":"dev-1","user_code":"WXYZ-1234","verification_uri":")" +
                          server.url("/activate") + R"(","verification_uri_complete":")" +
                          server.url("/activate?code=WXYZ-1234") + R"(","expires_in":)" +
                          std::to_string(expiresIn) + R"(,"interval":1})",
                      "application/json");
    });
    server.route("/oauth/token", [this](const httplib::Request&, httplib::Response& res) {
      // The increment yields the old count, so the first poll reads polls[0]. An empty script
      // keeps the sign-in pending until something else ends it.
      size_t n = polled++;
      std::string next = n < polls.size() ? polls[n] : "pending";
      if (next == "token") {
        res.set_content(R"({"access_token":"dev-at","token_type":"Bearer","expires_in":3600,)"
                        R"("refresh_token":"dev-rt","scope":"velkin:access offline_access"})",
                        "application/json");
        return;
      }
      res.status = 400;
      // "pending" is short for the OAuth error authorization_pending. Other script words are sent
      // as they stand, so "slow_down" or "invalid_grant" is both the script entry and the error
      // code.
      res.set_content(R"({"error":")" + (next == "pending" ? std::string("authorization_pending") : next) + "\"}",
                      "application/json");
    });
    server.route("/mcp", [this](const httplib::Request& req, httplib::Response& res) { mcp(req, res); });
  }

  void mcp(const httplib::Request& req, httplib::Response& res) {
    // Accepts just the token that the scripted "token" answer issues, so a command that gets a
    // result here must have signed in and used the new token. Others get a 401 that points to the
    // resource metadata.
    if (req.get_header_value("Authorization") != "Bearer dev-at") {
      res.status = 401;
      res.set_header("WWW-Authenticate",
                     "Bearer resource_metadata=\"" + server.url("/.well-known/oauth-protected-resource/mcp") + "\"");
      return;
    }
    // The request that ends a session has no JSON-RPC message to answer, so it returns before the
    // body is parsed.
    if (req.method == "DELETE") return;
    std::string method = rpcField(req.body, "method");
    std::string id = rpcIdOf(req.body);
    res.set_header("Mcp-Session-Id", "fake-session");
    std::string result;
    if (method == "initialize") {
      result = R"({"protocolVersion":"2025-06-18","capabilities":{},"serverInfo":{"name":"fake","version":"9.9.9"}})";
    } else if (method == "tools/call") {
      auto parsed = json::parse(req.body);
      std::string tool = parsed.value->asObject().find("params")->asObject().find("name")->asString();
      // The status tool answers with the result the login test expects on stdout. Other tools get
      // a profile whose display_name should end up as the saved account hint.
      std::string structured = tool == "velkin_status"
                                   ? R"({"mode":"device","server_version":"9.9.9","workflow_versions":{}})"
                                   : R"({"profile":{"display_name":"Dee Vice"}})";
      result = R"({"content":[{"type":"text","text":"ok"}],"structuredContent":)" + structured + "}";
    } else {
      // Remaining methods, such as notifications, are accepted without a body because they expect
      // no result.
      res.status = 202;
      return;
    }
    res.set_content(R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":)" + result + "}", "application/json");
  }

  // Metadata naming the endpoints, as the code flow needs.
  void publishMetadata() {
    // Unlike the routes above, this text is put together at the time of the call, so listedIssuer
    // must have its final value before then.
    server.answer("/.well-known/oauth-authorization-server", 200,
                  R"({"issuer":")" + listedIssuer + R"(","authorization_endpoint":")" + server.url("/authorize") +
                      R"(","token_endpoint":")" + server.url("/oauth/token") +
                      R"(","device_authorization_endpoint":")" + server.url("/oauth/device/code") +
                      R"(","code_challenge_methods_supported":["S256"]})");
  }

  // The pin without the slash the endpoint lists.
  std::string pin() const { return server.base(); }
  // Gives the body of the first request seen on the path, so for "/oauth/token" it is the first
  // poll and not the one that got the token. No request gives an empty string.
  std::string bodyOf(const std::string& path) const {
    for (auto& s : server.seen())
      if (s.path == path) return s.body;
    return "";
  }
};

// The line expected on stderr. It holds the complete address, because deviceGrant prefers that one
// when the server sends both.
const std::string verificationLine(const DeviceServer& s) {
  return "velkin: to sign in, open " + s.server.url("/activate?code=WXYZ-1234") + " and confirm the code WXYZ-1234\n";
}

// Runs the whole login command with and without --json and expects the same result from both.
TEST(DeviceLoginTest, SignsInSavesAndShowsTheCodeAlsoUnderJson) {
  for (bool json : {false, true}) {
    DeviceServer s;
    s.polls = {"pending", "slow_down", "token"};
    SignInRun run(s.resource);
    run.issuer = s.pin();
    std::vector<std::string> args = {"login", "--device"};
    // --json is a global flag, so it goes in front of the command word.
    if (json) args.insert(args.begin(), "--json");
    auto r = run.run(args);
    ASSERT_EQ(r.exit, 0) << r.err;
    // An exact match shows that stdout holds nothing but the status result; the sign-in line
    // checked next belongs on stderr, even under --json.
    EXPECT_EQ(r.out, "{\"mode\":\"device\",\"server_version\":\"9.9.9\",\"workflow_versions\":{}}\n");
    EXPECT_NE(r.err.find(verificationLine(s)), std::string::npos) << r.err;
    // One poll for each script entry: polling goes on after "pending" and "slow_down" and stops at
    // the token.
    EXPECT_EQ(s.polled.load(), 3u);

    auto form = oauth::Form::parse(s.bodyOf("/oauth/device/code"));
    EXPECT_EQ(form.get("client_id"), "testclient0000000000000000000000");
    EXPECT_EQ(form.get("scope"), "velkin:access offline_access");
    EXPECT_EQ(form.get("audience"), s.resource);
    auto poll = oauth::Form::parse(s.bodyOf("/oauth/token"));
    EXPECT_EQ(poll.get("grant_type"), "urn:ietf:params:oauth:grant-type:device_code");
    EXPECT_EQ(poll.get("device_code"), "dev-1");

    credentials c = run.credentialsFile();
    EXPECT_EQ(c.Endpoint, s.resource);
    // The issuer is saved as the endpoint lists it, with the trailing slash, although the pin was
    // given without one.
    EXPECT_EQ(c.Issuer, s.listedIssuer);
    // No metadata is published in this test, so the address comes from the built-in path under the
    // issuer: the base address plus "/oauth/token".
    EXPECT_EQ(c.TokenURL, s.server.url("/oauth/token"));
    EXPECT_EQ(c.AccessToken, "dev-at");
    EXPECT_EQ(c.RefreshToken, "dev-rt");
    EXPECT_EQ(c.AccountHint, "Dee Vice");
    // The token's scope is a single text with a space in it, saved as two entries.
    EXPECT_EQ(c.Scopes, (std::vector<std::string>{"velkin:access", "offline_access"}));
  }
}

TEST(DeviceLoginTest, RefusalsAndExpiry) {
  struct Case {
    const char* name;
    std::vector<std::string> polls;
    int expiresIn;
    std::string code;
    std::string message;
  };
  // Two cases time out in different ways. "expired answer" gets expired_token from the server.
  // "expiry passed" has no script, so its polls stay pending until the 3-second code runs out,
  // which gives the other message. "invalid_grant" matches neither named refusal and so falls
  // through to the general one.
  std::vector<Case> cases = {
      {"denied", {"pending", "access_denied"}, 600, "login_denied", "sign-in was denied"},
      {"expired answer", {"expired_token"}, 600, "login_timed_out", "the device code expired; run velkin login again"},
      {"expiry passed", {}, 3, "login_timed_out", "login timed out"},
      {"other refusal", {"invalid_grant"}, 600, "unauthenticated", "device sign-in failed; run velkin login again"},
  };
  for (const auto& c : cases) {
    DeviceServer s;
    s.polls = c.polls;
    s.expiresIn = c.expiresIn;
    SignInRun run(s.resource);
    run.issuer = s.pin();
    auto r = run.run({"login", "--device"});
    EXPECT_EQ(r.exit, 5) << c.name << r.err;
    EXPECT_EQ(r.text("code"), c.code) << c.name;
    EXPECT_EQ(r.text("message"), c.message) << c.name;
    // The address is shown before polling starts, so it appears however the polls end.
    EXPECT_NE(r.err.find(verificationLine(s)), std::string::npos) << c.name;
    // Saving comes after a granted token, so a refused sign-in must leave no credentials behind.
    EXPECT_FALSE(run.saved()) << c.name;
  }
}

TEST(DeviceLoginTest, OverSSHOrWithoutABrowserTheDeviceFlowRuns) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool openerFails;
    bool json;
    // Whether the opener is expected to be called at all. In the first two cases the environment
    // rules a browser out beforehand; in the last two the opener is tried and fails.
    bool opened;
    // Just its being empty or not matters below: a filled note means that the shared text must
    // appear on stderr.
    std::string note;
  };
  const std::string note = "velkin: no browser could be opened; using the device flow\n";
  std::vector<Case> cases = {
      {"SSH_TTY", {{"SSH_TTY", "/dev/pts/1"}}, false, false, false, ""},
      {"no display", {{"DISPLAY", ""}}, false, false, false, ""},
      {"the browser fails", {}, true, false, true, note},
      {"the browser fails under --json", {}, true, true, true, ""},
  };
  for (const auto& c : cases) {
    DeviceServer s;
    s.polls = {"token"};
    s.publishMetadata();
    SignInRun run(s.resource);
    run.issuer = s.pin();
    for (auto& [k, v] : c.env) run.env[k] = v;
    int opened = 0;
    run.opener = [&](const std::string&) {
      ++opened;
      // A null fault tells the caller that the browser opened.
      return c.openerFails ? base::makeFault(base::FaultKind::Generic, "no browser") : nullptr;
    };
    std::vector<std::string> args = {"login"};
    if (c.json) args.insert(args.begin(), "--json");
    auto r = run.run(args);
    EXPECT_EQ(r.exit, 0) << c.name << r.err;
    EXPECT_EQ(opened > 0, c.opened) << c.name;
    // Checks both directions: the note must be there when expected and absent otherwise, as under
    // --json.
    EXPECT_EQ(r.err.find(note) != std::string::npos, !c.note.empty()) << c.name << r.err;
    EXPECT_NE(r.err.find(verificationLine(s)), std::string::npos) << c.name;
    EXPECT_TRUE(run.saved()) << c.name;
  }
}

// Calls deviceGrant directly instead of running the command, so that a recording clock can take
// the place of the real waits.
TEST(DeviceGrantTest, SlowDownLengthensEveryLaterWaitByFiveSeconds) {
  DeviceServer s;
  s.polls = {"pending", "slow_down", "pending", "token"};
  SignInRun run(s.resource);
    run.issuer = s.pin();
  Options o;
  o.Stderr = std::make_shared<base::StringWriter>();
  // Answers for the config directory alone, so the sign-in is saved in the run's own directory and
  // the machine's environment has no effect.
  o.Getenv = [&](const std::string& name) { return name == "VELKIN_CONFIG_DIR" ? run.dir : std::string(); };
  o.ClientID = "client-1";
  App app = newApp(std::move(o));
  // Set by hand because app.resolve() is not run here, while deviceGrant and saveSignIn read both
  // values.
  app.endpoint = s.resource;
  app.clientID = "client-1";
  guardSettings gs;
  // The guard wraps the local transport and the client sends through the guard, so deviceGrant
  // gets the same guard that sees its requests.
  gs.next = testing::localClient()->transport();
  gs.endpoint = *base::parseUrl(s.resource);
  gs.logger = app.logger;
  gs.login = true;
  auto g = guard::make(std::move(gs));
  http::Client client(g);

  std::vector<int64_t> waits;
  oauth::Clock clock;
  clock.now = [] { return oauth::SystemClock::now(); };
  // Records the wait and returns false, meaning that it ran its full length, so the test finishes
  // without pausing.
  clock.sleep = [&](const base::Context&, std::chrono::milliseconds d) {
    waits.push_back(d.count());
    return false;
  };
  // Discovery is skipped: the addresses it would find are filled in directly.
  discovered d{s.resource, s.listedIssuer, s.server.url("/oauth/token"), s.server.url("/oauth/device/code"), ""};
  auto got = deviceGrant(app, base::Context::background(), client, *g, d, "velkin", {"velkin:access"}, clock);
  // The streamed part is evaluated only on failure, when the variant does hold an Error.
  ASSERT_TRUE(std::holds_alternative<tokenAnswer>(got)) << std::get<Error>(got).message;
  // One wait comes before each of the four polls. The interval starts at 1 second; the second
  // answer is slow_down, which adds 5 seconds, so the third wait is 6000 ms. The "pending" that
  // follows does not bring it back down, so the fourth is 6000 ms as well.
  EXPECT_EQ(waits, (std::vector<int64_t>{1000, 1000, 6000, 6000}));
  EXPECT_EQ(std::get<tokenAnswer>(got).accessToken, "dev-at");
}

TEST(DiscoveryTest, RefusalsOfLogin) {
  struct Case {
    const char* name;
    std::function<void(DeviceServer&)> setup;
    int exit;
    std::string code;
    std::string message;
  };
  // Each setup breaks one step of discovery. A foreign issuer fails the pin check; a different
  // resource or a 404 for the resource metadata means that no sign-in is offered; a 503 from the
  // authorization server's metadata is a service failure with exit 7, not a reason to use the
  // built-in paths.
  std::vector<Case> cases = {
      {"an unexpected authorization server",
       [](DeviceServer& s) { s.listedIssuer = "https://elsewhere.test/"; }, 5, "unauthenticated",
       "the endpoint names an unexpected authorization server; check --endpoint"},
      {"another resource", [](DeviceServer& s) { s.resource = s.server.url("/other"); }, 2, "usage",
       "this endpoint does not offer sign-in (the shared demo needs --no-auth); check --endpoint"},
      {"no resource metadata",
       [](DeviceServer& s) { s.server.answer("/.well-known/oauth-protected-resource/mcp", 404); }, 2, "usage",
       "this endpoint does not offer sign-in (the shared demo needs --no-auth); check --endpoint"},
      {"a failing authorization server",
       [](DeviceServer& s) { s.server.answer("/.well-known/oauth-authorization-server", 503); }, 7,
       "dependency_error", "the sign-in service failed; try again"},
  };
  for (const auto& c : cases) {
    DeviceServer s;
    // Copied before setup runs, because the "another resource" case changes s.resource. The
    // command must still be aimed at "/mcp" while the metadata names "/other".
    std::string endpoint = s.resource;
    c.setup(s);
    SignInRun run(s.resource);
    run.issuer = s.pin();
    // Puts the original address back, as the run was built from a resource that setup may have
    // changed.
    run.env["VELKIN_ENDPOINT"] = endpoint;
    auto r = run.run({"login", "--device"});
    EXPECT_EQ(r.exit, c.exit) << c.name << r.err;
    EXPECT_EQ(r.text("code"), c.code) << c.name;
    EXPECT_EQ(r.text("message"), c.message) << c.name;
    // Discovery has to fail before a device code is polled for, so the token endpoint must see no
    // request.
    EXPECT_EQ(s.polled.load(), 0u) << c.name;
    EXPECT_FALSE(run.saved()) << c.name;
  }
}

}  // namespace
}  // namespace velkin::cli
