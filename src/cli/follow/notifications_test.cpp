/*
 * Tests the notifications command, mostly by running the whole command line through the fixture's
 * run, with a browser stub that records addresses in place of opening them. Each test then checks
 * the exit code, the output streams and the recorded addresses. The last part of the follower test
 * calls the command function directly, because run has no parameter for seams.
 */
#include "cli/follow/notifications.h"

#include <gtest/gtest.h>

#include "base/files/temp_dir_testing.h"
#include "build_config.h"
#include "cli/help/help.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

class NotificationsTest : public ::testing::Test {
 protected:
  RunHarness h;
  base::testing::TempDir tmp;
  std::vector<std::string> opened;
  // Set before run to make the stub report a fault; the address is recorded even then.
  bool browserFails = false;

  // Points the config directory at the temporary one, so a run leaves the user's own settings
  // alone. Addresses in opened add up over the runs of one test.
  int run(std::vector<std::string> args) {
    startup::buildCatalogues();
    h.env["VELKIN_CONFIG_DIR"] = tmp.path();
    Options o = h.options();
    o.OpenBrowser = [this](const std::string& address) -> base::FaultPtr {
      opened.push_back(address);
      return browserFails ? base::makeFault(base::FaultKind::Generic, "no browser") : nullptr;
    };
    return cli::Run(base::Context::background(), args, o);
  }
  // Joins without trimming, so it equals notificationsPage only while the configured site has no
  // trailing slash.
  std::string page() const { return std::string(build::accountSite) + "/notifications"; }
  std::string noBrowserNote() const { return "velkin: no browser opened; open " + page() + " in a browser\n"; }
};

TEST_F(NotificationsTest, OpensTheAccountPageAndPrintsItsRecord) {
  EXPECT_EQ(run({"notifications"}), 0);
  EXPECT_EQ(opened, std::vector<std::string>{page()});
  EXPECT_EQ(h.stdoutText(), R"({"url":")" + page() + R"(","opened":true})" "\n");
  EXPECT_EQ(h.stderrText(), "");
}

TEST_F(NotificationsTest, NoBrowserIsNoFailure) {
  browserFails = true;
  EXPECT_EQ(run({"notifications"}), 0);
  EXPECT_EQ(h.stdoutText(), R"({"url":")" + page() + R"(","opened":false})" "\n");
  EXPECT_EQ(h.stderrText(), noBrowserNote());
}

TEST_F(NotificationsTest, OverSSHNoBrowserIsTried) {
  h.env["SSH_TTY"] = "/dev/pts/3";
  EXPECT_EQ(run({"notifications"}), 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(h.stdoutText(), R"({"url":")" + page() + R"(","opened":false})" "\n");
  EXPECT_EQ(h.stderrText(), noBrowserNote());

  // A new writer drops the first run's note, which would otherwise fail the empty check below.
  h.err = std::make_shared<base::StringWriter>();
  EXPECT_EQ(run({"notifications", "--json"}), 0) << "global flags after the command word";
  EXPECT_EQ(h.stderrText(), "") << "--json silences the notes";
}

TEST_F(NotificationsTest, AnotherEndpointStillOpensTheHostedPageWithANote) {
  EXPECT_EQ(run({"notifications", "--endpoint", "https://other.test/mcp"}), 0);
  EXPECT_EQ(opened, std::vector<std::string>{page()});
  EXPECT_EQ(h.stderrText(), "velkin: " + page() + " is the hosted account site's page; the endpoint set here is another server\n");

  EXPECT_EQ(run({"notifications", "--endpoint", "http://example.test/mcp"}), 2) << "resolve refuses plain http";
}

TEST_F(NotificationsTest, FollowFlagsNeedFollow) {
  // The "--name=" case shows that a flag set to an empty value still counts as given.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"notifications", "--once"},
           {"notifications", "--watch", "queue:q1"},
           {"notifications", "--name="},
           {"notifications", "--watch-file", "x"},
           {"notifications", "--kind", "k", "--heartbeat"}}) {
    // Each case needs its own writer, or the message from an earlier case would satisfy the
    // search.
    h.err = std::make_shared<base::StringWriter>();
    EXPECT_EQ(run(args), 2) << args[1];
    EXPECT_NE(h.stderrText().find("--name, --reach, --workspace, --kind, --project, --category, --life-area, "
                                  "--exclude-agent, --once and --heartbeat need --follow; run velkin notifications --help"),
              std::string::npos)
        << h.stderrText();
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(NotificationsTest, LeftOverWordsAreRefusedBeforeTheFollowerStarts) {
  EXPECT_EQ(run({"notifications", "--follow", "extra"}), 2);
  EXPECT_NE(h.stderrText().find("unexpected argument; run velkin notifications --help"), std::string::npos);
  // An empty config directory shows that nothing was stored before the refusal.
  EXPECT_TRUE(base::testing::entriesOf(tmp.path()).empty());
}

TEST_F(NotificationsTest, FollowGoesToTheFollower) {
  // The capital in "Bad" breaks the follower's name rule, so this message proves that --follow
  // handed control over. No seam is needed, as the name is refused first.
  EXPECT_EQ(run({"notifications", "--follow", "--once", "--name", "Bad"}), 2);
  EXPECT_NE(h.stderrText().find("--name takes 1 to 40 lowercase letters, digits, - and _"), std::string::npos);

  App app = newApp(h.options());
  followSeams seams;
  bool linked = false;
  // Stands in for the real connection and stops the follower at once. Its message must come back
  // unchanged through notificationsCommand.
  seams.link = [&](App&, const base::Context&, std::unique_ptr<followLink>&) -> Result {
    linked = true;
    return usageError("stop here");
  };
  // The words start after the command name here, unlike those given to run.
  auto failure = notificationsCommand(app, base::Context::background(),
                                      {"--follow", "--once", "--kind", "k", "--watch", "a"}, seams);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "stop here");
  EXPECT_TRUE(linked);
}

TEST_F(NotificationsTest, HelpPrintsTheCommandHelpAndTheGlobalFlags) {
  EXPECT_EQ(run({"notifications", "-h"}), 0);
  EXPECT_EQ(h.stdoutText(), commandHelp("notifications") + "\n" + globalFlagsHelp());
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace velkin::cli
