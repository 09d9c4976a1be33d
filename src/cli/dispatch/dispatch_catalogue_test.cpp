/*
 * Runs whole command lines through the harness and checks how nouns, verbs, groups and default
 * verbs are routed. One table gives the words, exit code, message, recorded command and standard
 * output, and a loop runs the rows, each in a harness of its own. Standard error carries both the
 * failure envelope and the debug events, so envelopeMessage separates the two. The catalogue has
 * to be built before the table, because the expected help texts are taken from it.
 */
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "cli/catalogue/catalogue.h"
#include "cli/help/help_catalogue.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

struct dispatchCase {
  std::vector<std::string> args;
  int exit;
  std::string message;  // the envelope's message; empty when the command succeeds
  std::string command;  // the command that ran, as the finish event names it
  std::string out;      // standard output
};

// The message of the failure envelope among the lines of standard error.
std::string envelopeMessage(const std::string& err) {
  for (const std::string& line : linesOf(err)) {
    json::Parsed p = json::parse(line);
    // Debug events are JSON objects on the same stream, and their "event" key sets them apart from
    // the envelope. Lines that are no JSON object are passed over as well.
    if (!p || !p.value->isObject() || p.value->asObject().contains("event")) continue;
    const json::Value* m = p.value->asObject().find("message");
    if (m && m->isString()) return m->asString();
  }
  // A run without an envelope gives an empty text, which is what the rows for successful commands
  // expect.
  return "";
}

TEST(DispatchCatalogue, NounsVerbsGroupsAndDefaults) {
  // findNoun reads the catalogue, and its results are dereferenced at once, so the build must come
  // first.
  startup::buildCatalogues();
  const nounSpec& setup = *findNoun("setup");
  const nounSpec& workspace = *findNoun("workspace");
  const nounSpec& task = *findNoun("task");
  // Verbs reach the sign-in step, which the harness's empty configuration lacks.
  const std::string notSignedIn = "not signed in; run velkin login";
  const std::string taskVerbs =
      "claim, release, list, get, add, edit, done, reopen, status, archive, restore, assign, move";
  // Exit 5 with the sign-in message shows that the words were routed and their flags accepted,
  // since routing and flag errors end in exit 2 before that step. "setup" and "setup --json" both
  // record "setup show", the default verb, while "task --json" has no default and is refused. A
  // flag for output works before the noun and after the verb. The date 2025-02-29 has the right
  // shape but does not exist, as 2025 is no leap year.
  const dispatchCase cases[] = {
      {{"setup"}, 5, notSignedIn, "setup show", ""},
      {{"setup", "--json"}, 5, notSignedIn, "setup show", ""},
      {{"setup", "--help"}, 0, "", "setup", nounHelp(setup)},
      {{"task", "-h"}, 0, "", "task", nounHelp(task)},
      {{"profile"}, 2, "missing verb for profile; verbs: get, edit; run velkin help profile", "profile", ""},
      {{"document"}, 2,
       "missing verb for document; verbs: list, get, add, edit, append, replace, archive, restore, attach, detach, "
       "history, revert, move, import, export; run velkin help document",
       "document", ""},
      {{"document", "export"}, 2, "missing --document-id; run velkin document export --help", "document export", ""},
      {{"document", "import", "--path", "x"}, 2,
       "the file's ending names no format; pass --format markdown or --format csv", "document import", ""},
      {{"workspace", "hook"}, 0, "", "workspace", groupHelp(workspace, "hook")},
      {{"workspace", "hook", "--help"}, 0, "", "workspace", groupHelp(workspace, "hook")},
      {{"workspace", "hook", "x"}, 2,
       "unknown verb for workspace; verbs: list, add, edit, archive, restore, format, hook add, hook edit, hook "
       "remove, invite, revoke, join, members, role, remove, leave, activity, seen; run velkin help workspace",
       "workspace", ""},
      {{"workspace", "hook", "add", "--help"}, 0, "", "workspace hook add",
       verbHelp(*findVerb("workspace", "hook add"))},
      {{"workspace", "hook", "add", "--workspace-id", "w", "--moment", "done", "--text", "t"}, 5, notSignedIn,
       "workspace hook add", ""},
      {{"workspace", "remove", "--workspace-id", "w", "--account-id", "a"}, 5, notSignedIn, "workspace remove", ""},
      {{"task", "bogus"}, 2, "unknown verb for task; verbs: " + taskVerbs + "; run velkin help task", "task", ""},
      {{"task", "--json"}, 2, "unknown verb for task; verbs: " + taskVerbs + "; run velkin help task", "task", ""},
      {{"status"}, 5, notSignedIn, "status", ""},
      {{"status", "--help"}, 0, "", "status", verbHelp(*findTopLevelVerb("status"))},
      {{"evening", "now"}, 2, "unexpected argument; run velkin evening --help", "evening", ""},
      {{"task", "list", "--colour", "x"}, 2, "unknown flag --colour; run velkin task list --help", "task list", ""},
      {{"--json", "task", "list"}, 5, notSignedIn, "task list", ""},
      {{"task", "list", "--json"}, 5, notSignedIn, "task list", ""},
      {{"profile", "get", "--date", "2025-02-29"}, 2, "--date must be a YYYY-MM-DD date", "profile get", ""},
  };
  for (const dispatchCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // Puts the row's words into the message of a failed expectation, which would otherwise show
    // only the loop body.
    SCOPED_TRACE(line);
    RunHarness h;
    // The command column is checked through the finish event, which needs debug output. The flag
    // goes before the row's words, where it belongs to the root and cannot be mistaken for a verb
    // or a verb's flag.
    std::vector<std::string> args = {"--debug"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(h.run(args), c.exit);
    EXPECT_EQ(h.stdoutText(), c.out);
    std::string err = h.stderrText();
    // The closing quote is part of the searched text, so an expected "task" does not match a
    // recorded "task list".
    EXPECT_NE(err.find("\"command\":\"" + c.command + "\""), std::string::npos) << err;
    EXPECT_EQ(envelopeMessage(err), c.message) << err;
  }
}

}  // namespace
}  // namespace velkin::cli
