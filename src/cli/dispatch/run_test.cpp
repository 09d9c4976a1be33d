/*
 * Tests the entry point from the words of a command line to the exit code and the exact bytes on
 * both streams. Most tests go through RunHarness::run, and those on runCommand pass a body of
 * their own to reach cases that no real command gives on demand. Failures are compared as whole
 * envelope lines, so key order and spacing count too. debugLines and keysOf do the same for the
 * debug events, where the set of keys and their order are fixed.
 */
#include "cli/dispatch/run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/json/json.h"
#include "build_config.h"
#include "cli/frame/debug_log.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// The message goes in as it is, so it must hold no character that JSON would escape.
std::string usageLine(const std::string& message) {
  return R"({"code":"usage","reason":"usage","message":")" + message + R"(","data":{}})" "\n";
}

std::string versionRecord() {
  return std::string(R"({"version":"1.2.3","result_types":"0.60.0","default_endpoint":")") +
         build::defaultEndpoint +
         R"(","client_id":"testclient0000000000000000000000","issuer":"https://issuer.test/"})";
}

TEST(RunTest, NoWordsIsAMissingCommand) {
  RunHarness h;
  EXPECT_EQ(h.run({}), 2);
  EXPECT_EQ(h.stderrText(), usageLine("missing command; run velkin help"));
  EXPECT_EQ(h.stdoutText(), "");
}

TEST(RunTest, HelpWordsPrintTheRootHelp) {
  // Help wins over the words after it, as in "-h task list", and over a value attached to it, as
  // in "--help=x".
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h", "task", "list"}, {"-help"}, {"--h"}, {"--json", "--help=x"}}) {
    RunHarness h;
    EXPECT_EQ(h.run(args), 0) << args[0];
    EXPECT_FALSE(h.stdoutText().empty());
    EXPECT_EQ(h.stderrText(), "");
  }
}

TEST(RunTest, FlagFailuresAreWordedByFlagError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A name of 40 characters is still repeated in the message; one more character, or a character
  // such as %, gives the wording without the name. That keeps long or odd input out of the output.
  std::string forty(40, 'a');
  // The position of the flag decides the hint. Before the command word the root parses it and
  // points to "velkin help"; after "version" the command parses it and points to its own help.
  std::vector<Case> cases = {
      {{"--colour"}, "unknown flag --colour; run velkin help"},
      {{"-colour=red", "version"}, "unknown flag --colour; run velkin help"},
      {{"--c%lour"}, "unknown flag; run velkin help"},
      {{"--" + forty}, "unknown flag --" + forty + "; run velkin help"},
      {{"--" + forty + "a"}, "unknown flag; run velkin help"},
      {{"--endpoint"}, "flag --endpoint needs a value"},
      {{"--json=maybe", "version"}, "invalid value for --json"},
      {{"---x"}, "invalid flags; run velkin help"},
      {{"version", "--colour"}, "unknown flag --colour; run velkin version --help"},
      {{"version", "--" + forty + "a"}, "unknown flag; run velkin version --help"},
      {{"version", "--work-session"}, "flag --work-session needs a value"},
      {{"version", "--pretty=2"}, "invalid value for --pretty"},
      {{"version", "-=x"}, "invalid flags; run velkin version --help"},
  };
  for (const auto& c : cases) {
    RunHarness h;
    EXPECT_EQ(h.run(c.args), 2) << c.args[0];
    EXPECT_EQ(h.stderrText(), usageLine(c.message)) << c.args[0];
    EXPECT_EQ(h.stdoutText(), "");
  }
}

TEST(RunTest, CommandWords) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string stderrText;
  };
  // The name is matched with case, so "Version" is unknown. A "--" ends the flags and leaves
  // "version" as the command.
  std::vector<Case> cases = {
      // A boolean never takes the next word, so "false" is the command.
      {{"--json", "false", "version"}, 2, usageLine("unknown command; run velkin help")},
      {{"tasks", "list"}, 2, usageLine("unknown command; run velkin help")},
      {{"Version"}, 2, usageLine("unknown command; run velkin help")},
      {{"version", "extra"}, 2, usageLine("unexpected argument; run velkin help")},
      {{"--", "version"}, 0, ""},
      {{"--json", "version", "--json"}, 0, ""},
  };
  for (const auto& c : cases) {
    RunHarness h;
    EXPECT_EQ(h.run(c.args), c.exit) << c.args[0];
    EXPECT_EQ(h.stderrText(), c.stderrText) << c.args[0];
  }
}

TEST(RunTest, VersionPrintsItsRecordCompactOrIndented) {
  RunHarness h;
  // The variable and the flag both name other endpoints, yet the record must show the one from the
  // build, since default_endpoint is not the endpoint in use.
  h.env["VELKIN_ENDPOINT"] = "https://other.example/mcp";
  ASSERT_EQ(h.run({"--endpoint", "https://third.example/mcp", "version"}), 0);
  EXPECT_EQ(h.stdoutText(), versionRecord() + "\n");

  // The flag works on either side of the command word and with one dash or two.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--pretty", "version"}, {"version", "-pretty"}}) {
    RunHarness pretty;
    ASSERT_EQ(pretty.run(args), 0);
    EXPECT_EQ(pretty.stdoutText(), std::string("{\n  \"version\": \"1.2.3\",\n  \"result_types\": \"0.60.0\",\n"
                                               "  \"default_endpoint\": \"") +
                                       build::defaultEndpoint +
                                       "\",\n  \"client_id\": \"testclient0000000000000000000000\",\n"
                                       "  \"issuer\": \"https://issuer.test/\"\n}\n");
  }
}

TEST(RunTest, VersionHelpGoesToStdout) {
  RunHarness h;
  EXPECT_EQ(h.run({"version", "--help"}), 0);
  EXPECT_NE(h.stdoutText().find("version"), std::string::npos);
  EXPECT_EQ(h.stderrText(), "");
}

TEST(RunTest, DefaultsFillAnEmptyVersion) {
  RunHarness h;
  Options o = h.options();
  // Both fields are emptied, so the expected values below can only come from the built-in
  // defaults.
  o.Version.clear();
  o.Issuer.clear();
  // This test calls Run itself to pass the changed options, so it builds the catalogues itself as
  // well.
  startup::buildCatalogues();
  ASSERT_EQ(cli::Run(base::Context::background(), {"version"}, std::move(o)), 0);
  auto parsed = json::parse(h.stdoutText());
  ASSERT_TRUE(parsed);
  const auto& record = parsed.value->asObject();
  EXPECT_EQ(record.find("version")->asString(), "development");
  EXPECT_EQ(record.find("issuer")->asString(), build::issuer);
}

TEST(RunTest, RetiredVariablesAreRefusedInByteOrder) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string named;  // empty: nothing refused
  };
  // The second row sets two variables and expects the one that sorts first, not the one listed
  // first. In the third row the empty variable is skipped and the next set one is named. The last
  // row has empty values alone, and nothing is refused.
  std::vector<Case> cases = {
      {{{"PELGRA_DEBUG", "1"}}, "PELGRA_DEBUG is no longer read; set VELKIN_DEBUG"},
      {{{"PELGRA_ENDPOINT", "x"}, {"PELGRA_ACCESS_TOKEN", "t"}},
       "PELGRA_ACCESS_TOKEN is no longer read; set VELKIN_ACCESS_TOKEN"},
      {{{"PELGRA_ACCESS_TOKEN", ""}, {"PELGRA_WORK_SESSION", "w"}},
       "PELGRA_WORK_SESSION is no longer read; set VELKIN_WORK_SESSION"},
      {{{"PELGRA_OAUTH_CLIENT_ID", "c"}}, "PELGRA_OAUTH_CLIENT_ID is no longer read; set VELKIN_CLIENT_ID"},
      {{{"PELGRA_CONFIG_DIR", "/tmp"}}, "PELGRA_CONFIG_DIR is no longer read; set VELKIN_CONFIG_DIR"},
      {{{"PELGRA_DEBUG", ""}, {"PELGRA_ENDPOINT", ""}}, ""},
  };
  for (const auto& c : cases) {
    // Even "--help" is refused, because the variables are checked before the words are parsed.
    for (const auto& args : std::vector<std::vector<std::string>>{{"version"}, {"--help"}}) {
      RunHarness h;
      h.env = c.env;
      if (c.named.empty()) {
        EXPECT_EQ(h.run(args), 0);
        EXPECT_EQ(h.stderrText(), "");
        continue;
      }
      EXPECT_EQ(h.run(args), 2);
      EXPECT_EQ(h.stdoutText(), "");
      EXPECT_EQ(h.stderrText(), R"({"code":"retired_variable","reason":"retired_variable","message":")" +
                                    c.named + R"(","data":{}})" "\n");
    }
  }
}

// The debug lines on standard error, each checked to carry only the logger's own and allowlisted keys.
std::vector<json::Object> debugLines(const std::string& err) {
  std::vector<json::Object> lines;
  for (const auto& line : linesOf(err)) {
    auto parsed = json::parse(line);
    if (!parsed || !parsed.value->isObject()) continue;
    const auto& object = parsed.value->asObject();
    // The failure envelope is a JSON object too, but it has "message" and no "msg", so it is left
    // out here.
    if (!object.contains("msg")) continue;
    for (const auto& [key, value] : object.members()) {
      bool own = key == "time" || key == "level" || key == "msg";
      EXPECT_TRUE(own || std::find(debugKeys.begin(), debugKeys.end(), key) != debugKeys.end()) << key;
    }
    lines.push_back(object);
  }
  return lines;
}

// Keeps the order of the members, so comparing with a list checks the order of the keys as well as
// their names.
std::vector<std::string> keysOf(const json::Object& o) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : o.members()) keys.push_back(key);
  return keys;
}

TEST(RunTest, DebugGivesOneFinishEvent) {
  struct Case {
    std::string debugEnv;
    std::vector<std::string> args;
    int lines;
  };
  // "True" turns debug on and "yes" does not. A flag overrides the variable, and the later flag
  // overrides the earlier one, so "--debug version --debug=false" gives no line.
  std::vector<Case> cases = {
      {"1", {"version"}, 1},
      {"True", {"version"}, 1},
      {"", {"--debug", "version"}, 1},
      {"", {"version", "--debug"}, 1},
      {"yes", {"version"}, 0},
      {"", {"--debug", "version", "--debug=false"}, 0},
      {"1", {"version", "--debug=0"}, 0},
      {"", {"version"}, 0},
  };
  for (const auto& c : cases) {
    RunHarness h;
    // An empty debugEnv leaves the variable out of the environment altogether.
    if (!c.debugEnv.empty()) h.env["VELKIN_DEBUG"] = c.debugEnv;
    ASSERT_EQ(h.run(c.args), 0);
    auto lines = debugLines(h.stderrText());
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines) << c.debugEnv << " " << c.args[0];
    if (lines.empty()) continue;
    // The finish event must be the whole of standard error, with no envelope beside it.
    EXPECT_EQ(linesOf(h.stderrText()).size(), 1u);
    const auto& finish = lines[0];
    EXPECT_EQ(keysOf(finish), (std::vector<std::string>{"time", "level", "msg", "event", "command",
                                                        "exit_code", "duration_ms"}));
    EXPECT_EQ(finish.find("level")->asString(), "INFO");
    EXPECT_EQ(finish.find("msg")->asString(), "command.finish");
    EXPECT_EQ(finish.find("event")->asString(), "command.finish");
    EXPECT_EQ(finish.find("command")->asString(), "version");
    EXPECT_EQ(finish.find("exit_code")->toInt64(), 0);
    // The time taken differs from run to run, so it is checked only for being a whole number.
    EXPECT_TRUE(finish.find("duration_ms")->toInt64().has_value());
  }
}

TEST(RunTest, DebugFinishOfAFailureCarriesItsCodes) {
  RunHarness h;
  h.env["VELKIN_DEBUG"] = "1";
  ASSERT_EQ(h.run({"nosuch"}), 2);
  auto lines = debugLines(h.stderrText());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(keysOf(lines[0]), (std::vector<std::string>{"time", "level", "msg", "event", "command", "exit_code",
                                                        "duration_ms", "error_code", "error_reason"}));
  // The event says "unknown" and does not repeat the word "nosuch" from the command line.
  EXPECT_EQ(lines[0].find("command")->asString(), "unknown");
  EXPECT_EQ(lines[0].find("exit_code")->toInt64(), 2);
  EXPECT_EQ(lines[0].find("error_code")->asString(), "usage");
}

// These tests call runCommand without the harness's run, so the catalogues are built here.
class RunCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { startup::buildCatalogues(); }
};

TEST_F(RunCommandTest, AnEscapingExceptionIsAnInternalError) {
  // The same exception gives exit 1 when no request was sent and exit 9 when one was, since the
  // server may already have acted on it.
  for (bool sent : {false, true}) {
    RunHarness h;
    h.env["VELKIN_DEBUG"] = "1";
    App app = newApp(h.options());
    // The body throws before any dispatch could set these two, so the test sets them to see them
    // in the finish event.
    app.command = "task list";
    app.tool = "list_tasks";
    int code = runCommand(app, base::Context::background(), [sent](App& a) -> Result {
      a.sent = sent;
      throw std::runtime_error("boom");
    });
    EXPECT_EQ(code, sent ? 9 : 1);
    auto lines = linesOf(h.stderrText());
    // One panic event, then the envelope, then the finish event. debugLines keeps the first and
    // last, which is why events has two entries.
    ASSERT_EQ(lines.size(), 3u);
    auto events = debugLines(h.stderrText());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(keysOf(events[0]), (std::vector<std::string>{"time", "level", "msg", "event"}));
    EXPECT_EQ(events[0].find("msg")->asString(), "panic");
    // The exception's own text, "boom", must not show up; the user gets the fixed message.
    EXPECT_EQ(lines[1], R"({"code":"internal_error","reason":"internal_error","message":"the CLI failed unexpectedly","data":{}})");
    EXPECT_EQ(keysOf(events[1]), (std::vector<std::string>{"time", "level", "msg", "event", "command", "exit_code",
                                                           "duration_ms", "tool", "error_code", "error_reason"}));
    EXPECT_EQ(events[1].find("exit_code")->toInt64(), sent ? 9 : 1);
    EXPECT_EQ(events[1].find("tool")->asString(), "list_tasks");
  }
}

TEST_F(RunCommandTest, AFailureWithAReferenceIsWrittenAndLogged) {
  RunHarness h;
  h.env["VELKIN_DEBUG"] = "true";
  App app = newApp(h.options());
  int code = runCommand(app, base::Context::background(), [](App&) -> Result {
    Error e;
    e.exit = 4;
    e.code = "conflict";
    // The reason differs from the code, so the check on error_reason below can tell which of the
    // two was logged.
    e.reason = "stale_revision";
    e.reference = std::string(32, 'a');
    e.message = "changed";
    return e;
  });
  EXPECT_EQ(code, 4);
  auto events = debugLines(h.stderrText());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].find("error_reason")->asString(), "stale_revision");
  EXPECT_EQ(events[0].find("reference")->asString(), std::string(32, 'a'));
  // The envelope is the first line because it is written before the finish event. The reference
  // stands between the message and the data.
  EXPECT_EQ(linesOf(h.stderrText())[0],
            R"({"code":"conflict","reason":"stale_revision","message":"changed","reference":")" + std::string(32, 'a') +
                R"(","data":{}})");
}

TEST_F(RunCommandTest, ARetiredVariableStopsTheBody) {
  RunHarness h;
  h.env["PELGRA_DEBUG"] = "1";
  App app = newApp(h.options());
  bool ran = false;
  EXPECT_EQ(runCommand(app, base::Context::background(), [&](App&) -> Result {
              // The body would succeed with exit 0, so the 2 below can only come from the refusal,
              // and ran confirms that the body was not entered.
              ran = true;
              return std::nullopt;
            }),
            2);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace velkin::cli
