// The topic choice of velkin help and its refusals.
#include "cli/help/help_topic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/help/help.h"
#include "cli/help/help_catalogue.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// The whole stderr line expected of a usage failure. The message is inserted without JSON
// escaping, so it must hold no quotes or backslashes. The newline is a separate ordinary literal
// because a raw string would keep the backslash as text.
std::string usageLine(const std::string& message) {
  return R"({"code":"usage","reason":"usage","message":")" + message + R"(","data":{}})" "\n";
}

TEST(HelpTopic, ChoosesTheText) {
  // The table below reads nouns and verbs directly, before a harness runs, and dereferences the
  // lookups, so the catalogue has to be built first.
  startup::buildCatalogues();
  const nounSpec& workspace = *findNoun("workspace");
  struct topicCase {
    std::vector<std::string> words;
    std::string want;
  };
  // Surplus words after a settled topic are ignored, as in "tools task" or "logout extra".
  // "document import" gives the command's own text, while "document get" gives the verb's.
  const topicCase cases[] = {
      {{}, rootHelp()},
      {{"tools", "task"}, toolsHelp()},
      {{"exit-codes", "x"}, exitCodesHelp()},
      {{"login"}, ownCommandHelp("login")},
      {{"logout", "extra"}, ownCommandHelp("logout")},
      {{"tool"}, ownCommandHelp("tool")},
      {{"whoami"}, ownCommandHelp("whoami")},
      {{"instructions"}, ownCommandHelp("instructions")},
      {{"notifications"}, ownCommandHelp("notifications")},
      {{"document", "import"}, ownCommandHelp("document import")},
      {{"document"}, nounHelp(*findNoun("document"))},
      {{"document", "get"}, verbHelp(*findVerb("document", "get"))},
      {{"workspace"}, nounHelp(workspace)},
      {{"workspace", "hook"}, groupHelp(workspace, "hook")},
      {{"workspace", "hook", "add"}, verbHelp(*findVerb("workspace", "hook add"))},
      {{"workspace", "hook", "add", "more"}, verbHelp(*findVerb("workspace", "hook add"))},
      // A one-word verb with words after it.
      {{"task", "list", "extra"}, verbHelp(*findVerb("task", "list"))},
      {{"status"}, verbHelp(*findTopLevelVerb("status"))},
      {{"evening", "x"}, verbHelp(*findTopLevelVerb("evening"))},
  };
  for (const topicCase& c : cases) {
    std::vector<std::string> args = {"help"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    // Joins the words into a label, so a failed check shows which case it was.
    std::string line;
    for (const std::string& a : args) line += a + " ";
    RunHarness h;
    EXPECT_EQ(h.run(args), 0) << line;
    EXPECT_EQ(h.stdoutText(), c.want) << line;
    EXPECT_EQ(h.stderrText(), "") << line;
  }
}

TEST(HelpTopic, RefusesUnknownTopics) {
  // Compared as part of the whole message, so the order counts and a new workspace verb must be
  // added at its place. Two-word verbs are listed by their full names.
  const std::string workspaceVerbs =
      "list, add, edit, archive, restore, format, hook add, hook edit, hook remove, invite, revoke, join, members, "
      "role, remove, leave, activity, seen";
  struct refusalCase {
    std::vector<std::string> words;
    std::string message;
  };
  // "Task" shows that topics are case-sensitive, "velkin_status" that a tool's name is no topic,
  // and "imports" that a verb must match in full. Under a known noun the refusal lists that noun's
  // verbs; otherwise it points to velkin help.
  const refusalCase cases[] = {
      {{"nonsense"}, "unknown help topic; run velkin help"},
      {{"Task"}, "unknown help topic; run velkin help"},
      {{"help"}, "unknown help topic; run velkin help"},
      {{"--help"}, "unknown help topic; run velkin help"},
      {{"velkin_status"}, "unknown help topic; run velkin help"},
      {{"workspace", "nonsense"}, "unknown verb for workspace; verbs: " + workspaceVerbs + "; run velkin help workspace"},
      // A group word is a topic only alone.
      {{"workspace", "hook", "nonsense"},
       "unknown verb for workspace; verbs: " + workspaceVerbs + "; run velkin help workspace"},
      {{"document", "imports"},
       "unknown verb for document; verbs: list, get, add, edit, append, replace, archive, restore, attach, detach, "
       "history, revert, move, import, export; run velkin help document"},
  };
  for (const refusalCase& c : cases) {
    std::vector<std::string> args = {"help"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    RunHarness h;
    // A refusal exits 2 and leaves stdout empty, so a script reading stdout gets no partial help.
    EXPECT_EQ(h.run(args), 2) << c.words[0];
    EXPECT_EQ(h.stdoutText(), "") << c.words[0];
    EXPECT_EQ(h.stderrText(), usageLine(c.message)) << c.words[0];
  }
}

TEST(HelpTopic, OwnCommandTextsEndWithTheGlobalFlags) {
  for (const char* command : {"login", "logout", "version", "tool", "document import", "document export", "whoami",
                              "notifications", "instructions"}) {
    EXPECT_TRUE(hasCommandHelp(command)) << command;
    std::string text = commandHelp(command);
    // Compares the first word alone: for "document import" the blank is at 8, so substr gives
    // "document". "login" has no blank, find returns npos and substr keeps the whole word.
    EXPECT_TRUE(text.starts_with("Usage: velkin " + std::string(command).substr(0, std::string(command).find(' '))))
        << command;
    EXPECT_TRUE(text.ends_with("\n")) << command;
    // The text already ends with a newline, so the added one makes a blank line before the flags.
    EXPECT_EQ(ownCommandHelp(command), text + "\n" + globalFlagsHelp()) << command;
  }
  // Names must match exactly: "document" is no own command though "document import" is, and
  // "Login" differs by case.
  for (const char* other : {"", "help", "document", "status", "task list", "Login"}) {
    EXPECT_FALSE(hasCommandHelp(other)) << other;
    EXPECT_EQ(commandHelp(other), "") << other;
  }
}

}  // namespace
}  // namespace velkin::cli
