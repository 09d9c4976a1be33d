/*
 * Checks the texts that lead a user from a tool name or a wrong verb to velkin commands. Expected
 * strings are written out in full, so a change of wording, order or punctuation fails here. Most
 * tests of command lookup use the fake catalogue; the last one builds a small set of verbs and
 * follows it through commandsOfVerbs into a finished hint. The helpers for matching, joining and
 * status hints are called directly.
 */
#include "cli/failures/tool_hints.h"

#include <gtest/gtest.h>

#include "cli/failures/failure_patterns.h"
#include "cli/testing/fake_commands.h"

namespace velkin::cli {
namespace {

// Only the tests that look for snake-case words or build on them need the tables made here; the
// others use the separate ToolCommands suite.
class ToolCommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildFailureTables(); }
};

struct WithCase {
  std::string hint;
  std::string message;
  std::string want;
};

TEST_F(ToolCommandsTest, WithToolCommands) {
  // The two endings differ by the number of tools that add a phrase, not by the number of
  // commands: five commands of one tool still take the singular.
  const std::string one = " for the call the message names";
  const std::string many = " for the calls the message names, in its order";
  // For list_events the catalogue's command comes first and the --follow form is added after it.
  // In the row with "velkin task getter" the hint only seems to name the command, so the sentence
  // is still added. In the row with get_task and list_tasks the hint covers the first tool, which
  // leaves one phrase and thus the singular ending.
  const WithCase cases[] = {
      {"", "set_task_status refused the status",
       "on the command line, run velkin task done, velkin task reopen or velkin task status" + one},
      {"", "call list_events", "on the command line, run velkin notifications list or velkin notifications --follow" + one},
      {"h", "get_task failed; get_task again", "h; on the command line, run velkin task get" + one},
      {"read it again with velkin task get --task-id <id>", "get_task", "read it again with velkin task get --task-id <id>"},
      {"see velkin task getter", "get_task", "see velkin task getter; on the command line, run velkin task get" + one},
      {"", "get_task and list_tasks", "on the command line, run velkin task get, and velkin task list" + many},
      {"", "list_tasks, then get_task", "on the command line, run velkin task list, and velkin task get" + many},
      {"", "move_to_workspace",
       "on the command line, run velkin task move, velkin project move, velkin goal move, velkin routine move or "
       "velkin document move" + one},
      // a hint naming one command of a tool covers the tool
      {"run velkin task reopen", "set_task_status", "run velkin task reopen"},
      {"run velkin task get", "get_task then list_tasks", "run velkin task get; on the command line, run velkin task list" + one},
      // a top-level verb's command is its name alone
      {"", "get_status", "on the command line, run velkin status" + one},
      // no tool, an unknown snake word, or a word that is not a whole lower-case snake word
      {"h", "task not found", "h"},
      {"h", "no_such_tool", "h"},
      {"h", "Get_task get_task2 xget_task", "h"},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(withToolCommands(c.hint, c.message, testing::fakeCommandsOf()), c.want) << c.message;
}

TEST_F(ToolCommandsTest, WithToolCommandsWithoutCatalogue) {
  // nullptr becomes an empty CommandsOf: get_task then has no commands and the hint stays as it
  // was, while list_events still gets the one command that does not come from the catalogue.
  EXPECT_EQ(withToolCommands("h", "get_task", nullptr), "h");
  EXPECT_EQ(withToolCommands("h", "list_events", nullptr),
            "h; on the command line, run velkin notifications --follow for the call the message names");
}

TEST(ToolCommands, NamesCommand) {
  struct Case {
    std::string text, command;
    bool want;
  };
  // In "velkin task getter or velkin task get" the first occurrence runs on into "t" and only the
  // second one counts. In "a_a_a" the occurrence at 0 is followed by "_", and the one at 2 ends
  // the text; a search resumed behind the whole first occurrence would start at 3 and miss it.
  const Case cases[] = {
      {"run velkin task get --task-id <id>", "velkin task get", true},
      {"velkin task get", "velkin task get", true},
      {"velkin task get.", "velkin task get", true},
      {"velkin task getX", "velkin task get", true},  // only lower case, "-" and "_" continue a word
      {"velkin task getter", "velkin task get", false},
      {"velkin task get_x", "velkin task get", false},
      {"velkin task get-x", "velkin task get", false},
      {"velkin task getter or velkin task get", "velkin task get", true},
      {"velkin task ge", "velkin task get", false},
      {"", "velkin task get", false},
      // the search resumes one character after an occurrence, so overlapping occurrences count
      {"a_a_a", "a_a", true},
  };
  for (const auto& c : cases) EXPECT_EQ(namesCommand(c.text, c.command), c.want) << c.text << " / " << c.command;
}

TEST(ToolCommands, OrList) {
  // The empty list must give an empty string, as there is no last item to put after "or".
  EXPECT_EQ(orList(std::vector<std::string>{}), "");
  EXPECT_EQ(orList(std::vector<std::string>{"a"}), "a");
  EXPECT_EQ(orList(std::vector<std::string>{"a", "b"}), "a or b");
  EXPECT_EQ(orList(std::vector<std::string>{"a", "b", "c", "d"}), "a, b, c or d");
}

TEST(ToolCommands, UnknownStatusHint) {
  // The hint of the reason "unknown_task_status", written out here. It stands last when a meaning
  // was recognised and first when none was.
  const std::string base =
      "read the workspace's statuses with velkin statuses list --workspace-id <id> and pass one of their ids or labels";
  auto input = [](std::string key, json::Value v) {
    json::Object o;
    o.set(std::move(key), std::move(v));
    return o;
  };
  struct Case {
    std::string tool;
    json::Object input;
    std::string want;
  };
  // "Done " is trimmed and lowered to done before it is compared. In the mixed array "blocked" is
  // no meaning and 3 is no string, so " STARTED" is the first hit and "done" is not reached. A
  // bare string under "statuses" is read like a list of one, while a bare number counts as no
  // value at all.
  const Case cases[] = {
      {"set_task_status", input("status", "Done "), "pass --meaning done for a meaning; or " + base},
      {"set_task_status", input("status", "Blocked"),
       base + ", or pass --meaning not_started, started, done or cancelled"},
      {"list_tasks", input("statuses", json::Array{"blocked", json::Value::numberText("3"), " STARTED", "done"}),
       "pass --meanings started for a meaning; or " + base},
      {"list_tasks", input("statuses", "cancelled"), "pass --meanings cancelled for a meaning; or " + base},
      {"list_tasks", input("statuses", json::Value::numberText("5")),
       base + ", or pass --meanings not_started, started, done or cancelled"},
      {"list_tasks", json::Object{}, base + ", or pass --meanings not_started, started, done or cancelled"},
      // the key belongs to the tool
      {"set_task_status", input("statuses", "done"), base + ", or pass --meaning not_started, started, done or cancelled"},
      {"get_task", input("status", "done"), base},
  };
  for (const auto& c : cases) EXPECT_EQ(unknownStatusHint(c.tool, c.input), c.want) << c.tool;
}

TEST(ToolCommands, VerbRefusal) {
  const std::vector<std::string> documentVerbs = {"get", "list", "append", "replace"};
  // import and export are not among the names passed in; the refusal adds them for this noun,
  // after the others.
  Error e = verbRefusal("missing", "document", documentVerbs);
  EXPECT_EQ(e.exit, 2);
  EXPECT_EQ(e.code, "usage");
  EXPECT_EQ(e.message,
            "missing verb for document; verbs: get, list, append, replace, import, export; run velkin help document");
  EXPECT_TRUE(e.reason.empty());
  EXPECT_TRUE(e.hint.empty());

  // For another noun the message lists just the names it was given.
  const std::vector<std::string> taskVerbs = {"add", "get", "list"};
  EXPECT_EQ(verbRefusal("unknown", "task", taskVerbs).message,
            "unknown verb for task; verbs: add, get, list; run velkin help task");
}

// A verb keeps views of its texts: literals here, as in the catalogue.
verbSpec fakeVerb(std::string_view noun, std::string_view name, std::string_view tool) {
  verbSpec v;
  v.noun = noun;
  v.name = name;
  v.tool = tool;
  return v;
}

TEST_F(ToolCommandsTest, FromCatalogueVerbs) {
  // An empty noun makes a top-level verb, whose command is the name alone: "status".
  const verbSpec status = fakeVerb("", "status", "get_status");
  const verbSpec done = fakeVerb("task", "done", "set_task_status");
  const verbSpec get = fakeVerb("task", "get", "get_task");
  const verbSpec setStatus = fakeVerb("task", "status", "set_task_status");
  const verbSpec limits = fakeVerb("workspace", "limits", "get_status");
  // The two verbs of each shared tool stand apart, so the lists below show that commands are
  // grouped by tool and still keep the order of this array.
  const verbSpec* verbs[] = {&status, &done, &get, &setStatus, &limits};
  CommandsOf commandsOf = commandsOfVerbs(verbs);
  EXPECT_EQ(commandsOf("set_task_status"), (std::vector<std::string>{"task done", "task status"}));
  EXPECT_EQ(commandsOf("get_status"), (std::vector<std::string>{"status", "workspace limits"}));
  // A tool that no verb calls gives an empty list, which is what makes withToolCommands pass over
  // a word.
  EXPECT_TRUE(commandsOf("list_tasks").empty());
  EXPECT_EQ(withToolCommands("", "get_status", commandsOf),
            "on the command line, run velkin status or velkin workspace limits for the call the message names");

  // The overload for a verb must depend on its tool alone, so the noun and name of setStatus make
  // no difference.
  EXPECT_EQ(unknownStatusHint(setStatus, json::Object{}), unknownStatusHint("set_task_status", json::Object{}));

  // The verbs were made for the noun "task", yet the refusal speaks of document: it takes the noun
  // from the nounSpec and only the names from its verbs. The order get, done is the one given
  // here, not that of the array above.
  nounSpec document{"document", "documents", 2, {&get, &done}};
  EXPECT_EQ(verbRefusal("unknown", document).message,
            "unknown verb for document; verbs: get, done, import, export; run velkin help document");
}

}  // namespace
}  // namespace velkin::cli
