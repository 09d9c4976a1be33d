/*
 * Runs parseCommandFlags over a table of word lists and checks its result, the help flag, standard
 * output and the logger after each. Every case gets its own harness and app, so neither output nor
 * logger state carries over to the next.
 */
#include "cli/help/command_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/help/help.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

TEST(CommandFlags, HelpFailureOrGoOn) {
  startup::buildCatalogues();
  struct Case {
    std::string command;
    std::vector<std::string> words;
    std::string out;      // what standard output then holds
    std::string failure;  // the usage failure's message, empty for none
    bool help;
    bool debug;  // the logger was rebuilt from --debug
  };
  const Case cases[] = {
      {"login", {"--help"}, ownCommandHelp("login"), "", true, false},
      {"login", {"--debug", "-h"}, ownCommandHelp("login"), "", true, false},
      {"", {"--help"}, rootHelp(), "", true, false},
      {"login", {"--nope"}, "", "unknown flag --nope; run velkin login --help", false, false},
      {"", {"--nope"}, "", "unknown flag --nope; run velkin help", false, false},
      {"whoami", {"--endpoint"}, "", "flag --endpoint needs a value", false, false},
      {"login", {"--debug", "extra"}, "", "", false, true},
  };
  for (const Case& c : cases) {
    RunHarness h;
    App app = newApp(h.options());
    auto fs = app.newFlagSet(c.command.empty() ? "velkin" : c.command);
    // Starts as the opposite of the expected value, so a call that leaves help untouched fails the
    // check.
    bool help = !c.help;
    Result e = parseCommandFlags(app, *fs, c.words, c.command, help);
    EXPECT_EQ(e ? e->code + ": " + e->message : "", c.failure.empty() ? "" : "usage: " + c.failure)
        << c.command << " " << c.words[0];
    EXPECT_EQ(help, c.help) << c.command << " " << c.words[0];
    EXPECT_EQ(h.stdoutText(), c.out) << c.command << " " << c.words[0];
    // In the case "--debug", "-h" this stays false although --debug was read, because a help
    // request returns before applyGlobals rebuilds the logger.
    EXPECT_EQ(app.logger->enabled(), c.debug) << c.command << " " << c.words[0];
  }
}

}  // namespace
}  // namespace velkin::cli
