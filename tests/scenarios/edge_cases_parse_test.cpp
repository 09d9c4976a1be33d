// Edge cases of verb-call parsing and of the catalogue's hints, on the real catalogue.
#include <gtest/gtest.h>

#include "cli/catalogue/catalogue.h"
#include "cli/verbs/parse.h"
#include "cli/failures/server_error.h"
#include "startup/startup.h"
#include "cli/failures/tool_hints.h"
#include "cli/testing/verb_testing.h"

namespace velkin::cli {
namespace {

// Turns command-line words into the JSON a verb would send, without a server, and checks the exact
// text or the exact refusal. The suite builds the real catalogue once; run() looks the verb up
// there and hands it to parse(), which fills an invocation and returns a Result that is true only
// on an error. The last test uses the same catalogue the other way round, from the tool names in a
// server message to the commands that call them.
class EdgeCasesParse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startup::buildCatalogues(); }

  static Result run(const std::string& noun, const std::string& verb, const Args& words, invocation& call) {
    const verbSpec* v = findVerb(noun, verb);
    if (!v) {
      ADD_FAILURE() << "no verb " << noun << " " << verb;
      // ADD_FAILURE does not leave the function, so an error is returned as well; otherwise the
      // null verb would be dereferenced below.
      return usageError("no verb");
    }
    // Standard input is empty, so nothing in a case can come from there.
    App app = testApp(std::make_shared<base::StringReader>(""));
    return parse(app, *v, words, call);
  }
};

// In the refused cases json stays empty and the expected message stands beside the struct.
struct sentCase {
  std::string noun, verb;
  Args words;
  std::string json;
};

TEST_F(EdgeCasesParse, WhatVerbsSend) {
  // Verbs add fixed fields and rename flags: step claim turns --step-id into item_id and adds
  // item_kind. A fixed field beats the same field in --input: review reopen is given "finish" and
  // sends "reopen", and dependency clear is given remove false and sends true. Keys are expected
  // in sorted order, in nested objects too. The step skip case passes its own request key, which
  // keeps the expected text constant.
  const sentCase cases[] = {
      // a step is claimed for one day; a task's claim has no date
      {"step", "claim", {"--step-id", "s", "--date", "2025-03-01"},
       R"({"date":"2025-03-01","item_id":"s","item_kind":"routine_step"})"},
      {"step", "release", {"--step-id", "s", "--date", "2025-03-01", "--force"},
       R"({"date":"2025-03-01","force":true,"item_id":"s","item_kind":"routine_step"})"},
      {"task", "claim", {"--task-id", "t"}, R"({"item_id":"t","item_kind":"task"})"},
      // task status sends the meaning given
      {"task", "status", {"--task-id", "t", "--expected-revision", "1", "--meaning", "cancelled"},
       R"({"expected_revision":1,"meaning":"cancelled","task_id":"t"})"},
      {"task", "reopen", {"--task-id", "t", "--expected-revision", "1"},
       R"({"expected_revision":1,"meaning":"not_started","task_id":"t"})"},
      {"review", "reopen", {"--date", "2025-03-01", "--expected-revision", "2", "--input", R"({"action":"finish"})"},
       R"({"action":"reopen","date":"2025-03-01","expected_revision":2})"},
      {"workspace", "remove", {"--workspace-id", "w", "--account-id", "a"},
       R"({"account_id":"a","removed":true,"workspace_id":"w"})"},
      {"workspace", "hook remove", {"--hook-id", "h", "--expected-revision", "3"},
       R"({"expected_revision":3,"hook_id":"h","remove":true})"},
      {"category", "clear", {"--input", R"({"items":[{"kind":"task","id":"t"}]})"},
       R"({"clear":true,"items":[{"id":"t","kind":"task"}]})"},
      {"queue", "pause", {"--queue-id", "q", "--expected-revision", "1", "--workspace-id", "w"},
       R"({"expected_revision":1,"paused":true,"queue_id":"q","workspace_id":"w"})"},
      {"dependency", "clear", {"--input", R"({"remove":false})"}, R"({"remove":true})"},
      {"journal", "private", {"--entry-id", "e", "--expected-revision", "1"},
       R"({"entry_id":"e","expected_revision":1,"private":true})"},
      {"step", "skip", {"--step-id", "s", "--date", "2025-03-01", "--request-key", "k"},
       R"({"date":"2025-03-01","request_key":"k","state":"skipped","step_id":"s"})"},
  };
  for (const sentCase& c : cases) {
    SCOPED_TRACE(c.noun + " " + c.verb);
    // A new invocation for each case, so no field set by the previous verb can reach this one's
    // JSON.
    invocation call;
    Result e = run(c.noun, c.verb, c.words, call);
    ASSERT_FALSE(e) << e->message;
    EXPECT_EQ(call.encoded.text(), c.json);
  }
}

TEST_F(EdgeCasesParse, RefusedCalls) {
  // A value inside --input counts like its flag, so anchor_date there clashes with --today. A flag
  // that exists for a sibling verb is still unknown here: --account-id belongs to workspace
  // remove, not to workspace leave. A field the verb does not send is refused in --input instead
  // of being dropped, and an empty --role is not taken as absent.
  const std::pair<sentCase, std::string> cases[] = {
      {{"review", "finish", {"--today", "--date", "2025-03-01", "--expected-revision", "1"}, ""},
       "pass either --date or --today, not both"},
      {{"review", "finish", {"--expected-revision", "1"}, ""}, "pass --date YYYY-MM-DD or --today"},
      {{"template", "start", {"--today", "--input", R"({"anchor_date":"2025-03-01"})"}, ""},
       "pass either --anchor-date or --today, not both"},
      {{"status", "", {"--query", "x"}, ""}, "unknown flag --query; run velkin status --help"},
      {{"workspace", "leave", {"--workspace-id", "w", "--account-id", "a"}, ""},
       "unknown flag --account-id; run velkin workspace leave --help"},
      {{"hook", "remove", {"--hook-id", "h", "--expected-revision", "1", "--text", "t"}, ""},
       "unknown flag --text; run velkin hook remove --help"},
      {{"area", "unfile", {"--life-area-id", "a"}, ""}, "unknown flag --life-area-id; run velkin area unfile --help"},
      {{"category", "edit", {"--category-id", "c", "--expected-revision", "1", "--input", R"({"workspace_id":"w"})"},
        ""},
       "--input carries workspace_id, which velkin category edit never sends"},
      {{"workspace", "role", {"--workspace-id", "w", "--account-id", "a", "--role", ""}, ""},
       "--role must not be empty; run velkin workspace role --help"},
  };
  for (const auto& [c, message] : cases) {
    SCOPED_TRACE(c.noun + " " + c.verb);
    invocation call;
    Result e;
    // An empty verb marks a command of one word, such as status, which has its own lookup and so
    // cannot go through run().
    if (c.verb.empty()) {
      App app = testApp(std::make_shared<base::StringReader>(""));
      e = parse(app, *findTopLevelVerb(c.noun), c.words, call);
    } else {
      e = run(c.noun, c.verb, c.words, call);
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->exit, 2);
    EXPECT_EQ(e->code, "usage");
    EXPECT_EQ(e->message, message);
  }
}

// The generated request key counts towards the input limit.
TEST_F(EdgeCasesParse, TheLimitHoldsWithTheGeneratedRequestKey) {
  // The framing is 29 characters of JSON plus 36 for the generated key, 65 together. A title of
  // inputLimit - 65 plain letters, which need no escaping, therefore fills the limit exactly.
  const size_t framing = std::string(R"({"request_key":"","title":""})").size() + 36;
  invocation call;
  ASSERT_FALSE(run("task", "add", {"--title", std::string(inputLimit - framing, 't')}, call));
  EXPECT_TRUE(call.generated);
  // An exact match also proves the key's length: a key of another size would move the total off
  // the limit.
  EXPECT_EQ(call.encoded.text().size(), inputLimit);

  // One more letter goes over the limit. The refusal shows that the size is measured with the key
  // included, since title and field names alone would still fit.
  Result e = run("task", "add", {"--title", std::string(inputLimit - framing + 1, 't')}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "input too large: at most 60 KB (the server's request limit is 64 KB)");
}

TEST_F(EdgeCasesParse, HintsNameTheCatalogueCommands) {
  const std::string one = " for the call the message names";
  // The first argument is the hint so far, the second the message searched for tool names. A tool
  // behind several verbs lists them all, joined with "or".
  EXPECT_EQ(withToolCommands("", "set_task_status refused it", commandsOf),
            "on the command line, run velkin task done, velkin task reopen or velkin task status" + one);
  EXPECT_EQ(withToolCommands("", "move_to_workspace", commandsOf),
            "on the command line, run velkin task move, velkin project move, velkin routine move, velkin goal move or "
            "velkin document move" + one);
  // The tool is named twice but its command appears once, and the ending stays singular.
  EXPECT_EQ(withToolCommands("", "list_events, then list_events", commandsOf),
            "on the command line, run velkin notifications --follow" + one);
  // Two different tools give an "and" and the plural ending, in the order in which the message
  // names them.
  EXPECT_EQ(withToolCommands("", "get_task and then list_tasks", commandsOf),
            "on the command line, run velkin task get, and velkin task list for the calls the message names, in its "
            "order");
  // A hint that already holds a velkin command is left as it is, even though the message names a
  // tool.
  EXPECT_EQ(withToolCommands("read it again with velkin task get --task-id <id>", "get_task", commandsOf),
            "read it again with velkin task get --task-id <id>");

  // The code, reason and reference are read from the brackets at the end of the message. Here
  // conflict gives exit 4, and since no tool is named, the hint speaks of the noun's get or list
  // verb in general.
  Error e = parseToolError("the task was changed (code=conflict, reason=stale_revision, reference=" +
                               std::string(32, 'a') + ")",
                           commandsOf);
  EXPECT_EQ(e.exit, 4);
  EXPECT_EQ(e.hint, "read it again with the get or list verb of its noun, then send the command with the new revision");
}

}  // namespace
}  // namespace velkin::cli
