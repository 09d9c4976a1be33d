/*
 * Runs readWatchFile against real files in a temporary folder, on both sides of its limits. The
 * first test holds what is accepted: targets left as written, a link followed, exactly
 * watchFileLimit bytes and exactly 20 targets. The second holds what is refused, by content and by
 * kind of file. The two helpers build the inputs that sit on a limit or one step past it.
 */
#include "cli/follow/watch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/temp_dir_testing.h"

namespace velkin::cli {
namespace {

using base::testing::TempDir;
using base::testing::writeText;

// The index keeps the strings distinct: 3 gives ["t0","t1","t2"] and 0 gives [].
std::string arrayOf(size_t n) {
  std::string s = "[";
  for (size_t i = 0; i < n; ++i) s += (i ? ",\"t" : "\"t") + std::to_string(i) + "\"";
  return s + "]";
}

// A valid array of exactly size bytes: one target padded with spaces.
std::string arrayOfSize(size_t size) {
  // The base text is 11 bytes, so size must be at least 11 or the unsigned subtraction wraps. The
  // padding goes in before the closing bracket, where JSON ignores it: 16384 takes 16373 spaces.
  std::string s = R"(["queue:q"])";
  s.insert(s.size() - 1, size - s.size(), ' ');
  return s;
}

TEST(WatchFileTest, ReadsTargetsAsTheyStand) {
  TempDir tmp;
  writeText(tmp / "w.json", R"([" b ","a"," b ","queue:<x>"])");
  std::vector<std::string> targets;
  ASSERT_FALSE(readWatchFile(tmp / "w.json", targets));
  EXPECT_EQ(targets, (std::vector<std::string>{" b ", "a", " b ", "queue:<x>"}));

  ASSERT_EQ(::symlink((tmp / "w.json").c_str(), (tmp / "link").c_str()), 0);
  targets.clear();
  EXPECT_FALSE(readWatchFile(tmp / "link", targets)) << "a link to a regular file";
  EXPECT_EQ(targets.size(), 4u);

  writeText(tmp / "edge.json", arrayOfSize(watchFileLimit));
  EXPECT_FALSE(readWatchFile(tmp / "edge.json", targets));
  writeText(tmp / "twenty.json", arrayOf(20));
  // targets is not cleared before this call, so a size of 20 also shows that a read replaces the
  // old entries instead of adding to them.
  EXPECT_FALSE(readWatchFile(tmp / "twenty.json", targets));
  EXPECT_EQ(targets.size(), 20u);
}

TEST(WatchFileTest, RefusesUnusableFilesWithTheUsageFailure) {
  TempDir tmp;
  ASSERT_EQ(::mkdir((tmp / "dir").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string name, content;
  } cases[] = {
      {"empty array", "[]"},
      {"21 strings", arrayOf(21)},
      {"one byte too many", arrayOfSize(watchFileLimit + 1)},
      {"object", R"({"a":"b"})"},
      {"null", "null"},
      {"number in the list", R"(["a",1])"},
      {"broken", R"(["a")"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    writeText(tmp / "w.json", c.content);
    // The entry stands for a caller's earlier list, which a refused read must leave alone.
    std::vector<std::string> targets{"kept"};
    auto failure = readWatchFile(tmp / "w.json", targets);
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(failure->exit, 2);
    EXPECT_EQ(failure->code, "usage");
    EXPECT_EQ(failure->message,
              "use repeated --watch targets or --watch-file with a readable JSON array of 1 to 20 targets");
    EXPECT_EQ(targets, std::vector<std::string>{"kept"}) << c.name;
  }
  std::vector<std::string> targets;
  EXPECT_TRUE(readWatchFile(tmp / "dir", targets));
  EXPECT_TRUE(readWatchFile(tmp / "fifo", targets)) << "a pipe without a writer must not block";
  EXPECT_TRUE(readWatchFile(tmp / "missing", targets));
  // A device opens and reads as empty, yet it is not a regular file.
  EXPECT_TRUE(readWatchFile("/dev/null", targets));
}

}  // namespace
}  // namespace velkin::cli
