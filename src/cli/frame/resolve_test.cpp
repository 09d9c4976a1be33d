/*
 * Checks which endpoints, client ids and work sessions resolve accepts, which source wins, and
 * where the configuration directory lies. Each case builds a fresh app over a small environment
 * map, sets flags directly in globals, calls resolve and then reads the app's fields. Tables pair
 * an input with its expected outcome, and refusals are compared by exit code and full message, so
 * a reworded message must be changed here too.
 */
#include <gtest/gtest.h>

#include "build_config.h"
#include "cli/frame/app.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// The message names the flag even when the refused value came from VELKIN_ENDPOINT.
const std::string endpointMessage = "--endpoint must be an https URL (http only for a loopback address)";
const std::string sessionMessage =
    "--work-session (or VELKIN_WORK_SESSION) must be a work session id from velkin work open: a UUID of 36 "
    "characters";

// The harness lives only for this call; what the app needs from it has to outlast it through the
// options.
App appWith(const std::map<std::string, std::string>& env) {
  RunHarness h;
  h.env = env;
  return newApp(h.options());
}

// The path goes into the request line as it is: a byte a request target may not carry is refused
// as a blank in the query is, and what it may carry passes.
TEST(ResolveTest, APathWithBytesARequestTargetMayNotCarryIsRefused) {
  const std::string base = "http://127.0.0.1:9000";
  // The blank before /mcp lands directly after the port, so that case is about the authority, not
  // the path. The last two are broken escapes: one is cut short after a single digit, the other
  // has letters that are not hexadecimal.
  const std::vector<std::string> refused = {
      "/ok HTTP/1.0", "/a b", " /mcp", "/mcp ", "/\"q\"", "/<x>", "/a\\b", "/a^b", "/a`b", "/a{b}", "/a|b",
      "/a[0]", "/caf\xC3\xA9", "/a\x7f", "/a%2", "/a%zz",
  };
  for (const std::string& path : refused) {
    App app = appWith({});
    app.globals.endpoint.set(base + path);
    Result r = app.resolve();
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->exit, 2);
    EXPECT_EQ(r->code, "usage");
    EXPECT_EQ(r->message, endpointMessage);
  }
  // An empty path is accepted, as is a complete escape such as %20.
  const std::vector<std::string> accepted = {"", "/", "/mcp", "/a-b._~!$&'()*+,;=:@/c", "/a%20b", "/v1/mcp/"};
  for (const std::string& path : accepted) {
    App app = appWith({});
    app.globals.endpoint.set(base + path);
    EXPECT_FALSE(app.resolve()) << path;
  }
}

TEST(ResolveTest, EndpointTable) {
  struct Case {
    std::string endpoint;
    bool ok;
  };
  std::vector<Case> cases = {
      {"https://mcp.example.com/mcp", true},
      {"HTTPS://mcp.example.com:8443/mcp", true},
      {"https://[2001:db8::1]:443/mcp", true},
      {"http://localhost/mcp", true},
      {"http://LocalHost:8080/mcp", true},
      {"http://127.0.0.1:9000/mcp", true},
      {"http://127.45.6.7/mcp", true},
      {"http://[::1]/mcp", true},
      {"http://[::1]:8080/mcp", true},
      {"http://example.com/mcp", false},
      {"http://10.0.0.1/mcp", false},
      {"http://128.0.0.1/mcp", false},
      {"http://[::2]/mcp", false},
      {"http://localhost.example.com/mcp", false},
      {"https://mcp.example.com/mcp?x=1", false},
      {"https://mcp.example.com/mcp?", false},
      {"https://user@mcp.example.com/mcp", false},
      {"https://user:pw@mcp.example.com/mcp", false},
      {"https://mcp.example.com/mcp#top", false},
      {"", false},
      {"https://", false},
      {"https:///mcp", false},
      {"ftp://mcp.example.com/mcp", false},
      {"mcp.example.com/mcp", false},
      {"https://mcp.example.com:80x/mcp", false},
      {"https://mcp example.com/mcp", false},
      {"https://mcp.example.com/m\ncp", false},
      {"https://[::1/mcp", false},
  };
  for (const auto& c : cases) {
    App app = appWith({});
    app.globals.endpoint.set(c.endpoint);
    Result r = app.resolve();
    if (c.ok) {
      EXPECT_FALSE(r) << c.endpoint;
      // The endpoint keeps the text as given, so HTTPS stays in capitals here.
      EXPECT_EQ(app.endpoint, c.endpoint);
    } else {
      ASSERT_TRUE(r) << c.endpoint;
      EXPECT_EQ(r->exit, 2);
      EXPECT_EQ(r->code, "usage");
      EXPECT_EQ(r->message, endpointMessage);
      // The app is new, so an empty endpoint shows that the refused text was not stored.
      EXPECT_EQ(app.endpoint, "");
    }
  }
}

TEST(ResolveTest, EndpointPrecedence) {
  App plain = appWith({});
  // The build's default goes through the same check as a given endpoint.
  ASSERT_FALSE(plain.resolve());
  EXPECT_EQ(plain.endpoint, build::defaultEndpoint);

  App fromEnv = appWith({{"VELKIN_ENDPOINT", "http://127.0.0.1:7/mcp"}});
  ASSERT_FALSE(fromEnv.resolve());
  EXPECT_EQ(fromEnv.endpoint, "http://127.0.0.1:7/mcp");
  EXPECT_EQ(fromEnv.endpointURL.host, "127.0.0.1");
  // The port is kept as text.
  EXPECT_EQ(fromEnv.endpointURL.port, "7");
  EXPECT_EQ(fromEnv.endpointURL.path, "/mcp");
  // Resolving again gives the same.
  ASSERT_FALSE(fromEnv.resolve());
  EXPECT_EQ(fromEnv.endpoint, "http://127.0.0.1:7/mcp");

  App badEnv = appWith({{"VELKIN_ENDPOINT", "http://example.com/mcp"}});
  ASSERT_TRUE(badEnv.resolve());

  // The variable holds an endpoint that would be refused alone, yet resolve succeeds: the flag
  // replaces it before anything is parsed.
  App flagWins = appWith({{"VELKIN_ENDPOINT", "http://example.com/mcp"}});
  flagWins.globals.endpoint.set("https://flag.example/mcp");
  ASSERT_FALSE(flagWins.resolve());
  EXPECT_EQ(flagWins.endpoint, "https://flag.example/mcp");
}

TEST(ResolveTest, ClientIDPrecedence) {
  App builtin = appWith({});
  ASSERT_FALSE(builtin.resolve());
  EXPECT_EQ(builtin.clientID, "testclient0000000000000000000000");

  App fromEnv = appWith({{"VELKIN_CLIENT_ID", "envclient"}});
  ASSERT_FALSE(fromEnv.resolve());
  EXPECT_EQ(fromEnv.clientID, "envclient");

  App emptyFlag = appWith({{"VELKIN_CLIENT_ID", "envclient"}});
  // Setting the flag to the empty text is a choice of its own and hides the variable, leaving no
  // client id.
  emptyFlag.globals.clientID.set("");
  ASSERT_FALSE(emptyFlag.resolve());
  EXPECT_EQ(emptyFlag.clientID, "");
}

TEST(ResolveTest, WorkSessionTable) {
  const std::string good = "0f8c2a4e-1b2c-4d3e-8f90-a1b2c3d4e5f6";
  struct Case {
    std::string env;
    // No value means the flag was not given; an empty text means it was given empty, which
    // switches off the session from the environment.
    std::optional<std::string> flag;
    std::string want;  // the resolved session; "!" for a refusal
  };
  // Letter case is kept as written. Refused are lengths 35 and 37, a dash moved one place so that
  // index 8 holds a digit, and a final g. The braced id is shortened to 34 characters, so with its
  // braces it has the right length of 36 and fails on the first character instead.
  std::vector<Case> cases = {
      {"", std::nullopt, ""},
      {good, std::nullopt, good},
      {"0F8C2A4E-1B2C-4D3E-8F90-A1B2C3D4E5F6", std::nullopt, "0F8C2A4E-1B2C-4D3E-8F90-A1B2C3D4E5F6"},
      {good, std::string(""), ""},
      {"", good, good},
      {"bad", good, good},
      {good.substr(0, 35), std::nullopt, "!"},
      {"0f8c2a4e1-b2c-4d3e-8f90-a1b2c3d4e5f6", std::nullopt, "!"},
      {"0f8c2a4e-1b2c-4d3e-8f90-a1b2c3d4e5fg", std::nullopt, "!"},
      {good + "0", std::nullopt, "!"},
      {"", std::string("{0f8c2a4e-1b2c-4d3e-8f90-a1b2c3d4e5}"), "!"},
  };
  for (const auto& c : cases) {
    App app = appWith({{"VELKIN_WORK_SESSION", c.env}});
    if (c.flag) app.globals.workSession.set(*c.flag);
    Result r = app.resolve();
    if (c.want == "!") {
      ASSERT_TRUE(r) << c.env;
      EXPECT_EQ(r->exit, 2);
      EXPECT_EQ(r->message, sessionMessage);
      // The refused id was already assigned when its shape was checked, so this holds because
      // resolve clears it.
      EXPECT_EQ(app.workSession, "");
    } else {
      EXPECT_FALSE(r) << c.env;
      EXPECT_EQ(app.workSession, c.want);
    }
  }
}

TEST(ResolveTest, LoopbackHost) {
  // Names match in any letter case, and the whole 127 range counts, as does an IPv4 loopback
  // address mapped into IPv6.
  for (const char* host : {"localhost", "LOCALHOST", "lOcAlHoSt", "127.0.0.1", "127.255.255.254", "::1",
                           "0:0:0:0:0:0:0:1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(loopbackHost(host)) << host;
  for (const char* host : {"", "localhost.", "localhost6", "127.0.0", "127.0.0.1.1", "1.2.3.4", "::", "::2",
                           "[::1]", "0127.0.0.1", "example.com", "::ffff:10.0.0.1"})
    EXPECT_FALSE(loopbackHost(host)) << host;
}

TEST(ResolveTest, ConfigDirTable) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string want;
  };
  // VELKIN_CONFIG_DIR is taken as it stands, even relative and without /velkin added. A relative
  // XDG_CONFIG_HOME falls back to HOME, and with no HOME either the result is empty.
  std::vector<Case> cases = {
      {{{"VELKIN_CONFIG_DIR", "rel/dir"}, {"HOME", "/home/a"}}, "rel/dir"},
      {{{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/a"}}, "/xdg/velkin"},
      {{{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "/home/a"}}, "/home/a/.config/velkin"},
      {{{"HOME", "/home/a"}}, "/home/a/.config/velkin"},
      {{{"XDG_CONFIG_HOME", "relative"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(appWith(c.env).configDir(), c.want);
}

}  // namespace
}  // namespace velkin::cli
