/*
 * Runs the notice against a real temporary folder, with VELKIN_CONFIG_DIR pointing below it. Most
 * tests call updateNoticeAt through noticeAt, which takes a chosen time and builds a new
 * application state for each call. What one call leaves for the next is the saved file on disk, so
 * the order of calls and their times matter within a test. Two tests near the end go through
 * runCommand instead, to tie the notice to the outcome of a command.
 */
#include "cli/dispatch/update_notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/time/local_time.h"
#include "base/time/timestamp.h"
#include "base/text/text.h"
#include "build_config.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// A whole number of seconds, so the time read back from the saved text can equal it exactly.
const Clock::time_point t0 = Clock::time_point(std::chrono::seconds(1791874800));

// Joins build::webHost as it stands, so it matches updateInstruction only while that host has no
// slash at its end; webAddress drops such slashes.
std::string installLine() {
  return std::string("curl -fsSL ") + build::webHost + "/install.sh | sh";
}

std::string noticeFor(const std::string& latest, const std::string& own) {
  return "velkin " + latest + " is available (you have " + own + "): " + installLine() + "\n";
}

// A file that cannot be opened gives an empty string, the same as an empty file; exists tells the
// two apart.
std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Looks at the name itself, so a link whose target is gone still counts.
bool exists(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

class UpdateNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startup::buildCatalogues();
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/velkin-notice-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Named but not created: tests that expect nothing saved check that the folder is still
    // absent, and those that need it first call makeConfigDir.
    configDir_ = root_ + "/config/velkin";
    harness_.env["VELKIN_CONFIG_DIR"] = configDir_;
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  // A harness with this test's environment and streams of its own.
  RunHarness fresh() const {
    RunHarness h;
    h.env = harness_.env;
    return h;
  }

  std::string noticePath() const { return configDir_ + "/update-notice"; }

  // Runs the notice at now with a fresh application state; gives what it wrote on standard error.
  std::string noticeAt(Clock::time_point now, const std::string& server = "0.61.2-rc1",
                       const std::string& own = "0.60.0", bool jsonMode = false) {
    RunHarness h = fresh();
    Options o = h.options();
    o.Version = own;
    App app = newApp(o);
    app.serverVersion = server;
    app.globals.json = jsonMode;
    updateNoticeAt(app, now);
    return h.stderrText();
  }

  std::optional<Clock::time_point> savedTime() const {
    auto t = base::parseRFC3339(text::trimSpace(contentOf(noticePath())));
    if (!t) return std::nullopt;
    return t->toSystem();
  }

  void makeConfigDir() { ASSERT_EQ(std::system(("mkdir -p '" + configDir_ + "'").c_str()), 0); }

  std::string root_;
  std::string configDir_;
  RunHarness harness_;
};

// The configuration folder does not exist beforehand, so its making with mode 0700 is covered too.
// The server's 0.61.2-rc1 appears in the notice as 0.61.2, its version prefix.
TEST_F(UpdateNoticeTest, NewerServerGivesTheNoticeAndSavesTheTime) {
  EXPECT_EQ(noticeAt(t0), noticeFor("0.61.2", "0.60.0"));
  EXPECT_EQ(savedTime(), t0);
  EXPECT_EQ(contentOf(noticePath()).back(), '\n');

  struct stat st{};
  ASSERT_EQ(::stat(noticePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(configDir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(UpdateNoticeTest, AtMostOnceADay) {
  EXPECT_NE(noticeAt(t0), "");
  // A silent call must not save its own time: had t0 + 1h been saved here, the call at t0 + 24h
  // would come only 23 hours later and stay silent.
  EXPECT_EQ(noticeAt(t0 + 1h), "");
  EXPECT_EQ(noticeAt(t0 + 23h + 59min), "");
  // Exactly 24 hours is no longer recent, because the saved time must be later than now minus 24
  // hours. This showing saves t0 + 24h, which silences the call one hour after it.
  EXPECT_EQ(noticeAt(t0 + 24h), noticeFor("0.61.2", "0.60.0"));
  EXPECT_EQ(savedTime(), t0 + 24h);
  EXPECT_EQ(noticeAt(t0 + 25h), "");
}

TEST_F(UpdateNoticeTest, WhatTheSavedFileHolds) {
  struct Case {
    std::string content;
    bool shown;
  };
  // A future time counts as not recent, or a clock once set wrong could silence the notice until
  // that time came. The last row holds a time only one hour old, but its 300 spaces take it past
  // the 256 bytes allowed, so it is refused before it is trimmed or parsed.
  const Case cases[] = {
      {base::formatLocalRFC3339(t0 - 23h) + "\n", false},
      {"  " + base::formatLocalRFC3339(t0 - 23h) + " \n\n", false},  // trimmed
      {base::formatLocalRFC3339(t0), false},
      {base::formatLocalRFC3339(t0 - 25h) + "\n", true},
      {base::formatLocalRFC3339(t0 + 1h) + "\n", true},  // a time in the future
      {"garbage\n", true},
      {"0001-01-01T00:00:00Z\n", true},  // beyond the clock's range both ways
      {"9999-12-31T23:59:59Z\n", true},
      {"", true},
      {std::string(300, ' ') + base::formatLocalRFC3339(t0 - 1h), true},  // too large to be ours
  };
  // Each case overwrites the file, so no case depends on the one before. A silent run must leave
  // the content byte for byte; a shown one replaces it with t0.
  for (const auto& c : cases) {
    makeConfigDir();
    writeFile(noticePath(), c.content);
    EXPECT_EQ(noticeAt(t0), c.shown ? noticeFor("0.61.2", "0.60.0") : "") << c.content;
    std::string want = c.shown ? base::formatLocalRFC3339(t0) + "\n" : c.content;
    EXPECT_EQ(contentOf(noticePath()), want) << c.content;
  }
}

TEST_F(UpdateNoticeTest, NoNoticeUnlessTheServerIsNewer) {
  struct Case {
    const char* server;
    const char* own;
  };
  // The last three rows show that a leading v, a missing third number and an own version without
  // numbers give no notice. The folder stays absent because the versions are compared before
  // anything is made on disk.
  const Case cases[] = {
      {"", "0.60.0"},
      {"0.60.0", "0.60.0"},
      {"0.59.9", "0.60.0"},
      {"v0.61.2", "0.60.0"},
      {"0.61", "0.60.0"},
      {"0.61.2", "development"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(noticeAt(t0, c.server, c.own), "") << c.server << " / " << c.own;
    EXPECT_FALSE(exists(configDir_)) << c.server << " / " << c.own;
  }
}

TEST_F(UpdateNoticeTest, JsonModeIsSilentAndSavesNothing) {
  EXPECT_EQ(noticeAt(t0, "0.61.2", "0.60.0", true), "");
  EXPECT_FALSE(exists(configDir_));
}

TEST_F(UpdateNoticeTest, TheNoticeCanBeTurnedOff) {
  struct Case {
    const char* value;
    bool off;
  };
  // The value is compared as text, not by its meaning: 00 is not 0, and both no and off turn the
  // notice off like any other word.
  const Case cases[] = {
      {"", false},     {"0", false},   {" False ", false}, {"FALSE", false}, {"\t0\n", false},
      {"1", true},     {"true", true}, {"no", true},       {"yes", true},    {"off", true},
      {" 1 ", true},   {"00", true},
  };
  for (const auto& c : cases) EXPECT_EQ(noticeOff(c.value), c.off) << "[" << c.value << "]";

  // The silenced run saves no time, which is why the second run, at the same t0, can still show
  // the notice.
  harness_.env["VELKIN_NO_UPDATE_NOTICE"] = "1";
  EXPECT_EQ(noticeAt(t0), "");
  EXPECT_FALSE(exists(configDir_));
  harness_.env["VELKIN_NO_UPDATE_NOTICE"] = " False ";
  EXPECT_NE(noticeAt(t0), "");
}

// Each version is cut to 20 characters: the 6 of "0.0.1-" leave room for 14 x's, and the server's
// 23 leading digits keep 20. The second call is 48 hours later so that the time saved by the first
// does not silence it.
TEST_F(UpdateNoticeTest, VersionsAreBounded) {
  std::string own = "0.0.1-" + std::string(40, 'x');
  EXPECT_EQ(noticeAt(t0, "0.61.2", own), noticeFor("0.61.2", "0.0.1-" + std::string(14, 'x')));
  std::string longServer = "12345678901234567890123.0.0";
  EXPECT_EQ(noticeAt(t0 + 48h, longServer, "0.60.0"), noticeFor("12345678901234567890", "0.60.0"));
}

// The target holds no time, so the run gets as far as the write, where O_NOFOLLOW makes the open
// fail. Both the link and its target must survive.
TEST_F(UpdateNoticeTest, ASymbolicLinkIsNotFollowed) {
  makeConfigDir();
  std::string target = root_ + "/precious";
  writeFile(target, "keep me\n");
  ASSERT_EQ(::symlink(target.c_str(), noticePath().c_str()), 0);
  EXPECT_EQ(noticeAt(t0), "");  // the time cannot be saved, so no notice
  EXPECT_EQ(contentOf(target), "keep me\n");
  struct stat st{};
  ASSERT_EQ(::lstat(noticePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The second hard link makes st_nlink 2. writeOwnFile checks that before fchmod and ftruncate, so
// the shared content stays.
TEST_F(UpdateNoticeTest, AFileWithAnotherNameIsNotTruncated) {
  makeConfigDir();
  std::string other = root_ + "/other-name";
  writeFile(other, "keep me\n");
  ASSERT_EQ(::link(other.c_str(), noticePath().c_str()), 0);
  EXPECT_EQ(noticeAt(t0), "");
  EXPECT_EQ(contentOf(other), "keep me\n");
}

// open applies its 0600 only to a file it creates; one already there with 0644 depends on the
// fchmod in writeOwnFile.
TEST_F(UpdateNoticeTest, AnExistingFileBecomesPrivate) {
  makeConfigDir();
  writeFile(noticePath(), "garbage\n");
  ASSERT_EQ(::chmod(noticePath().c_str(), 0644), 0);
  EXPECT_NE(noticeAt(t0), "");
  struct stat st{};
  ASSERT_EQ(::stat(noticePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Wrong file types are used rather than permission bits, because those would not stop a test run
// as root.
TEST_F(UpdateNoticeTest, AFolderThatCannotBeWrittenGivesNoNotice) {
  // A regular file stands where a folder on the way should be.
  writeFile(root_ + "/config", "not a folder");
  EXPECT_EQ(noticeAt(t0), "");
  std::system(("rm -f '" + root_ + "/config'").c_str());

  // The notice file is a folder.
  ASSERT_EQ(std::system(("mkdir -p '" + noticePath() + "'").c_str()), 0);
  EXPECT_EQ(noticeAt(t0), "");
}

TEST_F(UpdateNoticeTest, NoConfigurationFolderGivesNoNotice) {
  harness_.env.clear();  // no VELKIN_CONFIG_DIR, HOME or XDG_CONFIG_HOME
  EXPECT_EQ(noticeAt(t0), "");
}

TEST_F(UpdateNoticeTest, TheUpdateInstruction) {
  EXPECT_EQ(updateInstruction(false), installLine());
  EXPECT_EQ(updateInstruction(true), std::string("download ") + build::webHost + "/cli/velkin_windows_amd64.zip");
}

TEST_F(UpdateNoticeTest, OnlyASuccessfulCommandShowsIt) {
  for (bool fails : {false, true}) {
    // The successful pass comes first and saves a time. Without this removal the failing pass
    // would be silent for that reason alone and prove nothing.
    std::system(("rm -rf '" + configDir_ + "'").c_str());
    RunHarness h = fresh();
    Options o = h.options();
    o.Version = "0.60.0";
    App app = newApp(o);
    int code = runCommand(app, base::Context::background(), [fails](App& a) -> Result {
      a.serverVersion = "0.61.2";
      if (fails) return usageError("bad");
      return std::nullopt;
    });
    EXPECT_EQ(code, fails ? 2 : 0);
    if (fails) {
      EXPECT_EQ(h.stderrText().find("is available"), std::string::npos) << h.stderrText();
      EXPECT_FALSE(exists(noticePath()));
    } else {
      EXPECT_EQ(h.stderrText(), noticeFor("0.61.2", "0.60.0"));
    }
  }
}

// The time is saved before the notice is written, so a failed save leaves standard error empty as
// well as the exit code at 0.
TEST_F(UpdateNoticeTest, ACommandWithAnUnwritableFolderStillSucceeds) {
  writeFile(root_ + "/config", "not a folder");
  RunHarness h = fresh();
  Options o = h.options();
  o.Version = "0.60.0";
  App app = newApp(o);
  int code = runCommand(app, base::Context::background(), [](App& a) -> Result {
    a.serverVersion = "0.61.2";
    return std::nullopt;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(h.stderrText(), "");
}

}  // namespace
}  // namespace velkin::cli
