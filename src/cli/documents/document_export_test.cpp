/*
 * Runs the export command against a test document store and checks the returned error, the printed
 * receipt, the calls the store recorded and what is left in a temporary folder. The store's after
 * hook is how a test steps into a running export: it sees a call with its answer and can edit the
 * document, alter the answer or put something at the output path between two pages. The connection
 * count separates refusals made from the command line alone, where it stays 0, from failures met
 * later. Many tests also list the folder, so a leftover temporary file fails them.
 */
#include "cli/documents/document_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "base/files/temp_dir_testing.h"
#include "cli/testing/document_store_testing.h"
#include "cli/help/help.h"

namespace velkin::cli {
namespace {

using base::testing::readText;
using base::testing::TempDir;
using base::testing::writeText;
using testing::commandHarness;
using testing::documentStore;
using testing::storeConnector;

// Sorted because directory iteration has no fixed order and the result is compared with a literal
// list. Hidden names are listed too, so a leftover temporary file shows up whatever it is called.
std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file type bits (S_IFMT) of what is at the path, not following a link; 0 when nothing is.
mode_t typeAt(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link gives S_IFLNK even when its target is gone. A
  // failure of any kind, not just an absent entry, gives 0, which equals none of the types the
  // tests expect.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}

// Closing the descriptor does not remove the name that bind created, so the socket node stays at
// the path for the test to find.
bool bindSocket(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path and its terminating NUL must both fit sun_path: a path as long as the array is
  // already refused, which keeps the size() + 1 bytes of the copy below within it.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return bound;
}

// What --force must not replace, and how a test makes one.
struct specialNode {
  const char* name;
  std::function<bool(const std::string&)> make;
  mode_t type;
};

std::vector<specialNode> specialNodes() {
  return {
      {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO},
      {"socket", bindSocket, S_IFSOCK},
      {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, S_IFDIR},
  };
}

// Expected when the obstacle is met at the write, after the pages were read; the text after it is
// for one found before connecting.
constexpr std::string_view notReplaceable =
    "cannot write the file at --path: --force replaces only a regular file or a link; choose another --path";
constexpr std::string_view notReplaceableGiven =
    "a folder or special file is at --path: --force replaces only a regular file or a link; choose another --path";

// 16,000 characters a page: two full pages of mixed-width text and a short third one.
std::string threePages() {
  // The two full pages are equal in characters and not in bytes: 16,000 one-byte characters, then
  // 16,000 two-byte ones, then 9 characters in 12 bytes. That is 32,009 characters in 48,012
  // bytes, so an offset or a count taken in bytes would not meet the expectations.
  std::string text;
  for (int i = 0; i < 16000; ++i) text += i % 100 == 99 ? "\n" : "a";
  for (int i = 0; i < 16000; ++i) text += "\xc3\xa9";  // é
  text += "the end \xf0\x9f\x98\x80";
  return text;
}

// gtest builds a new fixture object for each test, so the store, the folder and the count start
// fresh. run hands the address of opened to the connector, which is how a test sees that a command
// was refused before it connected.
class ExportTest : public ::testing::Test {
 protected:
  Result run(std::vector<std::string> words) {
    return exportDocument(h.app, base::Context::background(), words, storeConnector(store, &opened));
  }
  int pagesAsked(int64_t offset) const {
    int n = 0;
    for (const auto& c : store.callsOf("get_document")) n += testing::intOf(c.input, "offset") == offset;
    return n;
  }

  commandHarness h;
  documentStore store;
  TempDir dir;
  int opened = 0;
};

TEST_F(ExportTest, WritesTheWholeDocumentPrivatelyAndPrintsTheReceipt) {
  const std::string text = threePages();
  std::string id = store.add(text);
  std::string path = dir / "out.md";
  ASSERT_FALSE(run({"--document-id", id, "--path", path}));

  EXPECT_EQ(readText(path), text);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"out.md"});
  EXPECT_EQ(h.out(), "{\"document_id\":\"" + id + "\",\"revision\":1,\"characters\":" +
                         std::to_string(testing::charactersOf(text)) + ",\"parts\":3}\n");
  auto pages = store.callsOf("get_document");
  ASSERT_EQ(pages.size(), 3u);
  // Offsets count characters: the third page starts at 32,000 although its text begins at byte
  // 48,000.
  EXPECT_EQ(json::write(json::Value(pages[1].input)),
            "{\"document_id\":\"" + id + "\",\"max_characters\":16000,\"offset\":16000}");
  EXPECT_EQ(testing::intOf(pages[2].input, "offset"), 32000);
}

TEST_F(ExportTest, AnEmptyDocumentIsAnEmptyFileOfOnePart) {
  std::string id = store.add("");
  std::string path = dir / "empty.md";
  ASSERT_FALSE(run({"--document-id", id, "--path", path}));
  EXPECT_EQ(readText(path), "");
  EXPECT_THAT(h.out(), ::testing::HasSubstr("\"characters\":0,\"parts\":1}"));
}

TEST_F(ExportTest, AChangeBetweenPagesRestartsTheRead) {
  std::string id = store.add(threePages());
  int changes = 1;
  store.after = [&](const testing::recordedCall& c, json::Value&) {
    // The offset is tested before the counter, so only first pages use the counter up. The edit
    // follows page one of the first read, page two then carries revision 2 and the read starts
    // again; at the next first page the counter is 0 and nothing changes.
    if (c.tool == "get_document" && testing::intOf(c.input, "offset") == 0 && changes-- > 0) store.edit(id, "!");
  };
  std::string path = dir / "out.md";
  ASSERT_FALSE(run({"--document-id", id, "--path", path}));
  EXPECT_EQ(pagesAsked(0), 2);
  EXPECT_EQ(readText(path), store.documents[id].text);
  EXPECT_THAT(h.out(), ::testing::HasSubstr("\"revision\":2,"));
}

TEST_F(ExportTest, ADocumentThatKeepsChangingEndsInConflictAndLeavesNoFile) {
  std::string id = store.add(threePages());
  store.after = [&](const testing::recordedCall& c, json::Value&) {
    // Every read is hit: the edit comes after its second page, so the third has a newer revision.
    // With mostReads at 3, the first page is asked for three times before the command gives up.
    if (c.tool == "get_document" && testing::intOf(c.input, "offset") == 16000) store.edit(id, "!");
  };
  Result e = run({"--document-id", id, "--path", dir / "out.md"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 4);
  EXPECT_EQ(e->code, "conflict");
  EXPECT_EQ(e->message, "the document changed while it was read; run the command again");
  EXPECT_EQ(pagesAsked(0), 3);
  EXPECT_TRUE(entriesOf(dir.path()).empty());
  EXPECT_EQ(h.out(), "");
}

TEST_F(ExportTest, AnExistingFileIsNeverReplacedWithoutForce) {
  std::string id = store.add("new text");
  std::string path = dir / "kept.md";
  writeText(path, "old text");
  Result e = run({"--document-id", id, "--path", path});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 2);
  EXPECT_EQ(e->message, "a file exists at --path; pass --force to replace it");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(readText(path), "old text");

  // A dangling link counts as something at the path too.
  std::string link = dir / "link.md";
  // Following this link would report nothing there, so the check has to look at the entry itself.
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), link.c_str()), 0);
  ASSERT_TRUE(run({"--document-id", id, "--path", link}));
  EXPECT_EQ(opened, 0);

  ASSERT_FALSE(run({"--document-id", id, "--path", path, "--force"}));
  EXPECT_EQ(readText(path), "new text");
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"kept.md", "link.md"}));
}

TEST_F(ExportTest, ForceRefusesAFolderPipeOrSocketThereBeforeOrAfterTheRead) {
  std::string id = store.add(threePages());
  for (const specialNode& node : specialNodes()) {
    // Each node is tried at both moments. Put there before, it is met by the early check; put
    // there during the read, the early check has passed on a regular file and the write has to
    // find the node itself.
    for (bool duringRead : {false, true}) {
      SCOPED_TRACE(std::string(node.name) + (duringRead ? " put there during the read" : " there before"));
      TempDir d;
      const std::string path = d / "out.md";
      if (duringRead) {
        writeText(path, "old text");
      } else {
        ASSERT_TRUE(node.make(path));
      }
      store.after = [&](const testing::recordedCall& c, json::Value&) {
        // Offset 16,000 is the second of three pages, so the swap falls between the early check
        // and the write. ASSERT_TRUE returns from this lambda alone; the export goes on.
        if (duringRead && testing::intOf(c.input, "offset") == 16000) {
          ::unlink(path.c_str());
          ASSERT_TRUE(node.make(path));
        }
      };
      int connected = 0;
      Result e = exportDocument(h.app, base::Context::background(),
                                {"--document-id", id, "--path", path, "--force"}, storeConnector(store, &connected));
      ASSERT_TRUE(e);
      // Before the read it is the command line to fix; found at the rename, the write failed.
      EXPECT_EQ(e->exit, duringRead ? 9 : 2);
      EXPECT_EQ(e->code, duringRead ? "file_write_failed" : "usage");
      EXPECT_EQ(e->message, duringRead ? notReplaceable : notReplaceableGiven);
      EXPECT_EQ(connected, duringRead ? 1 : 0);
      EXPECT_EQ(typeAt(path), node.type);
      EXPECT_EQ(entriesOf(d.path()), std::vector<std::string>{"out.md"});
    }
  }
  EXPECT_EQ(h.out(), "");
}

TEST_F(ExportTest, ForceRefusesADeviceWithoutConnecting) {
  // /dev/null is only ever examined here: the connector never reaches the write.
  struct stat before {};
  ASSERT_EQ(::lstat("/dev/null", &before), 0);
  ASSERT_TRUE(S_ISCHR(before.st_mode));
  int connected = 0;
  documentConnector neverWrites = [&](App&, const base::Context&, const documentWork&) -> Result {
    ++connected;
    return newError(1, "unexpected", "connected although the path was refused");
  };
  Result e = exportDocument(h.app, base::Context::background(),
                            {"--document-id", "d", "--path", "/dev/null", "--force"}, neverWrites);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 2);
  EXPECT_EQ(e->code, "usage");
  EXPECT_EQ(e->message, notReplaceableGiven);
  EXPECT_EQ(connected, 0);
  struct stat after {};
  ASSERT_EQ(::lstat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // Another character device could have taken the name, so the device and inode numbers are
  // compared to show that the node is the same one.
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(ExportTest, ForceReplacesARegularFileOrALinkItselfAndNeverWhatTheLinkNames) {
  TempDir other;
  const std::string theirs = other / "theirs.md";
  writeText(theirs, "their text");
  struct Case {
    const char* name;
    std::string linkTo;  // empty: a regular file at the path
  };
  // The links point at a file, at nothing and at a device. In all four cases the rename replaces
  // the entry at the path, so the result is a regular file and a link's target is left alone.
  const std::vector<Case> cases = {
      {"regular file", ""},
      {"link to a file", theirs},
      {"dangling link", other / "nowhere"},
      {"link to a device", "/dev/null"},
  };
  std::string id = store.add("new text");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const std::string path = d / "out.md";
    if (c.linkTo.empty()) {
      writeText(path, "old text");
    } else {
      ASSERT_EQ(::symlink(c.linkTo.c_str(), path.c_str()), 0);
    }
    ASSERT_FALSE(run({"--document-id", id, "--path", path, "--force"}));
    EXPECT_EQ(typeAt(path), S_IFREG);
    EXPECT_EQ(readText(path), "new text");
    EXPECT_EQ(entriesOf(d.path()), std::vector<std::string>{"out.md"});
  }
  EXPECT_EQ(readText(theirs), "their text");
  // A single entry also shows that the dangling link's target was not created.
  EXPECT_EQ(entriesOf(other.path()), std::vector<std::string>{"theirs.md"});
  EXPECT_EQ(typeAt("/dev/null"), static_cast<mode_t>(S_IFCHR));
}

TEST_F(ExportTest, AFileThatAppearsDuringTheReadIsKeptAndTheTemporaryFileRemoved) {
  std::string id = store.add(threePages());
  std::string path = dir / "late.md";
  store.after = [&](const testing::recordedCall& c, json::Value&) {
    // The path was free at the early check and is taken by the time of the write, so this refusal
    // comes from the link step, which fails on an existing name.
    if (c.tool == "get_document" && testing::intOf(c.input, "offset") == 16000) writeText(path, "someone else's");
  };
  Result e = run({"--document-id", id, "--path", path});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 2);
  EXPECT_EQ(e->message, "a file exists at --path; pass --force to replace it");
  EXPECT_EQ(readText(path), "someone else's");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"late.md"});
}

TEST_F(ExportTest, AnswersThatDoNotAddUpAreUnknown) {
  struct Case {
    const char* name;
    std::function<void(json::Object&, json::Object&)> change;  // the answer, its "part"
  };
  // Each change spoils one thing in an otherwise good answer. The text "short text" has 10
  // characters, so a stated 5 cannot add up, and a next_offset of 0 after offset 0 would ask for
  // the same page again.
  const std::vector<Case> cases = {
      {"characters stated differ",
       [](json::Object& a, json::Object&) { a.find("document")->asObject().set("characters", 5); }},
      {"offset does not grow",
       [](json::Object&, json::Object& part) {
         part.set("more", true);
         part.set("next_offset", 0);
       }},
      {"no document", [](json::Object& a, json::Object&) { a.erase("document"); }},
      {"document without id", [](json::Object& a, json::Object&) { a.find("document")->asObject().set("id", ""); }},
      {"text of another type", [](json::Object& a, json::Object&) { a.set("text", 7); }},
  };
  for (const Case& c : cases) {
    documentStore local;
    std::string id = local.add("short text");
    local.after = [&](const testing::recordedCall&, json::Value& answer) {
      c.change(answer.asObject(), answer.asObject().find("part")->asObject());
    };
    TempDir d;
    Result e = exportDocument(h.app, base::Context::background(), {"--document-id", id, "--path", d / "f"},
                              storeConnector(local));
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->exit, 9) << c.name;
    EXPECT_EQ(e->code, "unknown") << c.name;
    EXPECT_TRUE(entriesOf(d.path()).empty()) << c.name;
  }
}

TEST_F(ExportTest, AtMost4096PagesAreRead) {
  std::string id = store.add("x");
  int64_t asked = 0;
  store.after = [&](const testing::recordedCall&, json::Value& answer) {
    ++asked;
    json::Object& part = answer.asObject().find("part")->asObject();
    // Each answer claims more text and moves the offset on by one, so the page limit is what ends
    // the read. The exact count also shows that this failure does not start a new read, which
    // would ask for more than 4096 pages.
    part.set("more", true);
    part.set("next_offset", asked);
    answer.asObject().set("text", "");
  };
  Result e = run({"--document-id", id, "--path", dir / "f"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, "unknown");
  EXPECT_EQ(asked, 4096);
}

TEST_F(ExportTest, FlagsAndPathsAreCheckedBeforeConnecting) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  TempDir d;
  writeText(d / "file", "x");
  // The id "d" names nothing in the store, which does not matter as each row is refused before a
  // call. The two directory rows cover a parent that is absent and one that is a regular file. An
  // empty message means that only the exit code is compared.
  const std::vector<Case> cases = {
      {{"--document-id", "d", "--path", d / "f", "extra"}, "unexpected argument; run velkin document export --help"},
      {{"--path", d / "f"}, "missing --document-id; run velkin document export --help"},
      {{"--document-id", "d"}, "missing --path; run velkin document export --help"},
      {{"--document-id", "d", "--path", d / "none/f"}, "the directory of --path does not exist"},
      {{"--document-id", "d", "--path", d / "file/f"}, "the directory of --path does not exist"},
      {{"--document-id", "d", "--path", d / "file"}, "a file exists at --path; pass --force to replace it"},
      {{"--document-id", "d", "--verbose"}, ""},
  };
  for (const Case& c : cases) {
    Result e = run(c.words);
    ASSERT_TRUE(e) << c.words.back();
    EXPECT_EQ(e->exit, 2) << c.words.back();
    if (!c.message.empty()) {
      EXPECT_EQ(e->message, c.message);
    }
  }
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(store.calls.empty());
}

TEST_F(ExportTest, HelpIsWrittenAndNothingElseHappens) {
  // The missing --document-id is not reported: help is answered before the required flags are
  // checked.
  ASSERT_FALSE(run({"--path", "x", "--help"}));
  EXPECT_EQ(h.out(), ownCommandHelp("document export"));
  EXPECT_EQ(opened, 0);
}

TEST_F(ExportTest, AReceiptThatCannotBePrintedSaysTheFileWasWritten) {
  std::string id = store.add("text");
  // The receipt is printed after the file is in place, so a failing stdout leaves a finished file.
  // The message has to say so, or a caller would take exit 9 to mean that nothing was written.
  h.app.stdOut = std::make_shared<testing::failingWriter>();
  std::string path = dir / "f.md";
  Result e = run({"--document-id", id, "--path", path});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 9);
  EXPECT_EQ(e->code, "output_failed");
  EXPECT_EQ(e->message, "the file was written but the result could not be written to stdout");
  EXPECT_EQ(readText(path), "text");
}

TEST_F(ExportTest, AFailedCallIsGivenAsItIs) {
  store.before = [](const testing::recordedCall&) -> std::optional<Error> {
    return newError(3, "not_found", "no such document");
  };
  Result e = run({"--document-id", "missing", "--path", dir / "f"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, "not_found");
  // An export sends no request key to retry under, so its error carries none.
  EXPECT_TRUE(e->requestKey.empty());
  EXPECT_TRUE(entriesOf(dir.path()).empty());
}

}  // namespace
}  // namespace velkin::cli
