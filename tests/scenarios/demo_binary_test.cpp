// The built program against the demo mode of the SDK server: a planning service kept in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/files/temp_dir_testing.h"
#include "base/json/json.h"
#include "base/mcp/testing.h"
#include "cli/testing/spawn_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using testing::finishedVelkin;

// Seeded rows of the demo.
constexpr const char* timberTask = "c0000000-0000-4000-8000-000000000001";
// The filter tests rely on the seeded state of this row: it is the only task with the status "in
// progress".
constexpr const char* planTask = "c0000000-0000-4000-8000-000000000002";
// Seeded as done and already past revision 1, so an edit that expects revision 1 is stale.
constexpr const char* cardTask = "c0000000-0000-4000-8000-000000000003";
// Listed before any project a test adds. Its revision is not 9, which the stale project edit
// relies on.
constexpr const char* shedProject = "b0000000-0000-4000-8000-000000000001";

// Text that is not JSON becomes a null value. The lookups below then find nothing in it, and a
// test fails on its comparison rather than by dereferencing an empty result.
json::Value parsed(const std::string& text) {
  auto p = json::parse(text);
  return p ? *p.value : json::Value();
}

// A missing key, or a v that is no object, gives a shared null, so lookups can be nested without
// checks between them. Otherwise the result points into v, which must live as long as the
// reference: nesting a temporary within one expression works, but keeping the reference needs a
// named value.
const json::Value& at(const json::Value& v, std::string_view key) {
  static const json::Value none;
  if (!v.isObject()) return none;
  const json::Value* m = v.asObject().find(key);
  return m ? *m : none;
}

// An absent member and one that is no string both read as "", so a test that needs an id checks
// that it is not empty.
std::string textAt(const json::Value& v, std::string_view key) {
  const json::Value& m = at(v, key);
  return m.isString() ? m.asString() : "";
}

// -1 stands for absent, not a number, or not representable as a 64-bit integer.
int64_t numberAt(const json::Value& v, std::string_view key) {
  return at(v, key).isNumber() ? at(v, key).toInt64().value_or(-1) : -1;
}

// A last line without its newline still counts, and a final newline adds no empty entry: "a\nb\n"
// and "a\nb" both give two lines. Empty text gives none, while a blank line in the middle is kept
// as "".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Keeps the order of the rows, so comparisons check sorting as well as content. A row without an
// id still adds an "", which keeps the count right; a missing list gives an empty result.
std::vector<std::string> ids(const json::Value& list, std::string_view key) {
  std::vector<std::string> out;
  if (at(list, key).isArray())
    for (const auto& row : at(list, key).asArray()) out.push_back(textAt(row, "id"));
  return out;
}

// Pairs one demo server with one configuration directory. Each test makes its own Demo and so
// starts from the seeded rows, while the commands within a test share state through both. ok
// builds on run, and run on start.
class Demo {
 public:
  explicit Demo(const char* mode) : server_({mode, "--demo"}) {}
  const std::string& error() const { return server_.error(); }

  // The connection flags go in front of the command: {"status"} becomes --no-auth --endpoint, the
  // server's URL, status. w is a copy, so callers can use their list again.
  std::vector<std::string> words(std::vector<std::string> w) const {
    w.insert(w.begin(), {"--no-auth", "--endpoint", server_.url("/mcp")});
    return w;
  }
  std::vector<std::string> env() const {
    return {"HOME=/nonexistent", "VELKIN_CONFIG_DIR=" + config_.path(), "VELKIN_NO_UPDATE_NOTICE=1"};
  }
  // Does not wait for the program. The caller has to pass the result to finishVelkin to collect
  // the output and the exit.
  testing::startedVelkin start(const std::vector<std::string>& w) const { return testing::startVelkin(words(w), env()); }
  finishedVelkin run(const std::vector<std::string>& w) const {
    auto p = start(w);
    return testing::finishVelkin(p, 30s);
  }
  // The result on standard output of a command that must succeed.
  json::Value ok(const std::vector<std::string>& w) const {
    // gtest's fatal assertions need a function that returns void, so a failure is only recorded
    // here and the caller goes on with whatever stdout parsed to, possibly null. w must hold at
    // least one word.
    finishedVelkin f = run(w);
    EXPECT_EQ(f.exit, 0) << w[0] << " " << (w.size() > 1 ? w[1] : "") << ": " << f.err;
    return parsed(f.out);
  }

 private:
  mcp::testing::SdkServer server_;
  base::testing::TempDir config_;
};

// The parameter is the server's answer mode, handed on to Demo.
class DemoRoad : public ::testing::TestWithParam<const char*> {};

// A person's first minute: add, find it, edit with a stale revision, edit, done, follow.
TEST_P(DemoRoad, AddListStaleEditDoneAndFollow) {
  Demo demo(GetParam());
  ASSERT_EQ(demo.error(), "");

  json::Value status = demo.ok({"status"});
  EXPECT_EQ(textAt(status, "mode"), "local-demo");
  EXPECT_TRUE(at(at(status, "limits"), "document_content").isNumber());

  json::Value added = demo.ok({"task", "add", "--title", "Water the tomatoes", "--note", "before noon"});
  // A reference into added, which is a named value for that reason.
  const json::Value& task = at(added, "task");
  const std::string id = textAt(task, "id");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(numberAt(task, "revision"), 1);
  EXPECT_EQ(textAt(at(task, "status"), "meaning"), "not_started");
  // Compared with an explicit false, because a missing member would read as null and must not
  // pass.
  EXPECT_EQ(at(added, "replayed"), json::Value(false));

  // The title holds "tomatoes", so this also shows that the search ignores case.
  json::Value found = demo.ok({"task", "list", "--query", "TOMATOES"});
  EXPECT_EQ(ids(found, "tasks"), std::vector<std::string>{id});
  // The three seeded tasks come first and the new one last.
  json::Value all = demo.ok({"task", "list"});
  EXPECT_EQ(ids(all, "tasks"), (std::vector<std::string>{timberTask, planTask, cardTask, id}));

  // The task is at revision 1, so expecting 7 must be refused without a change. The envelope
  // reports the current revision, and the get below shows the old title.
  finishedVelkin stale = demo.run({"task", "edit", "--task-id", id, "--expected-revision", "7", "--title", "Water"});
  EXPECT_EQ(stale.exit, 4);
  EXPECT_EQ(stale.out, "");
  // Skips whatever stands on stderr ahead of the JSON object.
  json::Value envelope = parsed(stale.err.substr(stale.err.find('{')));
  EXPECT_EQ(textAt(envelope, "code"), "conflict");
  EXPECT_EQ(textAt(envelope, "reason"), "stale_revision");
  EXPECT_EQ(numberAt(at(envelope, "data"), "revision"), 1);
  EXPECT_NE(textAt(envelope, "hint").find("velkin task get --task-id"), std::string::npos) << stale.err;
  EXPECT_EQ(textAt(at(demo.ok({"task", "get", "--task-id", id}), "task"), "title"), "Water the tomatoes");

  // The same edit with the right revision succeeds and moves the task from 1 to 2, the number that
  // done has to name next.
  json::Value edited = demo.ok({"task", "edit", "--task-id", id, "--expected-revision", "1", "--title", "Water"});
  EXPECT_EQ(textAt(at(edited, "task"), "title"), "Water");
  EXPECT_EQ(numberAt(at(edited, "task"), "revision"), 2);

  json::Value done = demo.ok({"task", "done", "--task-id", id, "--expected-revision", "2", "--date", "2026-12-30"});
  EXPECT_EQ(textAt(at(at(done, "task"), "status"), "meaning"), "done");
  EXPECT_EQ(textAt(at(done, "task"), "completed_on"), "2026-12-30");
  // cardTask was seeded as done, so it is listed along with the new one.
  EXPECT_EQ(ids(demo.ok({"task", "list", "--meanings", "done"}), "tasks"), (std::vector<std::string>{cardTask, id}));

  finishedVelkin follow = demo.run({"notifications", "--follow", "--once"});
  ASSERT_EQ(follow.exit, 0) << follow.err;
  std::vector<std::string> kinds;
  for (const auto& line : lines(follow.out)) {
    json::Value e = parsed(line);
    ASSERT_TRUE(e.isObject()) << line;
    // The backlog also holds the events of the seeded rows, so only this task's are kept. The
    // three kinds match the add, the accepted edit and the completion; the refused edit left no
    // event.
    if (textAt(e, "task_id") == id) kinds.push_back(textAt(e, "kind"));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"task_created", "task_updated", "task_completed"}));
}

// Runs the whole path twice, once for each way the server can answer.
INSTANTIATE_TEST_SUITE_P(AnswerModes, DemoRoad, ::testing::Values("--json", "--sse"));

// A command and the refusal it must meet. words needs at least two entries, because the failure
// label is made from the first two.
struct Refusal {
  std::vector<std::string> words;
  int exit;
  const char* code;
  const char* reason;
};

TEST(Demo, RefusalsTakeTheServiceCodesAndTheirExits) {
  Demo demo("--json");
  ASSERT_EQ(demo.error(), "");
  // The exit follows the code, not the reason: not_found is 3, conflict 4, invalid_input 2 and
  // not_possible 8. The cases share one server, so a command that wrongly succeeded would show in
  // the list checked at the end.
  const std::vector<Refusal> cases = {
      {{"task", "get", "--task-id", "c0000000-0000-4000-8000-00000000abcd"}, 3, "not_found", "not_found"},
      {{"task", "done", "--task-id", "nope", "--expected-revision", "1"}, 3, "not_found", "not_found"},
      {{"task", "add", "--title", "x", "--project-id", "nope"}, 3, "not_found", "not_found"},
      {{"task", "done", "--task-id", cardTask, "--expected-revision", "1"}, 4, "conflict", "stale_revision"},
      {{"project", "edit", "--project-id", shedProject, "--expected-revision", "9", "--name", "Shed"},
       4,
       "conflict",
       "stale_revision"},
      {{"task", "list", "--statuses", "Blocked"}, 2, "invalid_input", "unknown_task_status"},
      {{"task", "list", "--meanings", "finished"}, 2, "invalid_input", "invalid_field"},
      {{"task", "list", "--cursor", "not-a-cursor"}, 2, "invalid_input", "cursor_invalid"},
      {{"task", "add", "--title", "x", "--status", "Done"}, 8, "not_possible", "closed_status_at_creation"},
      {{"task", "status", "--task-id", timberTask, "--expected-revision", "1", "--status", "Blocked"},
       2,
       "invalid_input",
       "unknown_task_status"},
      {{"tool", "list_events", "--input", R"({"after":"ffffffff.1"})"}, 8, "not_possible", "position_invalid"},
  };
  for (const auto& c : cases) {
    finishedVelkin f = demo.run(c.words);
    std::string shown = c.words[0] + " " + c.words[1];
    EXPECT_EQ(f.exit, c.exit) << shown << ": " << f.err;
    // Without a "{" find gives npos, and substr would throw on it. The min turns that into the
    // text's length, so parsed gets "" and the checks below fail with their labels.
    json::Value envelope = parsed(f.err.substr(std::min(f.err.find('{'), f.err.size())));
    EXPECT_EQ(textAt(envelope, "code"), c.code) << shown;
    EXPECT_EQ(textAt(envelope, "reason"), c.reason) << shown;
    EXPECT_EQ(textAt(envelope, "reference").size(), 32u) << shown;
  }
  // None of them changed anything.
  EXPECT_EQ(ids(demo.ok({"task", "list"}), "tasks"), (std::vector<std::string>{timberTask, planTask, cardTask}));
}

TEST(Demo, ListsPageWithCursorsBoundToTheirArguments) {
  Demo demo("--json");
  ASSERT_EQ(demo.error(), "");
  // Three seeded tasks at two a page: the first page is full and one row is left for the second.
  json::Value first = demo.ok({"task", "list", "--limit", "2"});
  EXPECT_EQ(ids(first, "tasks"), (std::vector<std::string>{timberTask, planTask}));
  EXPECT_EQ(at(first, "has_more"), json::Value(true));
  const std::string cursor = textAt(first, "next_cursor");
  ASSERT_FALSE(cursor.empty());

  json::Value second = demo.ok({"task", "list", "--limit", "2", "--cursor", cursor});
  EXPECT_EQ(ids(second, "tasks"), std::vector<std::string>{cardTask});
  EXPECT_EQ(at(second, "has_more"), json::Value(false));
  // Holds for an explicit null and for an absent member alike, since at() gives null for both.
  EXPECT_TRUE(at(second, "next_cursor").isNull());

  // The cursor is the one that just worked; only the added --query makes it a mismatch.
  finishedVelkin other = demo.run({"task", "list", "--limit", "2", "--cursor", cursor, "--query", "the"});
  EXPECT_EQ(other.exit, 2);
  EXPECT_NE(other.err.find("\"reason\":\"cursor_mismatch\""), std::string::npos) << other.err;

  EXPECT_EQ(ids(demo.ok({"task", "list", "--statuses", "in progress"}), "tasks"), std::vector<std::string>{planTask});
  // A repeated flag widens the filter: tasks with either meaning are listed, and only the done one
  // drops out.
  EXPECT_EQ(ids(demo.ok({"task", "list", "--meanings", "not_started", "--meanings", "started"}), "tasks"),
            (std::vector<std::string>{timberTask, planTask}));
}

TEST(Demo, CreationsReplayByRequestKeyAndProjectsHoldTheirTasks) {
  Demo demo("--json");
  ASSERT_EQ(demo.error(), "");
  json::Value project = demo.ok({"project", "add", "--name", "Kitchen", "--request-key", "kitchen-1"});
  const std::string projectId = textAt(at(project, "project"), "id");
  ASSERT_FALSE(projectId.empty());
  // The same key with the same words gives back the first project, marked as replayed, instead of
  // making a second.
  json::Value again = demo.ok({"project", "add", "--name", "Kitchen", "--request-key", "kitchen-1"});
  EXPECT_EQ(textAt(at(again, "project"), "id"), projectId);
  EXPECT_EQ(at(again, "replayed"), json::Value(true));

  // Held in a variable so that both runs send exactly the same words under the key "k".
  const std::vector<std::string> add = {"task", "add", "--title", "Paint", "--project-id", projectId, "--request-key", "k"};
  const std::string taskId = textAt(at(demo.ok(add), "task"), "id");
  EXPECT_EQ(textAt(at(demo.ok(add), "task"), "id"), taskId);
  // The key "k" now comes with another title, which is a conflict and not a replay.
  finishedVelkin reused = demo.run({"task", "add", "--title", "Sand", "--request-key", "k"});
  EXPECT_EQ(reused.exit, 4);
  EXPECT_NE(reused.err.find("\"reason\":\"request_key_reused\""), std::string::npos) << reused.err;

  // One id only: the repeated add left no second task in the project.
  EXPECT_EQ(ids(demo.ok({"task", "list", "--project-id", projectId}), "tasks"), std::vector<std::string>{taskId});
  EXPECT_EQ(ids(demo.ok({"project", "list", "--query", "kitch"}), "projects"), std::vector<std::string>{projectId});
  EXPECT_EQ(ids(demo.ok({"project", "list"}), "projects"), (std::vector<std::string>{shedProject, projectId}));
}

// A follower that has read the backlog waits on the stream and ends with the next change.
TEST(Demo, AFollowerWaitingOnTheStreamGetsTheNextChange) {
  Demo demo("--sse");
  ASSERT_EQ(demo.error(), "");
  // Reads the seeded events first. The follower started next prints a single event, so it goes on
  // from where this run stopped; without this run it would find a backlog and end without waiting.
  finishedVelkin backlog = demo.run({"notifications", "--follow", "--once"});
  ASSERT_EQ(backlog.exit, 0) << backlog.err;
  EXPECT_EQ(lines(backlog.out).size(), 5u) << backlog.out;  // the seeded rows' events

  // Started without waiting for its end, because the change it waits for is made by another
  // command while it runs.
  testing::startedVelkin waiting = demo.start({"notifications", "--follow", "--once"});
  ASSERT_GT(waiting.pid, 0);
  // Gives the follower time to reach the stream, so that the new task arrives while it waits and
  // not as backlog.
  std::this_thread::sleep_for(300ms);
  const std::string id = textAt(at(demo.ok({"task", "add", "--title", "Call the plumber"}), "task"), "id");
  // The limit of 10 s lies below the 20 s of the poll, so a follower that ends in time was woken
  // by the change and not by the poll running out.
  finishedVelkin next = testing::finishVelkin(waiting, 10s);  // the long poll itself waits 20 s
  ASSERT_TRUE(next.ended) << "the follower did not end";
  EXPECT_EQ(next.exit, 0) << next.err;
  std::vector<std::string> got = lines(next.out);
  // Fatal, because the next line reads got[0].
  ASSERT_EQ(got.size(), 1u) << next.out;
  json::Value event = parsed(got[0]);
  EXPECT_EQ(textAt(event, "kind"), "task_created");
  EXPECT_EQ(textAt(event, "task_id"), id);
  EXPECT_EQ(textAt(event, "title"), "Call the plumber");
}

TEST(Demo, DocumentsImportAndExportAsInTheDocumentStore) {
  Demo demo("--json");
  ASSERT_EQ(demo.error(), "");
  base::testing::TempDir files;
  std::string text = "# Shed\n\n";
  // Adds 200 numbered lines, so a lost, doubled or reordered part would show in the comparison.
  // With the heading the text comes to 2298 bytes.
  for (int i = 0; i < 200; ++i) text += "- plank " + std::to_string(i) + "\n";
  base::testing::writeText(files / "shed.md", text);
  json::Value receipt = demo.ok({"document", "import", "--path", files / "shed.md"});
  const std::string id = textAt(receipt, "document_id");
  ASSERT_FALSE(id.empty());
  // The printed result is not needed: ok checks the exit, and the exported file is compared below.
  demo.ok({"document", "export", "--document-id", id, "--path", files / "back.md"});
  // Compares the whole text, including the newline at its end.
  EXPECT_EQ(base::testing::readText(files / "back.md"), text);
}

}  // namespace
}  // namespace velkin::cli
