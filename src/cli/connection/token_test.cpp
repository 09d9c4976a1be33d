/*
 * Checks when a saved sign-in is reused, refreshed or refused, and how rotated tokens get saved.
 * The TokenTest fixture writes a credentials file into a temporary directory, builds an App over a
 * scripted transport and calls storedToken through run. The transport records request bodies in
 * bodies, so a test can tell whether a refresh was sent, while fileBefore against fileNow shows
 * whether the file was rewritten. A test changes saved first, then calls saveWithExpiry, then run,
 * because storedToken works from the file and not from the member. The two tests at the end use no
 * fixture and call savingTokenSource and staticToken directly.
 */
#include "cli/connection/token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/process/stream.h"
#include "base/files/temp_dir_testing.h"
#include "cli/testing/guard_testing.h"
#include "cli/failures/error_fault.h"
#include "cli/frame/http_client.h"
#include "startup/startup.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using SystemClock = std::chrono::system_clock;

constexpr const char* tokenURL = "https://auth.test/token";

// The saved sign-in of the tests and a token endpoint whose answer the test sets.
class TokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startup::buildCatalogues();
    // The handler captures this and looks up tokenAnswerOf when a request arrives, so a test can
    // replace the answer after SetUp or between two runs.
    transport = std::make_shared<testing::scriptedTransport>([this](http::Request& r) {
      bodies.push_back(r.body);
      return tokenAnswerOf(r);
    });
    saved.Endpoint = testing::testEndpoint;
    saved.ClientID = "savedclient";
    saved.TokenURL = tokenURL;
    saved.AccessToken = "old-access";
    saved.TokenType = "Bearer";
    saved.RefreshToken = "old-refresh";
  }

  // Entries of extra are added to the two defaults or replace them. A name found in neither reads
  // as an empty string, which is how an unset variable looks to the App.
  App makeApp(std::map<std::string, std::string> extra = {}) {
    Options o;
    o.Stdout = std::make_shared<base::StringWriter>();
    o.Stderr = err;
    o.HTTPClient = std::make_shared<HttpClient>(transport);
    std::map<std::string, std::string> env = {{"VELKIN_CONFIG_DIR", dir.path()},
                                              {"VELKIN_ENDPOINT", testing::testEndpoint}};
    for (auto& [k, v] : extra) env[k] = v;
    // The map is captured by copy because the lookup lives on in the App after this method has
    // returned.
    o.Getenv = [env](const std::string& name) {
      auto it = env.find(name);
      return it == env.end() ? std::string() : it->second;
    };
    App app = newApp(std::move(o));
    // With debug on, err receives the token.refresh event that the tests search for.
    app.globals.debug = true;
    app.applyGlobals();
    EXPECT_FALSE(app.resolve());
    return app;
  }

  // An empty left saves a default Timestamp, which stands for a sign-in without an expiry.
  // Otherwise the expiry counts from the moment of the call, so a little less than left remains
  // once run reads the file: 60s is just under a minute by then, and 61s leaves about a second of
  // slack.
  void saveWithExpiry(std::optional<SystemClock::duration> left) {
    saved.Expiry = left ? base::Timestamp::fromSystem(SystemClock::now() + *left) : base::Timestamp();
    ASSERT_FALSE(store(dir.path()).save(saved));
    fileBefore = base::testing::readText(dir / "credentials.json");
  }

  std::string fileNow() const { return base::testing::readText(dir / "credentials.json"); }

  // The guard is new for this run and stays in g, so a test can inspect what the refresh left in
  // it.
  std::variant<tokenAnswer, Error> run(App& app) {
    g = newGuard(app, false, false);
    return storedToken(app, base::Context::background(), g);
  }

  // The default answer carries a new access token but no refresh token, which makes the saved
  // refresh token the one to keep.
  std::function<http::Result(http::Request&)> tokenAnswerOf = [](http::Request& r) {
    return testing::answer(r, 200, R"({"access_token":"new-access","token_type":"Bearer","expires_in":3600})",
                           {{"Content-Type", "application/json"}});
  };

  base::testing::TempDir dir;
  credentials saved;
  std::string fileBefore;
  std::vector<std::string> bodies;
  std::shared_ptr<base::StringWriter> err = std::make_shared<base::StringWriter>();
  std::shared_ptr<testing::scriptedTransport> transport;
  std::shared_ptr<guard> g;
};

// The reference points into v, or to a static empty answer after a failure. In
// tokenOf(run(app)).accessToken the temporary variant lives until the full expression ends, so the
// comparison may read it; binding the result to a name would need a variant that lives as long.
const tokenAnswer& tokenOf(const std::variant<tokenAnswer, Error>& v) {
  static const tokenAnswer none;
  if (auto* e = std::get_if<Error>(&v)) {
    ADD_FAILURE() << "failed: " << e->code << " " << e->message;
    return none;
  }
  return std::get<tokenAnswer>(v);
}

// Gives a copy, and a default Error when v holds a token, so the caller's next expectations can
// still run after the recorded failure.
Error errorOf(const std::variant<tokenAnswer, Error>& v) {
  if (auto* e = std::get_if<Error>(&v)) return *e;
  ADD_FAILURE() << "gave a token";
  return {};
}

TEST_F(TokenTest, FreshTokensAreReusedWithoutARequest) {
  // No expiry, just above the limit, and far above it. 61s here and 60s in the next test enclose
  // the limit at which a refresh starts.
  for (auto left : std::vector<std::optional<SystemClock::duration>>{std::nullopt, 61s, 24h}) {
    saveWithExpiry(left);
    App app = makeApp();
    EXPECT_EQ(tokenOf(run(app)).accessToken, "old-access");
    EXPECT_EQ(fileNow(), fileBefore);
  }
  // bodies collects over the whole loop, so one check after it covers the three runs.
  EXPECT_TRUE(bodies.empty());
  EXPECT_EQ(err->str(), "") << "no refresh, no event";
}

TEST_F(TokenTest, SixtySecondsLeftIsRefreshedAndSaved) {
  saveWithExpiry(60s);
  // The environment names another client than the saved sign-in. The request body below must carry
  // savedclient, since the refresh token belongs to the client that obtained it.
  App app = makeApp({{"VELKIN_CLIENT_ID", "flagclient"}});
  EXPECT_EQ(tokenOf(run(app)).accessToken, "new-access");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], "grant_type=refresh_token&refresh_token=old-refresh&client_id=savedclient");
  auto now = store(dir.path()).read(true);
  const credentials& c = std::get<credentials>(now);
  EXPECT_EQ(c.AccessToken, "new-access");
  EXPECT_EQ(c.RefreshToken, "old-refresh") << "an answer without a refresh token keeps the saved one";
  // The old expiry was 60 seconds away and the answer grants 3600. A bound of 3000 seconds proves
  // that the new expiry was saved and leaves room for a slow run.
  EXPECT_GT(c.Expiry.toSystem(), SystemClock::now() + 3000s);
  const std::string line = err->str();
  EXPECT_NE(line.find(R"("msg":"token.refresh")"), std::string::npos) << line;
  EXPECT_EQ(line.find("error_code"), std::string::npos) << line;
  for (const char* secret : {"new-access", "old-access", "old-refresh"})
    EXPECT_EQ(line.find(secret), std::string::npos) << "no token in the debug line: " << line;
}

TEST_F(TokenTest, AnAnswerThatChangesNothingWritesNothing) {
  // The access token is the saved one and there is no refresh token. Although expires_in would
  // move the expiry from 30 seconds to an hour, the file must stay as it was, so a later expiry
  // alone is no reason to write.
  tokenAnswerOf = [](http::Request& r) {
    return testing::answer(r, 200, R"({"access_token":"old-access","token_type":"Bearer","expires_in":3600})");
  };
  saveWithExpiry(30s);
  App app = makeApp();
  EXPECT_EQ(tokenOf(run(app)).accessToken, "old-access");
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_EQ(fileNow(), fileBefore);
}

TEST_F(TokenTest, WithoutRefreshTheTokenIsUsedWhileValid) {
  // Without a refresh token no refresh can be tried, so the time left decides alone: 30 seconds is
  // enough to use the token, 5 seconds counts as expired.
  saved.RefreshToken = "";
  saveWithExpiry(30s);
  App app = makeApp();
  EXPECT_EQ(tokenOf(run(app)).accessToken, "old-access");

  saveWithExpiry(5s);
  App late = makeApp();
  Error e = errorOf(run(late));
  EXPECT_EQ(e.exit, 5);
  EXPECT_EQ(e.message, "session expired; run velkin login");
  EXPECT_TRUE(bodies.empty());
}

TEST_F(TokenTest, RefreshFailuresAndTheOldToken) {
  // exit is compared only when oldUsed is false; the other rows hold 0 there. code is looked for
  // in the debug line in both outcomes, and also in the returned error when there is one.
  struct Case {
    std::string name;
    std::function<http::Result(http::Request&)> answer;
    SystemClock::duration left;
    bool oldUsed;
    int exit;
    std::string code;
  };
  auto status = [](int s, std::vector<http::Header> headers = {}) {
    return [s, headers](http::Request& r) { return testing::answer(r, s, R"({"error":"x"})", headers); };
  };
  auto network = [](http::Request& r) {
    return testing::transportFault(r, false, base::makeFault(base::FaultKind::Network, "refused"));
  };
  // The network and 503 rows come in pairs: with 30 seconds left the old token bridges the
  // failure, with 5 seconds left the same failure ends in exit 7. Status 400 refuses even with 30
  // seconds left, because the server has rejected the refresh token itself.
  const std::vector<Case> cases = {
      {"network, 30 s left", network, 30s, true, 0, "unreachable"},
      {"network, 5 s left", network, 5s, false, 7, "unreachable"},
      {"5xx, 30 s left", status(503), 30s, true, 0, "dependency_error"},
      {"5xx, 5 s left", status(503), 5s, false, 7, "dependency_error"},
      {"revoked, 30 s left", status(400), 30s, false, 5, "unauthenticated"},
      {"429 elsewhere, 30 s left", status(429, {{"Retry-After", "9"}}), 30s, true, 0, "rate_limited"},
      {"redirect, 30 s left", status(302), 30s, true, 0, "unreachable"},
      {"garbage, 30 s left", [](http::Request& r) { return testing::answer(r, 200, "<html>"); }, 30s, true, 0,
       "dependency_error"},
  };
  for (const auto& c : cases) {
    tokenAnswerOf = c.answer;
    saveWithExpiry(c.left);
    App app = makeApp();
    // err belongs to the fixture and grows over the loop. Searching from this offset keeps an
    // earlier row's code, such as the first "unreachable", from satisfying a later row.
    const size_t before = err->str().size();
    auto got = run(app);
    if (c.oldUsed) {
      EXPECT_EQ(tokenOf(got).accessToken, "old-access") << c.name;
      // After a fallback the guard must look unused. A remembered 503 from the refresh would
      // otherwise be taken for the outcome of the request that the old token is meant for.
      EXPECT_FALSE(g->broken()) << c.name << ": the guard forgot the refresh";
      EXPECT_EQ(g->lastStatus(), 0) << c.name;
    } else {
      Error e = errorOf(got);
      EXPECT_EQ(e.exit, c.exit) << c.name;
      EXPECT_EQ(e.code, c.code) << c.name;
    }
    EXPECT_NE(err->str().find(R"("error_code":")" + c.code + "\"", before), std::string::npos)
        << c.name << ": " << err->str().substr(before);
    EXPECT_EQ(fileNow(), fileBefore) << c.name;
  }
}

TEST_F(TokenTest, RateLimitOnTheEndpointsOriginKeepsTheRefusal) {
  // In the 429 row of the test above, the token URL is on auth.test and the old token is used with
  // 30 seconds left. With this token URL the same status and the same time left end in the
  // refusal, and the Retry-After text "9" arrives as the number 9.
  saved.TokenURL = "https://mcp.test:8443/oauth/token";
  tokenAnswerOf = [](http::Request& r) { return testing::answer(r, 429, "", {{"Retry-After", "9"}}); };
  saveWithExpiry(30s);
  App app = makeApp();
  Error e = errorOf(run(app));
  EXPECT_EQ(e.code, "rate_limited");
  EXPECT_EQ(e.retryAfter, 9);
}

TEST_F(TokenTest, SignInRefusals) {
  // SetUp fills saved in memory only, so at this point the directory holds no credentials file.
  App noFile = makeApp();
  Error missing = errorOf(run(noFile));
  EXPECT_EQ(missing.exit, 5);
  EXPECT_EQ(missing.message, "not signed in; run velkin login");

  saved.Endpoint = "https://other.test/mcp";
  // Saving without an expiry rules out age as the cause, which leaves the endpoint as the reason
  // for the refusal.
  saveWithExpiry(std::nullopt);
  App app = makeApp();
  Error other = errorOf(run(app));
  EXPECT_EQ(other.exit, 5);
  EXPECT_EQ(other.message, "the saved sign-in is for another endpoint; run velkin login");

  // A fresh token in a file that others can read is not used.
  saved.Endpoint = testing::testEndpoint;
  saveWithExpiry(std::nullopt);
  ASSERT_EQ(::chmod((dir / "credentials.json").c_str(), 0644), 0);
  App readable = makeApp();
  Error exposed = errorOf(run(readable));
  EXPECT_EQ(exposed.exit, 5);
  EXPECT_EQ(exposed.code, "credentials_not_private");
  EXPECT_TRUE(bodies.empty());
}

TEST(SavingTokenSourceTest, SavesNewTokensAndRefusesUnsaved) {
  int saves = 0;
  base::FaultPtr saveFault;
  tokenAnswer next;
  // The source starts out knowing a1 and r1 as saved. next and saveFault are captured by
  // reference, so what the test assigns between calls takes effect at the next Token call; a null
  // saveFault means that the save worked.
  savingTokenSource source([&] { return tokenOutcome{next, nullptr}; }, "a1", "r1", [&](const tokenAnswer&) {
    ++saves;
    return saveFault;
  });
  next.accessToken = "a1";
  EXPECT_TRUE(source.Token().ok());
  EXPECT_EQ(saves, 0) << "the same access token and no refresh token";
  next.refreshToken = "r2";
  EXPECT_TRUE(source.Token().ok());
  EXPECT_EQ(saves, 1) << "a rotated refresh token";
  EXPECT_TRUE(source.Token().ok());
  EXPECT_EQ(saves, 1) << "r2 is what the file holds now";

  next.accessToken = "a2";
  saveFault = base::makeFault(base::FaultKind::Generic, "disk full");
  tokenOutcome failed = source.Token();
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(isSaveError(failed.fault));
  // Wrapping adds a layer around the fault, and isSaveError must still find the save failure
  // beneath it.
  EXPECT_TRUE(isSaveError(base::wrapFault("refresh", failed.fault)));
  EXPECT_EQ(failed.fault->message, "saving credentials failed");
  ASSERT_NE(asError(failed.fault), nullptr);
  EXPECT_EQ(asError(failed.fault)->code, "credentials_write_failed");
  // The addresses are compared, so an equal-looking copy would not pass.
  EXPECT_TRUE(base::findFault(failed.fault, [&](const base::Fault& f) { return &f == saveFault.get(); }))
      << "the save's own fault stays in the chain";
  EXPECT_TRUE(failed.token.accessToken.empty()) << "an unsaved token is not handed out";
}

TEST(StaticTokenTest, TrimsAndRefusesControlCharacters) {
  auto appWith = [](std::string value) {
    Options o;
    o.Getenv = [value](const std::string& name) { return name == "VELKIN_ACCESS_TOKEN" ? value : ""; };
    o.Stdout = std::make_shared<base::StringWriter>();
    o.Stderr = std::make_shared<base::StringWriter>();
    return newApp(std::move(o));
  };
  // Whitespace at the ends is removed, as in a value read with its newline, and a blank value
  // becomes an empty string, not an error. A tab inside the text is refused.
  EXPECT_EQ(std::get<std::string>(staticToken(appWith("tok\n"))), "tok");
  EXPECT_EQ(std::get<std::string>(staticToken(appWith(" \t "))), "");
  EXPECT_EQ(std::get<Error>(staticToken(appWith("to\tk"))).message,
            "VELKIN_ACCESS_TOKEN is not a token: it contains a control character");
  // The hex escape ends before k, which is no hex digit, so this is the DEL character 0x7f between
  // "to" and "k". It lies above the printable range, where a test for values below 0x20 would miss
  // it.
  EXPECT_EQ(std::get<Error>(staticToken(appWith("to\x7fk"))).code, "usage");
}

}  // namespace
}  // namespace velkin::cli
