/*
 * Runs the file helpers against real files in a temporary folder made for each test, and checks
 * results, errnos, modes and what is left in the folder. Failures come from three sources: hooks
 * that fail a named step, file system states that make a call fail, and a child process killed in
 * the middle of writing. Listing the folder after a write is how the tests show that no temporary
 * file remains. The failure type converts to true when there is a failure, so EXPECT_FALSE on a
 * call means that it succeeded.
 */
#include "base/files/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/files/temp_dir_testing.h"

namespace velkin::base {
namespace {

using namespace std::chrono_literals;
using testing::entriesOf;
using testing::modeOf;
using testing::readText;
using testing::TempDir;
using testing::writeText;

const TempName tmpName{".t-", ".tmp"};

TEST(FilesTest, JoinAndDirName) {
  // The cases cover a slash on either side of the seam, the root, and an empty first part.
  struct Case {
    std::string a, b, joined;
  } joins[] = {{"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"/", "b", "/b"}, {"", "b", "b"}};
  for (const auto& c : joins) EXPECT_EQ(joinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
  // Covers a trailing slash, a file in the root, a bare name, a doubled slash and the root itself.
  struct DirCase {
    std::string path, dir;
  } dirs[] = {{"a/b", "a"}, {"/a/b/", "/a"}, {"/a", "/"}, {"b", "."}, {"a//b", "a"}, {"/", "/"}};
  for (const auto& c : dirs) EXPECT_EQ(dirName(c.path), c.dir) << c.path;
}

TEST(FilesTest, PrivateDirCreatesEveryMissingLevelPrivate) {
  TempDir tmp;
  // With a umask of 0 nothing is masked, so the 0700 found below comes from makePrivateDir alone.
  // The umask belongs to the whole process and is put back before the first assertion can leave
  // the test.
  mode_t old = ::umask(0);
  auto failure = makePrivateDir(tmp / "a/b/c");
  ::umask(old);
  ASSERT_FALSE(failure) << failure->message;
  for (const char* level : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(tmp / level), 0700u) << level;
  EXPECT_FALSE(makePrivateDir(tmp / "a/b/c")) << "an existing folder is fine";
}

TEST(FilesTest, PrivateDirLeavesAnExistingFolderAndRefusesAFile) {
  TempDir tmp;
  ASSERT_EQ(::mkdir((tmp / "open").c_str(), 0755), 0);
  ::chmod((tmp / "open").c_str(), 0755);
  EXPECT_FALSE(makePrivateDir(tmp / "open"));
  // An existing folder keeps its wider mode; only folders that the call creates are private.
  EXPECT_EQ(modeOf(tmp / "open"), 0755u);

  writeText(tmp / "file", "x");
  auto failure = makePrivateDir(tmp / "file");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->errnum, ENOTDIR);
  // Here the file is a parent. The status of "file/sub" fails, the recursion reaches "file", finds
  // that it is no folder, and its ENOTDIR is passed up.
  failure = makePrivateDir(tmp / "file/sub");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->errnum, ENOTDIR);
}

TEST(FilesTest, TempFilesAreNewPrivateAndNamedByThePattern) {
  TempDir tmp;
  auto a = createTempFile(tmp.path(), tmpName, 0600);
  auto b = createTempFile(tmp.path(), tmpName, 0600);
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_NE(a->path, b->path);
  // Cuts off the folder and the slash after it, leaving the bare name.
  std::string name = a->path.substr(tmp.path().size() + 1);
  EXPECT_TRUE(name.starts_with(".t-") && name.ends_with(".tmp")) << name;
  // Longer than prefix and suffix together, so there is a random part between them.
  EXPECT_GT(name.size(), std::string(".t-.tmp").size());
  EXPECT_EQ(modeOf(a->path), 0600u);

  // A missing folder is no name collision, so the first ENOENT ends the attempts and reaches the
  // caller.
  auto missing = createTempFile(tmp / "nowhere", tmpName, 0600);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().notFound());
}

TEST(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  TempDir tmp;
  std::string target = tmp / "f.json";
  // The old file is given 0644 so that the 0600 expected below can only come from the new file: a
  // rename brings its own mode along and does not keep the target's.
  writeText(target, "old");
  ::chmod(target.c_str(), 0644);
  auto failure = writeFileAtomically(target, "new content", tmpName, 0600);
  ASSERT_FALSE(failure) << failure->message;
  EXPECT_EQ(readText(target), "new content");
  EXPECT_EQ(modeOf(target), 0600u);
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"f.json"});
}

TEST(FilesTest, LinkIntoPlaceNeverReplacesAFile) {
  TempDir tmp;
  std::string target = tmp / "once";
  ASSERT_FALSE(writeFileAtomically(target, "first", tmpName, 0600, Placement::NeverReplace));
  EXPECT_EQ(readText(target), "first");
  // The second write gets as far as placing its file, where link reports EEXIST; the listing below
  // shows that its temporary file was removed all the same.
  auto failure = writeFileAtomically(target, "second", tmpName, 0600, Placement::NeverReplace);
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->alreadyExists()) << failure->message;
  EXPECT_EQ(readText(target), "first");
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"once"});
}

TEST(FilesTest, AFailedStepDeletesTheTemporaryFileAndKeepsTheOldOne) {
  // Each name is one that writeFileAtomically passes to its hook. A misspelled one would match no
  // step, and the write would succeed and fail the assertion below.
  for (const char* failing : {"write", "sync", "close", "place"}) {
    TempDir tmp;
    std::string target = tmp / "f";
    writeText(target, "old");
    auto hook = [failing](std::string_view step) -> FileFailure {
      if (step == failing) return FileError{EIO, std::string(step) + ": injected"};
      return std::nullopt;
    };
    auto failure = writeFileAtomically(target, "new", tmpName, 0600, Placement::Replace, hook);
    ASSERT_TRUE(failure) << failing;
    // The injected errno has to come back unchanged, not be hidden by a failure during the
    // cleanup.
    EXPECT_EQ(failure->errnum, EIO);
    EXPECT_EQ(readText(target), "old") << failing;
    EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"f"}) << failing;
  }
}

TEST(FilesTest, ARenameThatFailsKeepsTheTargetAndDeletesTheTemporaryFile) {
  TempDir tmp;
  std::string target = tmp / "d";
  ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
  writeText(target + "/inside", "x");  // a non-empty folder cannot be renamed over
  // Unlike the injected failures, this one comes from rename itself, after the temporary file was
  // written and closed.
  auto failure = writeFileAtomically(target, "new", tmpName);
  ASSERT_TRUE(failure);
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"d"});
}

TEST(FilesTest, StatWithAndWithoutFollowingALink) {
  TempDir tmp;
  writeText(tmp / "real", "12345");
  // The link's target is relative and resolves from the folder that holds the link, not from the
  // working directory.
  ASSERT_EQ(::symlink("real", (tmp / "link").c_str()), 0);
  auto followed = statPath(tmp / "link", true);
  auto own = statPath(tmp / "link", false);
  ASSERT_TRUE(followed);
  ASSERT_TRUE(own);
  EXPECT_EQ(followed->type, FileType::Regular);
  EXPECT_EQ(followed->size, 5);
  EXPECT_EQ(own->type, FileType::Symlink);
  auto missing = statPath(tmp / "none", true);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().notFound());
  // The text must name the path, since a caller may show nothing else.
  EXPECT_NE(missing.error().message.find("none"), std::string::npos);
}

TEST(FilesTest, OpenForReadingTakesOnlyRegularFiles) {
  TempDir tmp;
  writeText(tmp / "real", "abc");
  ASSERT_EQ(::symlink("real", (tmp / "link").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((tmp / "dir").c_str(), 0700), 0);

  EXPECT_TRUE(openForReading(tmp / "real", false));
  EXPECT_TRUE(openForReading(tmp / "link", true));
  auto link = openForReading(tmp / "link", false);
  ASSERT_FALSE(link);
  // ELOOP is what open gives for a final symbolic link under O_NOFOLLOW, so the refusal comes from
  // open and not from the type check.
  EXPECT_EQ(link.error().errnum, ELOOP);
  // A FIFO without a writer would block a plain open.
  for (const char* other : {"fifo", "dir"}) {
    // Both open without an error when read-only and non-blocking; the EINVAL comes from the type
    // check that follows.
    auto opened = openForReading(tmp / other, true);
    ASSERT_FALSE(opened) << other;
    EXPECT_EQ(opened.error().errnum, EINVAL) << other;
  }
  EXPECT_TRUE(openForReading(tmp / "none", true).error().notFound());
}

TEST(FilesTest, ReadAtMostStopsAtTheLimit) {
  TempDir tmp;
  std::string big(100000, 'x');
  // Marks the last byte inside the 65536 limit, so an offset error of one there shows up in the
  // content as well as in the size.
  big[65535] = 'y';
  writeText(tmp / "big", big);
  struct Case {
    size_t limit;
    size_t want;
  } cases[] = {{0, 0}, {10, 10}, {65536, 65536}, {200000, 100000}};
  for (const auto& c : cases) {
    auto file = openForReading(tmp / "big", false);
    ASSERT_TRUE(file);
    auto got = readAtMost(file->get(), c.limit);
    ASSERT_TRUE(got);
    EXPECT_EQ(got.value().size(), c.want) << c.limit;
    EXPECT_EQ(got.value(), big.substr(0, c.want));
  }
}

TEST(FilesTest, PrivacyOfAStatus) {
  FileStatus s;
  s.owner = ::geteuid();
  // Private is about writing and readable about reading, so the two vary independently: 0644 is
  // private yet readable, 0620 is neither, and 0601 shows that an execute bit affects neither.
  struct Case {
    mode_t mode;
    bool isPrivate;
    bool readable;  // by group or others
  } cases[] = {{0600, true, false}, {0700, true, false}, {0400, true, false}, {0644, true, true},
               {0604, true, true},  {0640, true, true},  {0755, true, true},  {0601, true, false},
               {0620, false, false}, {0602, false, false}, {0666, false, true}, {0770, false, true}};
  for (const auto& c : cases) {
    s.permissions = c.mode;
    EXPECT_EQ(ownedAndPrivate(s), c.isPrivate) << std::oct << c.mode;
    EXPECT_EQ(readableByOthers(s), c.readable) << std::oct << c.mode;
  }
  s.permissions = 0600;
  // The mode is still 0600, so only the foreign owner can make the answer false.
  s.owner = ::geteuid() + 1;
  EXPECT_FALSE(ownedAndPrivate(s));
}

TEST(FilesTest, ListRemoveAndTouch) {
  TempDir tmp;
  writeText(tmp / "b", "");
  writeText(tmp / "a", "");
  auto names = listDir(tmp.path());
  ASSERT_TRUE(names);
  // readdir gives entries in no promised order, hence the sort before comparing.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(names.value(), (std::vector<std::string>{"a", "b"}));

  auto old = std::chrono::system_clock::now() - std::chrono::hours(1);
  testing::setModified(tmp / "a", old);
  ASSERT_FALSE(touchFile(tmp / "a"));
  // The half hour of margin tells a touched file from one still an hour old, without depending on
  // the exact clock reading.
  EXPECT_GT(statPath(tmp / "a", true)->modified, old + std::chrono::minutes(30));

  EXPECT_FALSE(removeFile(tmp / "a"));
  // Removing a file that is gone is reported as not found, which a caller can choose to ignore.
  auto again = removeFile(tmp / "a");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->notFound());
  EXPECT_FALSE(listDir(tmp / "none"));
}

// What a killed writer left is swept; a live writer's file, someone else's file, a link or a folder of
// the same name, and files of other names stay.
TEST(FilesTest, SweepDeletesOnlyStaleTemporaryFilesOfItsName) {
  TempDir tmp;
  // Whole seconds, so that the ages below are exact even where the file system stores coarser
  // times. The same now goes to the sweep, which keeps the 60 s case right on the edge however
  // long the test takes.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  struct Case {
    std::string name;
    std::chrono::seconds age;
    bool swept;
  } cases[] = {
      {".t-OLD.tmp", 61s, true},        {".t-.tmp", 3600s, true},      {".t-LIVE.tmp", 1s, false},
      {".t-EDGE.tmp", 60s, false},      {".t-NEW.tmp", -5s, false},    {".t-OLD.tmpx", 3600s, false},
      {"t-OLD.tmp", 3600s, false},      {".u-OLD.tmp", 3600s, false},
  };
  for (const auto& c : cases) {
    writeText(tmp / c.name, "secret");
    testing::setModified(tmp / c.name, now - c.age);
  }
  ASSERT_EQ(::mkdir((tmp / ".t-DIR.tmp").c_str(), 0700), 0);
  testing::setModified(tmp / ".t-DIR.tmp", now - 3600s);
  writeText(tmp / "target", "keep");
  ASSERT_EQ(::symlink("target", (tmp / ".t-LINK.tmp").c_str()), 0);
  // A link to nothing has to stay as well: the sweep looks at the link itself, so the missing
  // target does not matter.
  ASSERT_EQ(::symlink("gone", (tmp / ".t-DANGLING.tmp").c_str()), 0);

  sweepTempFiles(tmp.path(), tmpName, now, 60s);
  // A status that fails is read as the file being gone.
  for (const auto& c : cases) EXPECT_EQ(!statPath(tmp / c.name, false), c.swept) << c.name;
  for (const char* kept : {".t-DIR.tmp", ".t-LINK.tmp", ".t-DANGLING.tmp"})
    EXPECT_TRUE(statPath(tmp / kept, false)) << kept;
  EXPECT_EQ(readText(tmp / "target"), "keep");

  // Only root may give a file to another user, so this part is skipped for other users.
  if (::geteuid() == 0) {
    writeText(tmp / ".t-THEIRS.tmp", "");
    testing::setModified(tmp / ".t-THEIRS.tmp", now - 3600s);
    ASSERT_EQ(::chown((tmp / ".t-THEIRS.tmp").c_str(), 12345, 12345), 0);
    sweepTempFiles(tmp.path(), tmpName, now, 60s);
    EXPECT_TRUE(statPath(tmp / ".t-THEIRS.tmp", false)) << "another user's file stays";
  }
  sweepTempFiles(tmp / "missing", tmpName, now, 60s);  // a folder that cannot be listed is no failure
}

// A writer killed at any moment leaves either the old content or the new, never a part of one.
TEST(FilesTest, AKilledWriterNeverLeavesATornFile) {
  TempDir tmp;
  std::string target = tmp / "f";
  // Each version is one repeated letter of the same length, so a mixture or a shorter part equals
  // neither.
  const std::string versions[] = {std::string(300000, 'a'), std::string(300000, 'b')};
  // The target has to exist before the first fork, so that each read finds a complete version.
  ASSERT_FALSE(writeFileAtomically(target, versions[0], tmpName));
  for (int round = 0; round < 5; round++) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child only keeps replacing the file until it is killed; the parent checks what it reads.
      for (int i = 1;; i++) (void)writeFileAtomically(target, versions[i % 2], tmpName);
    }
    // Wait until the child has replaced the file a few times; the bound only guards against a hang.
    std::string last = readText(target);
    int changes = 0, torn = 0;
    for (int spins = 0; changes < 3 && spins < 2000000; spins++) {
      std::string now = readText(target);
      // Checked while the child is still writing, so a part visible only for a moment can be
      // caught, not just one left by the kill.
      if (now != versions[0] && now != versions[1]) torn++;
      if (now != last) changes++;
      last = std::move(now);
    }
    ::kill(child, SIGKILL);
    // The child is reaped before the last read, so nothing can replace the file while it is
    // judged. The kill may have left a temporary file behind, which is why the folder's entries
    // are not compared here.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(torn, 0);
    std::string content = readText(target);
    EXPECT_TRUE(content == versions[0] || content == versions[1]) << "size " << content.size();
  }
}

}  // namespace
}  // namespace velkin::base
