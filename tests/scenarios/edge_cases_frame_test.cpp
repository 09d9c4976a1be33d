// Edge cases of the command frame: the application's defaults and the dispatcher end to end.
#include <gtest/gtest.h>

#include "cli/frame/app.h"
#include "cli/frame/browser.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

using opener = base::FaultPtr (*)(const std::string&);

// Checks how newApp fills in a missing browser opener, and how the dispatcher treats debug flags,
// retired variables and the version command. Apart from the first test, each run goes through a
// RunHarness, which takes the environment and captures both output streams. A new harness per case
// keeps one run's output out of the next.
TEST(EdgeCasesFrame, AnEmptyBrowserOpenerIsTheSystemOne) {
  RunHarness h;
  Options o = h.options();
  o.OpenBrowser = nullptr;
  App app = newApp(std::move(o));
  ASSERT_TRUE(app.openBrowser);
  // std::function::target gives a pointer only if the stored callable has exactly this type, so a
  // lambda wrapped around openBrowser would give null here.
  const opener* target = app.openBrowser.target<opener>();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(*target, &openBrowser);

  // A given opener is kept.
  bool asked = false;
  Options given = h.options();
  given.OpenBrowser = [&asked](const std::string&) {
    asked = true;
    return base::FaultPtr();
  };
  App withOwn = newApp(std::move(given));
  EXPECT_EQ(withOwn.openBrowser("https://x.test/"), nullptr);
  EXPECT_TRUE(asked);
}

TEST(EdgeCasesFrame, DebugTurnedOffAfterTheVerbWritesNoEvents) {
  // The later flag wins, whether it stands after a noun and verb or after a single word, and
  // whether it is written as false or 0.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--debug", "task", "list", "--debug=false"},
           {"--debug", "setup", "--debug=0"},
           {"--debug", "version", "--debug=false"}}) {
    RunHarness h;
    h.run(args);
    EXPECT_EQ(h.stderrText().find("command.finish"), std::string::npos) << args[1] << ": " << h.stderrText();
  }
  // Turned on after the verb, the finish event names the command.
  RunHarness on;
  on.run({"task", "list", "--debug"});
  EXPECT_NE(on.stderrText().find(R"("command":"task list")"), std::string::npos) << on.stderrText();
}

TEST(EdgeCasesFrame, RetiredVariablesStopEveryCommand) {
  // Help, an unknown word and an empty command line are included because they could otherwise end
  // before the environment is looked at.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"help"}, {"help", "exit-codes"}, {"task", "--help"}, {"task", "list", "--help"}, {"nosuch"}, {}}) {
    RunHarness h;
    h.env.emplace("PELGRA_DEBUG", "1");
    EXPECT_EQ(h.run(args), 2);
    EXPECT_EQ(h.stdoutText(), "");
    EXPECT_EQ(h.stderrText(),
              R"({"code":"retired_variable","reason":"retired_variable","message":"PELGRA_DEBUG is no longer read; set VELKIN_DEBUG","data":{}})"
              "\n");
  }
}

TEST(EdgeCasesFrame, VersionPrintsTheBuiltInValuesWhateverIsResolved) {
  RunHarness h;
  h.env["VELKIN_CLIENT_ID"] = "fromenv";
  h.env["VELKIN_ENDPOINT"] = "http://example.com/mcp";  // refused by resolve, which version never calls
  ASSERT_EQ(h.run({"--client-id", "fromflag", "version"}), 0) << h.stderrText();
  // The client id comes from neither the flag nor the variable, though both are set.
  EXPECT_NE(h.stdoutText().find(R"("client_id":"testclient0000000000000000000000")"), std::string::npos);
  EXPECT_EQ(h.stderrText(), "");
}

}  // namespace
}  // namespace velkin::cli
