/*
 * Uses small system commands as launchers to check how launchOpener passes the address and judges
 * the outcome, and gives browserUnavailable made-up environments.
 */
#include "cli/frame/browser.h"

#include <gtest/gtest.h>

#include <map>

#include "base/files/temp_dir_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;

TEST(BrowserTest, TheLauncherGetsTheAddressAndItsStatusCounts) {
  base::testing::TempDir tmp;
  std::string out = tmp / "got";
  // sh -c takes the first argument after the script as $0, which is where the appended address
  // lands.
  EXPECT_EQ(launchOpener({"sh", "-c", "printf %s \"$0\" > " + out}, "https://a.test/?x=1&y=2"), nullptr);
  EXPECT_EQ(base::testing::readText(out), "https://a.test/?x=1&y=2");

  // The first launcher starts and ends with status 1; the second does not exist.
  EXPECT_NE(launchOpener({"false"}, "https://a.test/"), nullptr);
  EXPECT_NE(launchOpener({"velkin-no-such-launcher"}, "https://a.test/"), nullptr);
}

TEST(BrowserTest, ALauncherThatRunsOnCountsAsOpened) {
  // The 100 ms run out long before the sleep ends, so the failing exit status comes too late to
  // count.
  EXPECT_EQ(launchOpener({"sh", "-c", "sleep 5; exit 1"}, "https://a.test/", 100ms), nullptr);
}

TEST(BrowserTest, NoBrowserOverSSHOrWithoutADisplay) {
  struct Case {
    std::map<std::string, std::string> env;
    bool unavailable;
  };
  // SSH_TTY counts when it holds a single space but not when it is empty, and it outweighs a
  // display.
  std::vector<Case> cases = {
      {{{"DISPLAY", ":0"}}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {{}, true},
      {{{"DISPLAY", ":0"}, {"SSH_TTY", " "}}, true},
      {{{"DISPLAY", ":0"}, {"SSH_TTY", ""}}, false},
  };
  for (const auto& c : cases) {
    EnvLookup env = [&](const std::string& name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(browserUnavailable(env), c.unavailable);
  }
}

}  // namespace
}  // namespace velkin::cli
