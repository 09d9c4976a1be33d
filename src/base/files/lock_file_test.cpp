/*
 * Exercises lockFileExclusive and HeldLock on real files, with a temporary folder of its own for
 * each case. Tests that depend on time pass FakeClocks settings to take: setModified ages a file
 * against the frozen wall clock, and the count of wait clock readings tells how many attempts were
 * made. The touch, context and process tests run on the real clocks instead. Outcomes are checked
 * together with what is left on disk, since the file's content decides who holds the lock.
 */
#include "base/files/lock_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "base/files/files.h"
#include "base/files/temp_dir_testing.h"

namespace velkin::base {
namespace {

using namespace std::chrono_literals;
using testing::modeOf;
using testing::readText;
using testing::setModified;
using testing::TempDir;
using testing::writeText;
using Status = LockOutcome::Status;

// Settings whose wall clock stands still at a chosen time and whose wait clock moves a second at
// every reading, so waits end after a known number of attempts without real time passing.
struct FakeClocks {
  // Whole seconds, because setModified stores only microseconds. A finer time would be cut when
  // stored, and a file meant to be exactly 120 s old would come out slightly older and count as
  // stale.
  std::chrono::system_clock::time_point wall =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // Shared with the lambda made by settings(), so the test can read the count after the settings
  // have been copied or destroyed.
  std::shared_ptr<std::atomic<int>> readings = std::make_shared<std::atomic<int>>(0);

  LockSettings settings() const {
    LockSettings s;
    s.pollInterval = 1ms;
    auto w = wall;
    s.wallNow = [w] { return w; };
    auto r = readings;
    // The increment comes first, so the first reading is second 1, the next second 2, and so on.
    s.monotonicNow = [r] { return std::chrono::steady_clock::time_point(std::chrono::seconds(++*r)); };
    return s;
  }
};

LockOutcome take(const std::string& path, std::chrono::steady_clock::duration wait = 0s,
                 const LockSettings& settings = {}) {
  return lockFileExclusive(Context::background(), path, wait, settings);
}

bool isBase32(const std::string& s) {
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7'))) return false;
  return true;
}

TEST(LockFileTest, TakesAndReleasesWithARandomToken) {
  TempDir tmp;
  std::string path = tmp / "x.lock";
  auto first = take(path);
  ASSERT_EQ(first.status, Status::Taken);
  std::string token = readText(path);
  EXPECT_EQ(token, first.lock->token());
  EXPECT_EQ(token.size(), 26u);
  EXPECT_TRUE(isBase32(token)) << token;
  EXPECT_EQ(modeOf(path), 0600u);
  first.lock->release();
  EXPECT_FALSE(statPath(path, false));

  auto second = take(path);
  ASSERT_EQ(second.status, Status::Taken);
  EXPECT_NE(second.lock->token(), token);
  second.lock.reset();  // dropping releases too
  EXPECT_FALSE(statPath(path, false));
}

// A wait of zero makes one attempt and reads no clock; a longer one reads the clock once for the
// deadline and once after each failed attempt until the deadline is passed.
TEST(LockFileTest, ASecondTakerWaitsThenGivesUp) {
  TempDir tmp;
  std::string path = tmp / "x.lock";
  auto held = take(path);
  ASSERT_EQ(held.status, Status::Taken);
  struct Case {
    std::chrono::seconds wait;
    // With a wait of 5 s the first reading is 1 and the deadline 6. Failed attempts then read 2 to
    // 7, and only 7 is past the deadline: 1 + 6 = 7 readings.
    int readings;
  } cases[] = {{0s, 0}, {5s, 7}};
  for (const auto& c : cases) {
    FakeClocks clocks;
    auto second = take(path, c.wait, clocks.settings());
    EXPECT_EQ(second.status, Status::Busy);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(*clocks.readings, c.readings) << c.wait.count();
    EXPECT_EQ(readText(path), held.lock->token());
  }
}

TEST(LockFileTest, AStaleLockIsBrokenAndAFreshOneWaitedFor) {
  struct Case {
    std::chrono::seconds age;
    // Staleness needs an age strictly greater than staleAge, so at the default of 120 s a file
    // aged exactly 120 s is still respected.
    bool broken;
  } cases[] = {{121s, true}, {119s, false}, {120s, false}};
  for (const auto& c : cases) {
    TempDir tmp;
    std::string path = tmp / "x.lock";
    writeText(path, "SOMEONEELSE");
    FakeClocks clocks;
    setModified(path, clocks.wall - c.age);
    EXPECT_EQ(staleLockFile(path, clocks.settings()), c.broken) << c.age.count();
    // Even with a wait of zero the stale lock is taken in this one call, because a successful
    // break goes straight back to creating the file without looking at the wait.
    auto got = take(path, 0s, clocks.settings());
    EXPECT_EQ(got.status, c.broken ? Status::Taken : Status::Busy) << c.age.count();
    EXPECT_EQ(readText(path) != "SOMEONEELSE", c.broken) << c.age.count();
    EXPECT_FALSE(statPath(path + ".break", false)) << "the break file is gone";
  }
}

// A live break file means another process is breaking the lock: wait for it. One older than the
// stale age was left by a breaker that died and is cleared.
TEST(LockFileTest, ABreakFileBlocksBreakingUntilItIsStale) {
  struct Case {
    std::chrono::seconds breakAge;
    // In the 121 s case the loop runs three times: the first pass clears the dead break file, the
    // second breaks the lock itself, and the third creates the new one.
    bool taken;
  } cases[] = {{1s, false}, {119s, false}, {121s, true}};
  for (const auto& c : cases) {
    TempDir tmp;
    std::string path = tmp / "x.lock";
    FakeClocks clocks;
    writeText(path, "DEAD");
    setModified(path, clocks.wall - 300s);
    writeText(path + ".break", "");
    setModified(path + ".break", clocks.wall - c.breakAge);
    // The blocked cases end by the fake clock: the deadline is 1 + 3 = 4, and the readings 2, 3, 4
    // and 5 follow failed attempts, the last one giving Busy.
    auto got = take(path, 3s, clocks.settings());
    if (!c.taken) {
      EXPECT_EQ(got.status, Status::Busy) << c.breakAge.count();
      EXPECT_EQ(readText(path), "DEAD");
      EXPECT_TRUE(statPath(path + ".break", false));
      continue;
    }
    ASSERT_EQ(got.status, Status::Taken) << c.breakAge.count();
    EXPECT_EQ(readText(path), got.lock->token());
    got.lock->release();
    // An empty folder also proves that the randomly named file to which the stale break file was
    // moved has been deleted.
    EXPECT_EQ(testing::entriesOf(tmp.path()), std::vector<std::string>{}) << "nothing left behind";
  }
}

TEST(LockFileTest, ReleaseLeavesALockThatHoldsAnotherToken) {
  TempDir tmp;
  std::string path = tmp / "x.lock";
  auto got = take(path);
  ASSERT_EQ(got.status, Status::Taken);
  // Broken as stale and taken by another process meanwhile.
  writeText(path, "ANOTHERHOLDERSTOKEN0000000");
  // The foreign token is as long as ours, 26 characters, so only a comparison of the content can
  // tell them apart.
  EXPECT_FALSE(got.lock->stillHeld());
  EXPECT_FALSE(got.lock->touch());
  got.lock->release();
  EXPECT_EQ(readText(path), "ANOTHERHOLDERSTOKEN0000000");

  // A token that ours is a prefix of is another token too.
  std::string path2 = tmp / "y.lock";
  auto other = take(path2);
  ASSERT_EQ(other.status, Status::Taken);
  // stillHeld reads up to one byte more than the token's length. That extra byte exposes the "X";
  // reading just 26 bytes would see our own token and delete the file.
  writeText(path2, other.lock->token() + "X");
  other.lock.reset();
  EXPECT_TRUE(statPath(path2, false));
}

TEST(LockFileTest, TouchRenewsTheHolderLock) {
  TempDir tmp;
  std::string path = tmp / "x.lock";
  auto got = take(path);
  ASSERT_EQ(got.status, Status::Taken);
  auto old = std::chrono::system_clock::now() - 200s;
  setModified(path, old);
  // Being stale does not end the hold by itself: until someone breaks the lock the token is still
  // in the file, so touch succeeds and makes it fresh again.
  EXPECT_TRUE(staleLockFile(path));
  EXPECT_TRUE(got.lock->touch());
  EXPECT_FALSE(staleLockFile(path));
  EXPECT_EQ(readText(path), got.lock->token());
}

TEST(LockFileTest, AnEndedContextStopsTheWait) {
  TempDir tmp;
  std::string path = tmp / "x.lock";
  auto held = take(path);
  ASSERT_EQ(held.status, Status::Taken);
  Context ctx = Context::background().withCancel();
  // The context has ended before the call, yet the lock is tried first; the fault appears only
  // when the loop goes to sleep. The lock must therefore be held here, or the call would simply
  // take it.
  ctx.cancel();
  auto got = lockFileExclusive(ctx, path, 3600s);
  EXPECT_EQ(got.status, Status::Failed);
  EXPECT_TRUE(hasFault(got.fault, FaultKind::Canceled));

  auto late = lockFileExclusive(Context::background().withTimeout(-1s), path, 3600s);
  EXPECT_EQ(late.status, Status::Failed);
  EXPECT_TRUE(hasFault(late.fault, FaultKind::DeadlineExceeded));
}

TEST(LockFileTest, OtherCreateFailuresComeAtOnce) {
  TempDir tmp;
  FakeClocks clocks;
  // The parent folder does not exist, so the open fails with something other than "it exists". The
  // single clock reading is the one for the deadline, which shows that no wait followed.
  auto got = take(tmp / "missing/x.lock", 3600s, clocks.settings());
  EXPECT_EQ(got.status, Status::Failed);
  ASSERT_TRUE(got.fault);
  EXPECT_NE(got.fault->text().find("No such file"), std::string::npos) << got.fault->text();
  EXPECT_EQ(*clocks.readings, 1);
}

// Two processes each add one to a counter a hundred times under the lock: no increment is lost.
TEST(LockFileTest, ExcludesOtherProcesses) {
  TempDir tmp;
  std::string lock = tmp / "counter.lock";
  std::string counter = tmp / "counter";
  writeText(counter, "0");
  constexpr int perProcess = 100;
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code and leaves by _exit, which skips destructors;
    // otherwise its copy of tmp would delete the folder while the other process still uses it.
    if (child == 0) {
      int code = 0;
      for (int i = 0; i < perProcess && code == 0; i++) {
        LockSettings s;
        s.pollInterval = 1ms;
        auto got = take(lock, 120s, s);
        if (got.status != Status::Taken) {
          code = 2;
          break;
        }
        int n = std::stoi(readText(counter));
        // Yielding between the read and the write invites the other process to run at the point
        // where a missing exclusion would lose an increment.
        std::this_thread::yield();
        writeText(counter, std::to_string(n + 1));
        got.lock->release();
      }
      ::_exit(code);
    }
  }
  // Both children must have ended before the counter is read. Code 2 means that a child failed to
  // get the lock.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(readText(counter), std::to_string(2 * perProcess));
  EXPECT_FALSE(statPath(lock, false));
}

}  // namespace
}  // namespace velkin::base
