// The document commands end to end against the SDK test server and its in-memory document store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/mcp/testing.h"
#include "base/files/temp_dir_testing.h"
#include "cli/testing/connection_testing.h"
#include "cli/documents/import_plan.h"

namespace velkin::cli {
namespace {

using base::testing::readText;
using base::testing::TempDir;
using base::testing::writeText;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Runs the document import and export commands whole and checks them from three sides: exit code
// and printed result, the tool calls the server recorded, and the text it holds afterwards. One
// server serves the suite, so its call log, limits and documents outlast a test; a test notes
// callCount() first and later reads the log from there with callsFrom(). Control paths on that
// server set limits, make a tool fail or make a document change under a reader. The text here is
// five lines of ten characters, so a call limit of 10 puts one line in each part.
const std::string fiveParts = "line 1 ab\nline 2 cd\nline 3 ef\nline 4 gh\nline 5 ij\n";

class DocumentSdk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new mcp::testing::SdkServer({"--documents"}); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // A fatal failure here keeps the test body from running against a server that did not start. The
  // limits are set again because the server keeps what the previous test chose.
  void SetUp() override {
    ASSERT_EQ(server->error(), "");
    limits(100000, 1000);
  }

  // HOME and XDG_CONFIG_HOME point into a per-test temporary folder, which keeps the developer's
  // own configuration out of the run.
  std::map<std::string, std::string> env() const {
    return {{"VELKIN_ENDPOINT", server->url("/mcp")},
            {"VELKIN_ACCESS_TOKEN", "sdk-token"},
            {"HOME", home.path()},
            {"XDG_CONFIG_HOME", home / "config"}};
  }
  testing::runOutcome velkin(std::vector<std::string> words) const {
    words.insert(words.begin(), "document");
    return testing::runVelkin(words, env());
  }
  static json::Value control(const std::string& path) { return mcp::testing::getJson(server->url(path)); }
  static void limits(int content, int call) {
    control("/documents/limits?content=" + std::to_string(content) + "&call=" + std::to_string(call));
  }
  // The calls the server recorded from the given one on.
  static std::vector<std::pair<std::string, json::Object>> callsFrom(size_t first) {
    std::vector<std::pair<std::string, json::Object>> out;
    // This value owns the parsed log; the array and object references below point into it, so it
    // must live until the loop ends.
    const json::Value calls = control("/calls");
    const json::Array& all = calls.asArray();
    for (size_t i = first; i < all.size(); ++i) {
      const json::Object& c = all[i].asObject();
      out.emplace_back(c.find("name")->asString(), c.find("arguments")->asObject());
    }
    return out;
  }
  static size_t callCount() { return control("/calls").asArray().size(); }
  // Keeps the order of the calls, so a test can compare the keys with partKey() of successive part
  // numbers. Relies on each append carrying a request_key.
  static std::vector<std::string> appendKeys(const std::vector<std::pair<std::string, json::Object>>& calls) {
    std::vector<std::string> keys;
    for (const auto& [name, args] : calls) {
      if (name == "append_to_document") keys.push_back(args.find("request_key")->asString());
    }
    return keys;
  }
  static std::string documentText(const std::string& id) {
    const json::Value all = control("/documents");
    const json::Value* d = all.asObject().find(id);
    // The marker tells an unknown id apart from a document whose text is empty.
    return d ? d->asObject().find("text")->asString() : std::string("(none)");
  }
  static std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to compare equal on each run.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Imports the text as a new document; gives its id.
  std::string imported(const std::string& text, const std::string& key) {
    writeText(files / "seed.md", text);
    // Give each text its own key: a used key with a different file is refused as a conflict, as
    // the resume test shows.
    auto r = velkin({"import", "--path", files / "seed.md", "--request-key", key});
    // A fatal assertion cannot be used in a function that returns a value, so a failed import
    // yields an empty id and callers assert that it is not empty.
    EXPECT_EQ(r.exit, 0) << r.err;
    const json::Value receipt = r.result();
    const json::Value* id = receipt.isObject() ? receipt.asObject().find("document_id") : nullptr;
    return id ? id->asString() : std::string();
  }

  static mcp::testing::SdkServer* server;
  TempDir home, files;
};

mcp::testing::SdkServer* DocumentSdk::server = nullptr;

TEST_F(DocumentSdk, AnImportInterruptedAtPartFourIsResumedWithPartsFourAndFiveOnly) {
  limits(100000, 10);
  const std::string path = files / "notes.md";
  writeText(path, fiveParts);
  const std::string key = "sdk-resume-1";
  // Two appends succeed and the next one fails. With part 1 carried by create_document, the
  // document stops at 3 parts, 30 of 50 characters.
  control("/documents/fail?tool=append_to_document&after=2");
  size_t first = callCount();
  auto stopped = velkin({"import", "--path", path, "--request-key", key});
  EXPECT_EQ(stopped.text("code"), "unavailable") << stopped.err;
  EXPECT_EQ(stopped.text("request_key"), key);
  std::string message = stopped.text("message");
  EXPECT_THAT(message, ::testing::StartsWith("the service is briefly unavailable; the import stopped: document "));
  EXPECT_THAT(message, HasSubstr(" holds parts 3 of 5 and characters 30 of 50 of the file; run the same command "
                                 "with --request-key sdk-resume-1 and the same file to finish it"))
      << stopped.err;
  auto calls = callsFrom(first);
  ASSERT_GE(calls.size(), 2u);
  std::string document;
  const json::Value all = control("/documents");
  // The document is found by its text, the first three lines, and not by the id in the message;
  // the check after the loop can then prove that the message names the right one.
  for (const auto& [id2, d] : all.asObject().members()) {
    if (d.asObject().find("text")->asString() == fiveParts.substr(0, 30)) document = id2;
  }
  ASSERT_FALSE(document.empty());
  EXPECT_THAT(message, HasSubstr("document " + document + " holds"));

  first = callCount();
  auto resumed = velkin({"import", "--path", path, "--request-key", key});
  ASSERT_EQ(resumed.exit, 0) << resumed.err;
  calls = callsFrom(first);
  std::vector<std::string> tools;
  for (const auto& c : calls) tools.push_back(c.first);
  // The second run sends create_document again under the same key, reads what is held, then
  // appends. Two appends and not four show that parts 2 and 3 were kept.
  EXPECT_EQ(tools, (std::vector<std::string>{"velkin_status", "create_document", "get_document", "append_to_document",
                                             "append_to_document"}));
  EXPECT_EQ(appendKeys(calls), (std::vector<std::string>{partKey(key, 4), partKey(key, 5)}));
  EXPECT_EQ(documentText(document), fiveParts);
  EXPECT_EQ(json::write(resumed.result()),
            "{\"characters\":50,\"document_id\":\"" + document + "\",\"parts\":5,\"revision\":5}");

  // The file changed since: refused, nothing added.
  writeText(path, "line 1 XX\n" + fiveParts.substr(10));
  // The changed file is still 50 characters long and differs only inside part 1, so comparing
  // lengths alone would not notice it.
  first = callCount();
  auto changed = velkin({"import", "--path", path, "--request-key", key});
  EXPECT_EQ(changed.exit, 4) << changed.err;
  EXPECT_EQ(changed.text("code"), "conflict");
  EXPECT_THAT(changed.text("message"), HasSubstr("nothing was added"));
  EXPECT_TRUE(appendKeys(callsFrom(first)).empty());
  EXPECT_EQ(documentText(document), fiveParts);
}

TEST_F(DocumentSdk, ADocumentThatChangesBetweenPagesIsNotWritten) {
  limits(100000, 20000);
  std::string text;
  // The lines add up to 22,090 characters, over the 20,000 set for a call, so the export needs
  // more than one page and a change can fall between two of them.
  for (int i = 0; i < 600; ++i) text += "line " + std::to_string(i) + " of a document read in pages\n";
  const std::string id = imported(text, "sdk-churn-1");
  ASSERT_FALSE(id.empty());
  control("/documents/churn?id=" + id);

  TempDir out;
  size_t first = callCount();
  auto r = velkin({"export", "--document-id", id, "--path", out / "doc.md"});
  EXPECT_EQ(r.exit, 4) << r.err;
  EXPECT_EQ(r.text("code"), "conflict");
  EXPECT_EQ(r.text("message"), "the document changed while it was read; run the command again");
  // The folder must be quite empty: neither a partial doc.md nor a temporary file may stay behind.
  EXPECT_TRUE(entriesOf(out.path()).empty());
  int firstPages = 0;
  for (const auto& [name, args] : callsFrom(first)) {
    // A read at offset 0 marks a fresh start. Three of them mean the export began again twice
    // before it reported the conflict.
    if (name == "get_document" && args.find("offset")->toInt64() == 0) ++firstPages;
  }
  EXPECT_EQ(firstPages, 3);
}

TEST_F(DocumentSdk, ExportWritesTheDocumentAndNeverReplacesAFileWithoutForce) {
  std::string text;
  // Each accented letter takes two bytes in UTF-8. The text is 16,890 characters but 20,890 bytes,
  // so it exceeds 20,000 only when counted in bytes; the receipt below expects two parts.
  for (int i = 0; i < 2000; ++i) text += "\xc3\xa9t\xc3\xa9 " + std::to_string(i) + "\n";
  limits(100000, 20000);
  const std::string id = imported(text, "sdk-export-1");
  ASSERT_FALSE(id.empty());

  TempDir out;
  const std::string path = out / "doc.md";
  auto written = velkin({"export", "--document-id", id, "--path", path});
  ASSERT_EQ(written.exit, 0) << written.err;
  EXPECT_EQ(readText(path), text);
  const json::Value receipt = written.result();
  ASSERT_TRUE(receipt.isObject()) << written.out;
  EXPECT_EQ(receipt.asObject().find("parts")->toInt64(), 2);

  writeText(path, "mine");
  size_t first = callCount();
  auto refused = velkin({"export", "--document-id", id, "--path", path});
  EXPECT_EQ(refused.exit, 2);
  EXPECT_EQ(refused.text("message"), "a file exists at --path; pass --force to replace it");
  EXPECT_EQ(readText(path), "mine");
  // The existing file is noticed before any tool is called, so a refusal costs no request.
  EXPECT_EQ(callCount(), first);

  auto forced = velkin({"export", "--document-id", id, "--path", path, "--force"});
  ASSERT_EQ(forced.exit, 0) << forced.err;
  EXPECT_EQ(readText(path), text);
  // After a forced replacement the folder holds the target alone, with no temporary or backup file
  // beside it.
  EXPECT_EQ(entriesOf(out.path()), std::vector<std::string>{"doc.md"});
}

}  // namespace
}  // namespace velkin::cli
