/*
 * Drives importDocument against an in-memory store that records each call, so a test can compare
 * the saved text with the calls that produced it. The fixture builds a new harness for each run
 * while the store lives on, which is how a rerun meets the document left by the run before. Hooks
 * on the store refuse a call before it is applied, or change or lose its answer afterwards. They
 * stay in place until a test clears them or replaces the store. The stop note is also tested alone
 * at the end.
 */
#include "cli/documents/document_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/files/temp_dir_testing.h"
#include "cli/testing/document_store_testing.h"
#include "cli/help/help.h"
#include "cli/documents/import_plan.h"

namespace velkin::cli {
namespace {

using base::testing::TempDir;
using base::testing::writeText;
using testing::commandHarness;
using testing::documentStore;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::intOf;
using ::testing::Not;
using testing::recordedCall;
using testing::storeConnector;
using testing::textOf;

// Five lines of nine characters and a line feed: with 10 characters a call, five parts.
const std::string fiveParts = "line 1 ab\nline 2 cd\nline 3 ef\nline 4 gh\nline 5 ij\n";

class ImportTest : public ::testing::Test {
 protected:
  // Ten characters a call makes each line of fiveParts a part of its own, 50 characters in five
  // parts. A test that replaces the store loses this limit and has to set it again if it relies on
  // it.
  ImportTest() { store.callLimit = 10; }

  Result run(std::vector<std::string> words) {
    // The new harness drops the output of the run before, so a test that compares two receipts
    // must copy the first one before it runs again. The store and the opened count are not reset
    // here.
    h = std::make_unique<commandHarness>();
    return importDocument(h->app, base::Context::background(), words, storeConnector(store, &opened));
  }
  std::string file(const std::string& name, const std::string& content) {
    writeText(dir / name, content);
    return dir / name;
  }
  std::vector<std::string> appendKeys() const {
    std::vector<std::string> keys;
    // Keys come out in the order the calls were recorded, because the tests compare them with a
    // list ordered by part number.
    for (const auto& c : store.callsOf("append_to_document")) keys.push_back(textOf(c.input, "request_key"));
    return keys;
  }
  // The store's one document.
  const testing::storedDocument& saved() const { return store.documents.begin()->second; }

  std::unique_ptr<commandHarness> h;
  documentStore store;
  TempDir dir;
  // Handed to storeConnector by address. A value of 0 after a refusal shows that the import gave
  // up before it connected.
  int opened = 0;
};

TEST_F(ImportTest, SavesTheFileInPartsUnderKeysOfTheirOwn) {
  std::string path = file("notes.md", fiveParts);
  // A Result is empty on success and holds the Error on failure, so ASSERT_FALSE here means that
  // the import succeeded.
  ASSERT_FALSE(run({"--path", path, "--request-key", "key-1", "--workspace-id", "w1"}));

  ASSERT_EQ(store.documents.size(), 1u);
  EXPECT_EQ(saved().text, fiveParts);
  EXPECT_EQ(saved().title, "notes");
  EXPECT_EQ(saved().format, "markdown");
  auto created = store.callsOf("create_document");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(
      json::write(json::Value(created[0].input)),
      R"({"content":"line 1 ab\n","format":"markdown","request_key":"key-1","title":"notes","workspace_id":"w1"})");
  // Part 1 travels in create_document under the given key itself, so the derived keys begin with
  // part 2.
  EXPECT_EQ(appendKeys(), (std::vector<std::string>{partKey("key-1", 2), partKey("key-1", 3), partKey("key-1", 4),
                                                    partKey("key-1", 5)}));
  // Each part ends with its own line feed, so the saved text equals the file only if the store
  // puts nothing between two parts.
  for (const auto& c : store.callsOf("append_to_document")) EXPECT_EQ(textOf(c.input, "join"), "none");
  // One creation and four appends, each raising the revision by one, give revision 5; five parts
  // of ten characters give 50.
  EXPECT_EQ(h->out(), "{\"document_id\":\"" + store.documents.begin()->first +
                          "\",\"revision\":5,\"characters\":50,\"parts\":5}\n");
  // The key was given, so no note.
  EXPECT_EQ(h->err(), "");
}

TEST_F(ImportTest, AnImportStoppedAtPartFourIsFinishedByARerunThatSendsOnlyTheRest) {
  std::string path = file("notes.md", fiveParts);
  // The refusal comes before the store applies part 4, so parts 1 to 3 stay saved, which is 30 of
  // the 50 characters.
  store.before = [](const recordedCall& c) -> std::optional<Error> {
    if (c.tool == "append_to_document" && textOf(c.input, "content") == "line 4 gh\n") {
      return newError(9, "unreachable", "the connection failed before a response; check --endpoint and your network");
    }
    return std::nullopt;
  };
  Result e = run({"--path", path, "--request-key", "key-1"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 9);
  EXPECT_EQ(e->requestKey, "key-1");
  std::string id = store.documents.begin()->first;
  EXPECT_THAT(e->message, EndsWith("; the import stopped: document " + id +
                                   " holds parts 3 of 5 and characters 30 of 50 of the file; run the same command "
                                   "with --request-key key-1 and the same file to finish it"));
  EXPECT_EQ(saved().text, fiveParts.substr(0, 30));

  // With the hook still set, the rerun would fail at part 4 again. Clearing the calls keeps the
  // document, so the checks below see the rerun's traffic alone.
  store.before = nullptr;
  store.calls.clear();
  ASSERT_FALSE(run({"--path", path, "--request-key", "key-1"}));
  EXPECT_EQ(saved().text, fiveParts);
  EXPECT_EQ(store.documents.size(), 1u);
  // Part numbers count from the start of the file and not from where the rerun resumes, so part 4
  // goes out under the same key as in the first run.
  EXPECT_EQ(appendKeys(), (std::vector<std::string>{partKey("key-1", 4), partKey("key-1", 5)}));
  EXPECT_EQ(store.callsOf("get_document").size(), 1u);
  // The receipt describes the whole document: five parts and 50 characters, although this run sent
  // only two of them.
  EXPECT_EQ(h->out(), "{\"document_id\":\"" + id + "\",\"revision\":5,\"characters\":50,\"parts\":5}\n");

  // Once more after it finished: read back, nothing appended, the same receipt.
  std::string receipt = h->out();
  store.calls.clear();
  ASSERT_FALSE(run({"--path", path, "--request-key", "key-1"}));
  EXPECT_TRUE(appendKeys().empty());
  EXPECT_EQ(h->out(), receipt);
}

TEST_F(ImportTest, AnAppendAppliedButNotAnsweredIsNotSentTwice) {
  std::string path = file("notes.md", fiveParts);
  // This hook runs once the append is applied. Throwing here loses the answer while part 4 is
  // already in the store, which then holds 40 characters.
  store.after = [](const recordedCall& c, json::Value&) {
    if (c.tool == "append_to_document" && textOf(c.input, "content") == "line 4 gh\n") {
      throw std::runtime_error("answer lost");
    }
  };
  // The exception passes through importDocument and is not turned into an Error, so there is no
  // Result to look at.
  EXPECT_THROW((void)run({"--path", path, "--request-key", "k"}), std::runtime_error);
  store.after = nullptr;
  store.calls.clear();
  ASSERT_FALSE(run({"--path", path, "--request-key", "k"}));
  EXPECT_EQ(saved().text, fiveParts);
  // Only part 5 is left to send. The first run never learned that part 4 had arrived, so the rerun
  // has to find that out from the store.
  EXPECT_EQ(appendKeys(), std::vector<std::string>{partKey("k", 5)});
}

TEST_F(ImportTest, AResumeWithAnotherFileOrAnEditedDocumentAddsNothing) {
  std::string path = file("notes.md", fiveParts);
  store.before = [](const recordedCall& c) -> std::optional<Error> {
    if (c.tool == "append_to_document") return newError(7, "unreachable", "down");
    return std::nullopt;
  };
  ASSERT_TRUE(run({"--path", path, "--request-key", "k"}));
  store.before = nullptr;
  std::string id = store.documents.begin()->first;

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"another file", [&] { writeText(path, "line 1 XX\nline 2 cd\n"); }},
      {"an edited document",
       [&] {
         writeText(path, fiveParts);
         store.documents[id].text = "line 1 ab\nline 2 XX\n";
       }},
      {"a longer document",
       [&] {
         writeText(path, "line 1 ab\n");
         store.documents[id].text = "line 1 ab\nline 2 cd\n";
       }},
  };
  for (const Case& c : cases) {
    c.change();
    // Read after the change, because two of the cases rewrite the stored text themselves; only
    // what the import does from here on counts.
    std::string before = store.documents[id].text;
    store.calls.clear();
    Result e = run({"--path", path, "--request-key", "k"});
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->exit, 4) << c.name;
    EXPECT_EQ(e->code, "conflict") << c.name;
    EXPECT_EQ(e->requestKey, "k") << c.name;
    // The three cases share one message, which names both explanations: a changed document and a
    // different file.
    EXPECT_EQ(e->message, "document " + id +
                              " was saved under this request key and no longer holds the first parts of this file: "
                              "someone changed it, or the file is another one; nothing was added. Read the document "
                              "before anything else")
        << c.name;
    EXPECT_TRUE(appendKeys().empty()) << c.name;
    EXPECT_EQ(store.documents[id].text, before) << c.name;
  }
}

TEST_F(ImportTest, AnotherWriterBetweenPartsStopsTheImportWithoutAHint) {
  std::string path = file("notes.md", fiveParts);
  // The creation and part 2 bring the document to revision 2, and the hook makes it 3. The text is
  // still what the import sent, so the revision is the only sign of the other write.
  store.after = [&](const recordedCall& c, json::Value&) {
    if (c.tool == "append_to_document" && textOf(c.input, "content") == "line 2 cd\n") {
      store.documents.begin()->second.revision++;  // a write that changed no text
    }
  };
  Result e = run({"--path", path, "--request-key", "k"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 4);
  EXPECT_EQ(e->code, "conflict");
  EXPECT_THAT(e->message, HasSubstr("another write landed on the document between two parts of this import, so its "
                                    "text is no longer this file's: read the document before anything else; the "
                                    "import stopped: document "));
  // The message ends with the position and offers no rerun, unlike the note on a refused
  // connection.
  EXPECT_THAT(e->message, EndsWith(" holds parts 2 of 5 and characters 20 of 50 of the file"));
  // Parts 2 and 3 were sent, yet the note counts two parts as saved: part 3 is not claimed once
  // the other write is noticed. Parts 4 and 5 are never sent.
  EXPECT_EQ(appendKeys().size(), 2u);
}

TEST_F(ImportTest, UnreadableAnswersStopWithoutAHint) {
  struct Case {
    const char* name;
    std::string tool;
    std::function<void(json::Value&)> change;
    std::string tail;  // "" when no stop note
  };
  // The first two cases leave no usable document id, so there is nothing a stop note could name
  // and the tail is empty; doc/1 fails documentIDShape on its letter o and its slash. In the other
  // two the id was read, so the note names the document with part 1 saved.
  const std::vector<Case> cases = {
      {"creation id of another shape", "create_document",
       [](json::Value& a) { a.asObject().find("document")->asObject().set("id", "doc/1"); }, ""},
      {"creation without document", "create_document", [](json::Value& a) { a.asObject().erase("document"); }, ""},
      {"creation of other characters", "create_document",
       [](json::Value& a) { a.asObject().find("document")->asObject().set("characters", 3); },
       " holds parts 1 of 5 and characters 10 of 50 of the file"},
      {"append of another type", "append_to_document", [](json::Value& a) { a.asObject().set("replayed", "no"); },
       " holds parts 1 of 5 and characters 10 of 50 of the file"},
  };
  std::string path = file("notes.md", fiveParts);
  for (const Case& c : cases) {
    // All cases use the key k, so a store kept from the case before would already hold a document
    // under it. The limit and the hook go with the old store and are set again.
    store = documentStore();
    store.callLimit = 10;
    store.after = [&](const recordedCall& call, json::Value& answer) {
      // Only the answer is altered. The document in the store is the one the call really made.
      if (call.tool == c.tool) c.change(answer);
    };
    Result e = run({"--path", path, "--request-key", "k"});
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->exit, 9) << c.name;
    EXPECT_EQ(e->code, "unknown") << c.name;
    EXPECT_EQ(e->requestKey, "k") << c.name;
    if (c.tail.empty()) {
      EXPECT_THAT(e->message, Not(HasSubstr("the import stopped"))) << c.name;
    } else {
      EXPECT_THAT(e->message, EndsWith(c.tail)) << c.name;
    }
    // The import stops at the first answer it cannot read, so no case gets beyond one append.
    EXPECT_LE(store.callsOf("append_to_document").size(), 1u) << c.name;
  }
}

TEST_F(ImportTest, AKeyAHintCannotRepeatIsNamedTheSame) {
  std::string path = file("notes.md", fiveParts);
  store.before = [](const recordedCall& c) -> std::optional<Error> {
    if (c.tool == "append_to_document") return newError(7, "unreachable", "down");
    return std::nullopt;
  };
  // The space is outside requestKeyShape, and pasted into a shell without quotes the key would
  // fall into two words. The hint therefore refers to the key without printing it, while the Error
  // still carries it in full.
  Result e = run({"--path", path, "--request-key", "my key"});
  ASSERT_TRUE(e);
  EXPECT_THAT(e->message,
              EndsWith("; run the same command with the same --request-key and the same file to finish it"));
  EXPECT_EQ(e->requestKey, "my key");
}

TEST_F(ImportTest, AMadeKeyIsNotedAndCarriedByEveryFailureFromTheConnectionOn) {
  // Eight characters fit into one call of ten, so create_document carries the whole file and no
  // append follows. The capital ending must still be read as csv.
  std::string path = file("data.CSV", "a,b\n1,2\n");
  ASSERT_FALSE(run({"--path", path}));
  auto created = store.callsOf("create_document");
  ASSERT_EQ(created.size(), 1u);
  std::string key = textOf(created[0].input, "request_key");
  // The text form of a UUID: 32 hexadecimal digits and 4 dashes.
  EXPECT_EQ(key.size(), 36u);
  EXPECT_EQ(h->err(), "velkin: request key " + key + " (pass --request-key " + key + " to retry this import)\n");
  EXPECT_EQ(saved().format, "csv");
  EXPECT_TRUE(store.callsOf("append_to_document").empty());

  ASSERT_FALSE(run({"--path", path, "--json"}));
  // The key was made here too, but --json leaves the note out and stderr stays empty.
  EXPECT_EQ(h->err(), "");

  // A failed connection carries the key; a failure before it does not.
  documentConnector failing = [](App&, const base::Context&, const documentWork&) -> Result {
    return newError(5, "unauthenticated", "sign in");
  };
  // Built by hand because run() can only connect to the store, and this case needs a connector
  // that fails.
  h = std::make_unique<commandHarness>();
  Result e = importDocument(h->app, base::Context::background(), {"--path", path}, failing);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, "unauthenticated");
  EXPECT_EQ(e->requestKey.size(), 36u);
  EXPECT_EQ(h->err(), "");  // the note comes once connected
  e = run({"--path", dir / "missing.md"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read the file at --path");
  EXPECT_TRUE(e->requestKey.empty());
}

TEST_F(ImportTest, AMadeKeyComesFromTheRandomSourceTheRunIsGiven) {
  startup::buildCatalogues();
  RunHarness streams;
  Options o = streams.options();
  // Filling the buffer with 0, 1, 2 and so on makes the key predictable, so the test can compare
  // it whole.
  o.Random = [](void* out, size_t n) {
    auto* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i);
    return true;
  };
  App app = newApp(o);
  ASSERT_FALSE(importDocument(app, base::Context::background(), {"--path", file("notes.md", "text\n")},
                              storeConnector(store, &opened)));
  auto created = store.callsOf("create_document");
  ASSERT_EQ(created.size(), 1u);
  // The bytes 00 to 0f in order, but for the two that a version 4 UUID marks: byte 6 turns from 06
  // into 46 for the version, and byte 8 from 08 into 88 for the variant.
  EXPECT_EQ(textOf(created[0].input, "request_key"), "00010203-0405-4607-8809-0a0b0c0d0e0f");
}

TEST_F(ImportTest, FormatAndTitleComeFromTheNameOrTheFlags) {
  struct Case {
    std::string name;
    std::vector<std::string> flags;
    std::string format, title, refusal;
  };
  // Only the last ending is cut from the name, so plan.v2.markdown gives plan.v2, and .md leaves
  // nothing for a title. Flags win over the name. A title of blanks or of invalid UTF-8 is
  // refused, but an accepted one keeps its outer spaces. Endings match in either case, while the
  // value of --format must be in lower case.
  const std::vector<Case> cases = {
      {"Notes.MD", {}, "markdown", "Notes", ""},
      {"plan.v2.markdown", {}, "markdown", "plan.v2", ""},
      {"data.CSV", {}, "csv", "data", ""},
      {"notes.md", {"--format", "csv"}, "csv", "notes", ""},
      {"report", {"--format", "markdown"}, "markdown", "report", ""},
      {"report", {}, "", "", "the file's ending names no format; pass --format markdown or --format csv"},
      {"notes.txt", {}, "", "", "the file's ending names no format; pass --format markdown or --format csv"},
      {"notes.md", {"--format", "Markdown"}, "", "", "--format must be markdown or csv"},
      {".md", {}, "", "", "the file's name gives no title; pass --title"},
      {".md", {"--title", "Hidden"}, "markdown", "Hidden", ""},
      {"notes.md", {"--title", " \t"}, "", "", "the file's name gives no title; pass --title"},
      {"notes.md", {"--title", "bad \xff"}, "", "", "the file's name gives no title; pass --title"},
      {"notes.md", {"--title", " Spaced "}, "markdown", " Spaced ", ""},
  };
  for (const Case& c : cases) {
    // Each case imports under the key k and needs a store without an earlier document. The count
    // is zeroed because the accepted cases do connect.
    store = documentStore();
    opened = 0;
    std::vector<std::string> words = {"--path", file(c.name, "a,b\n"), "--request-key", "k"};
    words.insert(words.end(), c.flags.begin(), c.flags.end());
    Result e = run(words);
    if (!c.refusal.empty()) {
      ASSERT_TRUE(e) << c.name;
      EXPECT_EQ(e->exit, 2) << c.name;
      EXPECT_EQ(e->message, c.refusal) << c.name;
      EXPECT_EQ(opened, 0) << c.name;
      continue;
    }
    ASSERT_FALSE(e) << c.name << ": " << e->message;
    EXPECT_EQ(saved().format, c.format) << c.name;
    EXPECT_EQ(saved().title, c.title) << c.name;
  }
}

TEST_F(ImportTest, InputCarriesBelongsToAndNothingElse) {
  std::string path = file("notes.md", "text\n");
  // Both the path and the input are wrong here, and the input's refusal is the one reported, so
  // --input is checked before the file is read.
  Result e = run({"--path", dir / "missing.md", "--input", R"({"belongs_to":{"kind":"task"},"title":"x"})"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message,
            "--input carries belongs_to and nothing else; the other fields are flags and the content is the file");

  ASSERT_FALSE(run({"--path", path, "--request-key", "k", "--input", R"({"belongs_to":{"kind":"task","id":"t1"}})"}));
  auto created = store.callsOf("create_document");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(json::write(*created[0].input.find("belongs_to")), R"({"id":"t1","kind":"task"})");
  // An empty object is accepted like no --input at all. The new key k2 keeps this from being a
  // rerun of the import above.
  ASSERT_FALSE(run({"--path", path, "--request-key", "k2", "--input", "{}"}));
}

TEST_F(ImportTest, OnlyARegularFileIsRead) {
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  // The refusal has to come without waiting for a writer.
  std::string fifo = dir / "pipe.md";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::mkdir((dir / "folder.md").c_str(), 0700);
  for (const std::string& path : {fifo, dir / "folder.md"}) {
    Result e = run({"--path", path});
    ASSERT_TRUE(e) << path;
    EXPECT_EQ(e->exit, 2);
    EXPECT_EQ(e->message, "cannot read the file at --path: it is not a regular file") << path;
    EXPECT_EQ(opened, 0);
  }
}

TEST_F(ImportTest, TheServersLimitsDecideBeforeAnyDocumentCall) {
  struct Case {
    const char* name;
    std::string status;  // the status answer as JSON
    int exit;
    std::string message;
  };
  // An absent limit decodes to 0, so the first two cases end alike. The third is about the user's
  // file, 50 characters against 20, and exits with 2 instead of 1. The last fails while the answer
  // is decoded, hence 9.
  const std::vector<Case> cases = {
      {"no limits", "{}", 1,
       "the server states no limits of a document (velkin status, limits.document_content and "
       "limits.document_call): it does not serve documents"},
      {"zero", R"({"limits":{"document_content":0,"document_call":10}})", 1,
       "the server states no limits of a document (velkin status, limits.document_content and "
       "limits.document_call): it does not serve documents"},
      {"a file too long", R"({"limits":{"document_content":20,"document_call":10}})", 2,
       "the file holds 50 characters and a document holds at most 20"},
      {"limits of another type", R"({"limits":{"document_content":"many","document_call":10}})", 9, ""},
  };
  std::string path = file("notes.md", fiveParts);
  for (const Case& c : cases) {
    store = documentStore();
    store.status = *json::parse(c.status).value;
    Result e = run({"--path", path, "--request-key", "k"});
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->exit, c.exit) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(e->message, c.message) << c.name;
    }
    EXPECT_EQ(e->requestKey, "k") << c.name;
    // The single call is the one for the status, so neither create_document nor an append was
    // sent.
    EXPECT_EQ(store.calls.size(), 1u) << c.name;
  }
}

TEST_F(ImportTest, LimitsBeyondSixtyFourBitsSaturate) {
  // The content limit does not fit into 64 bits and is read as the largest int64_t. It must
  // neither fail nor wrap to a negative number, which would refuse every file.
  store.status =
      *json::parse(R"({"limits":{"document_content":123456789012345678901234567890,"document_call":100000}})").value;
  ASSERT_FALSE(run({"--path", file("notes.md", fiveParts), "--request-key", "k"}));
  EXPECT_EQ(saved().text, fiveParts);
}

TEST_F(ImportTest, ATitleThatLeavesNoRoomIsRefusedAfterTheStatusCall) {
  // The creation input without its content's text may take 60,352 bytes.
  const size_t around = std::string(R"({"content":"","format":"markdown","request_key":"k","title":""})").size();
  // Each t adds one byte to the input counted in around, so this title makes it 60,353 bytes, one
  // too many.
  std::string title(60352 - around + 1, 't');
  Result e = run({"--path", file("notes.md", fiveParts), "--request-key", "k", "--title", title});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->exit, 2);
  EXPECT_EQ(e->message, "input too large: at most 60 KB (the server's request limit is 64 KB)");
  EXPECT_EQ(e->requestKey, "k");
  ASSERT_EQ(store.calls.size(), 1u);
  EXPECT_EQ(store.calls[0].tool, "velkin_status");

  // One letter fewer gives exactly 60,352 bytes, which is still accepted.
  title.pop_back();
  ASSERT_FALSE(run({"--path", file("notes.md", fiveParts), "--request-key", "j", "--title", title}));
  EXPECT_EQ(saved().text, fiveParts);
}

TEST_F(ImportTest, APlannerRefusalCarriesTheKeyAndSendsNothing) {
  Result e = run({"--path", file("bad.md", "ok\n\xc3("), "--request-key", "k"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "the file is not valid UTF-8 text (line 2); save it as UTF-8 first");
  EXPECT_EQ(e->requestKey, "k");
  // The status call comes before the planning, since the server's limit decides the size of the
  // parts.
  EXPECT_EQ(store.calls.size(), 1u);
}

TEST_F(ImportTest, CsvPartsAreSentWithoutJoin) {
  // The rows hold 10, 16 and 6 characters, the quoted line feed being part of the second. The 32
  // together exceed one call of 18, so at least one append must follow.
  std::string table = "name,note\nann,\"two\nlines\"\nbob,x\n";
  store.callLimit = 18;
  ASSERT_FALSE(run({"--path", file("t.csv", table), "--request-key", "k"}));
  EXPECT_EQ(saved().text, table);
  auto appends = store.callsOf("append_to_document");
  ASSERT_FALSE(appends.empty());
  for (const auto& c : appends) EXPECT_FALSE(c.input.contains("join"));
}

TEST_F(ImportTest, FlagFailuresAndHelp) {
  // The extra word is reported and not a failure to read a.md, so the arguments are checked before
  // the file.
  Result e = run({"--path", "a.md", "more"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "unexpected argument; run velkin document import --help");
  e = run({"--title", "x"});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "missing --path; run velkin document import --help");
  ASSERT_FALSE(run({"-h"}));
  EXPECT_EQ(h->out(), ownCommandHelp("document import"));
  EXPECT_EQ(opened, 0);
}

TEST_F(ImportTest, AReceiptThatCannotBePrintedSaysTheDocumentWasSaved) {
  std::string path = file("notes.md", "short\n");
  // Built by hand because stdout has to be replaced before the import starts, and run() leaves no
  // moment for that.
  h = std::make_unique<commandHarness>();
  h->app.stdOut = std::make_shared<testing::failingWriter>();
  Result e = importDocument(h->app, base::Context::background(), {"--path", path, "--request-key", "k"},
                            storeConnector(store));
  ASSERT_TRUE(e);
  // The document is already saved when printing fails. The message says so and the key is kept, so
  // that the caller can rerun under it and not create a second document.
  EXPECT_EQ(e->exit, 9);
  EXPECT_EQ(e->code, "output_failed");
  EXPECT_EQ(e->message, "the document was saved but the result could not be written to stdout");
  EXPECT_EQ(e->requestKey, "k");
}

TEST(StopNoteTest, KeepsTheFailureAndTellsWhereTheImportStands) {
  Error failure = newError(7, "rate_limited", "slow down");
  failure.retryAfter = 30;
  failure.reason = "too_many";
  // In field order: 2 of 7 parts and 120 of 400 characters. The dot and the colon are allowed by
  // requestKeyShape, so the hint may print this key.
  importProgress p{"k.1:x", "d-1", 2, 7, 120, 400};
  Error e = stopNote(failure, p, true);
  EXPECT_EQ(e.message,
            "slow down; the import stopped: document d-1 holds parts 2 of 7 and characters 120 of 400 of "
            "the file; run the same command with --request-key k.1:x and the same file to finish it");
  EXPECT_EQ(e.exit, 7);
  EXPECT_EQ(e.retryAfter, 30);
  EXPECT_EQ(e.reason, "too_many");
  EXPECT_EQ(e.requestKey, "k.1:x");
  // stopNote works on a copy, so the failure passed in keeps its own message.
  EXPECT_EQ(failure.message, "slow down");
  EXPECT_EQ(stopNote(failure, p, false).message,
            "slow down; the import stopped: document d-1 holds parts 2 of 7 and characters 120 of 400 of the file");
  // One character beyond the 128 that requestKeyShape allows, so the hint no longer prints the
  // key.
  p.requestKey = std::string(129, 'k');
  EXPECT_THAT(stopNote(failure, p, true).message, HasSubstr("with the same --request-key and"));
}

}  // namespace
}  // namespace velkin::cli
