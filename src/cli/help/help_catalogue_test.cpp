// Noun, group and verb help built from the catalogue: layout rules and every entry of the catalogue.
#include "cli/help/help_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/catalogue/fields.h"
#include "cli/help/help.h"
#include "cli/testing/run_harness.h"
#include "tooldocs/tool_docs.h"

namespace velkin::cli {
namespace {

// Builds the catalogues the tests share and looks verbs up by noun and name, where an empty noun
// means a top-level verb. The verbs are handed out as const references, so a test that needs
// another shape copies the verbSpec and changes the copy.
class HelpCatalogue : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, since every lookup below reads the catalogues.
  static void SetUpTestSuite() { startup::buildCatalogues(); }

  static const verbSpec& verbOf(const std::string& noun, const std::string& name) {
    const verbSpec* v = noun.empty() ? findTopLevelVerb(name) : findVerb(noun, name);
    EXPECT_NE(v, nullptr) << noun << " " << name;
    return *v;
  }
};

// The line of the help that starts with the text, or "" when none does.
std::string lineStarting(const std::string& help, const std::string& start) {
  for (const std::string& line : linesOf(help))
    if (line.starts_with(start)) return line;
  return "";
}

// The lines between "Flags:" and the first empty line after it.
std::vector<std::string> flagLines(const std::string& help) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& line : linesOf(help)) {
    // The header is tested last, so in becomes true only after its own line has passed and
    // "Flags:" is not collected.
    if (in && line.empty()) break;
    if (in) out.push_back(line);
    if (line == "Flags:") in = true;
  }
  return out;
}

TEST_F(HelpCatalogue, FlagKindTexts) {
  struct kindCase {
    std::string noun, verb, line;
  };
  // Each entry is the start of a line, so the description may go on after it. The blanks count:
  // the description starts at byte 30, and "scheduled-days N (repeat)" fills the 25 flag
  // characters exactly.
  const kindCase cases[] = {
      {"task", "add", "  --title text                (required) Concise task title"},
      {"task", "add", "  --due-date YYYY-MM-DD       Optional civil due date"},
      {"task", "add", "  --private                   Only in a shared workspace"},
      {"task", "claim", "  --lease-minutes N           Minutes the claim lasts"},
      {"goal", "add", "  --target-value N            Optional measure target"},
      {"project", "list", "  --statuses text (repeat)    Statuses to include"},
      {"step", "save", "  --scheduled-days N (repeat) Weekday pins"},
      // A comma list shows the comma form instead of the list kind.
      {"memory", "portrait", "  --drew-on ID[,ID...]        (required) The ids of every remembered fact"},
      // A flag text of 25 characters or more is followed by one blank.
      {"queue", "add", "  --reference-document-ids text (repeat) Refe"},
      // An object field is carried by --input and named in its line.
      {"task", "add", "  (--input) share_with        Only in a shared workspace"},
      {"task", "add", "  --input JSON|@file|-        JSON object merged under the flags (flags win); carries share_with."},
  };
  for (const kindCase& c : cases) {
    std::string help = verbHelp(verbOf(c.noun, c.verb));
    EXPECT_NE(lineStarting(help, c.line), "") << c.noun << " " << c.verb << ": " << c.line;
  }
}

TEST_F(HelpCatalogue, CommaListWinsOverDateAndDateOverKind) {
  verbSpec v = verbOf("task", "add");
  // The list holds field names separated by a blank. Without it due_date would show YYYY-MM-DD and
  // title would show text, so the two lines cover both the date and the kind being overruled.
  v.commas = "due_date title";
  std::string help = verbHelp(v);
  EXPECT_NE(lineStarting(help, "  --due-date ID[,ID...]       Optional"), "");
  EXPECT_NE(lineStarting(help, "  --title ID[,ID...]          (required) "), "");
}

TEST_F(HelpCatalogue, RequiredMarks) {
  std::string add = verbHelp(verbOf("task", "add"));
  // The record requires the request key, which is generated when omitted: no mark.
  EXPECT_EQ(lineStarting(add, "  --request-key text          "),
            "  --request-key text          Unique key for this capture, 1 to 128 characters. Reuse exactly on "
            "retries; use a new key for a new task. Generated (a UUID) when omitted.");
  EXPECT_NE(lineStarting(add, "  --note text                 Optional"), "");

  // A key in the verb's own list is marked even when the record leaves it optional.
  verbSpec v = verbOf("task", "add");
  // Naming request_key here shows that the verb's own list overrules the exemption the key has
  // when only the record requires it.
  v.require = "note request_key";
  std::string marked = verbHelp(v);
  EXPECT_NE(lineStarting(marked, "  --note text                 (required) Optional"), "");
  EXPECT_NE(lineStarting(marked, "  --request-key text          (required) Unique key"), "");
}

TEST_F(HelpCatalogue, LongFlagNameIsNotCut) {
  verbSpec v = verbOf("task", "add");
  const std::string longName(30, 'x');
  // Set under the field's name, the new flag name replaces the one taken from the record; it is
  // given without its dashes.
  v.flags.set("title", longName);
  std::string line = lineStarting(verbHelp(v), "  --" + std::string(30, 'x'));
  // The 30 letters and " text" make 35 characters, more than the column of 25, so one blank
  // follows and the description moves right.
  EXPECT_EQ(line, "  --" + std::string(30, 'x') + " text (required) Concise task title, 1 to 200 characters.");
}

TEST_F(HelpCatalogue, TextFieldTodayAndQuestionLines) {
  std::string portrait = verbHelp(verbOf("memory", "portrait"));
  EXPECT_EQ(lineStarting(portrait, "  --file"),
            "  --file PATH                 Read content from PATH, or from standard input with -.");
  EXPECT_EQ(lineStarting(portrait, "  --remove"),
            "  --remove                    Send content empty, which removes it; takes no --file or --drew-on.");
  // content is this verb's text field and is sent through --file and --remove, so a --content line
  // would offer a second way to give it. The work session gets no line in any verb's help.
  for (const std::string& line : flagLines(portrait)) {
    EXPECT_FALSE(line.starts_with("  --content")) << line;
    EXPECT_FALSE(line.starts_with("  --work-session")) << line;
  }
  // The remark stands on its own line under the usage line.
  const std::vector<std::string> lines = linesOf(portrait);
  // The iterator is needed for more than the line itself: the next two entries must be the remark
  // and then the empty line before the call note.
  auto usage = std::find(lines.begin(), lines.end(), "Usage: velkin memory portrait [flags]");
  ASSERT_NE(usage, lines.end());
  EXPECT_EQ(*(usage + 1), verbOf("memory", "portrait").remark);
  EXPECT_EQ(*(usage + 2), "");

  // The line is written even when no field is cleared with the text.
  verbSpec bare = verbOf("memory", "portrait");
  bare.cleared = {};
  EXPECT_EQ(lineStarting(verbHelp(bare), "  --remove"),
            "  --remove                    Send content empty, which removes it; takes no --file or .");

  // The field named in the line comes from the verb's today entry, here date.
  EXPECT_EQ(lineStarting(verbHelp(verbOf("plan", "save")), "  --today"),
            "  --today                     Fill date with today from the saved profile (one get_profile read first).");
  EXPECT_EQ(lineStarting(verbHelp(verbOf("memory", "forget")), "  --yes"),
            "  --yes                       Send without asking: on a terminal the verb asks first, and only yes sends "
            "it.");
}

TEST_F(HelpCatalogue, FixedText) {
  // A string value appears without quotes, and the next check shows a boolean written as a word.
  EXPECT_EQ(fixedText(verbOf("task", "claim")), "item_kind=task");
  EXPECT_EQ(fixedText(verbOf("task", "archive")), "archived=true");
  EXPECT_EQ(fixedText(verbOf("document", "move")), "item_kind=document, share_notes=false");
  EXPECT_EQ(fixedText(verbOf("task", "list")), "");
  // The items are ordered, not the keys: "a1=" comes before "a=".
  verbSpec v;
  v.fixed.set("a", fixedValue::of("x"));
  v.fixed.set("a1", fixedValue::of(true));
  v.fixed.set("B", fixedValue::of(false));
  // Byte order puts the capital B before the small letters. Between the other two the second byte
  // decides, where "1" sorts before "=".
  EXPECT_EQ(fixedText(v), "B=false, a1=true, a=x");

  std::string help = verbHelp(verbOf("document", "move"));
  // The two leading line feeds check that an empty line separates the sentence from the flag list.
  EXPECT_NE(help.find("\n\nThis verb sets item_kind=document, share_notes=false.\n"), std::string::npos);
  // A value the verb sets must not be offered as a flag as well, so neither fixed field may have a
  // line.
  EXPECT_EQ(lineStarting(help, "  --item-kind"), "");
  EXPECT_EQ(lineStarting(help, "  --share-notes"), "");
}

TEST_F(HelpCatalogue, ToolDocumentationParagraph) {
  for (const verbSpec* v : catalogueVerbs()) {
    std::string help = verbHelp(*v);
    std::string title = "velkin " + v->command() + ": " + std::string(v->summary) + "\n\n";
    ASSERT_TRUE(help.starts_with(title)) << v->command();
    std::string_view doc = tooldocs::toolDoc(v->tool);
    // Holds what must stand directly after the title: the tool's paragraph and then the usage
    // line, or the usage line at once when the tool has no text.
    std::string next = doc.empty() ? "Usage: " : std::string(v->tool) + ": " + std::string(doc) + "\n\nUsage: ";
    EXPECT_EQ(help.substr(title.size(), next.size()), next) << v->command();
  }
  // Without a text the usage line follows the title directly.
  verbSpec v = verbOf("task", "claim");
  // Only the tool name changes, to one without documentation, so the title and the usage line
  // still read as those of task claim.
  v.tool = "no_such_tool";
  EXPECT_TRUE(verbHelp(v).starts_with("velkin task claim: " + std::string(v.summary) + "\n\nUsage: velkin task claim [flags]\n"));
}

// Every verb's flag list names each field that gets a flag once, in field order, and nothing else.
TEST_F(HelpCatalogue, EveryVerbListsItsFlagsInFieldOrder) {
  for (const verbSpec* v : catalogueVerbs()) {
    SCOPED_TRACE(v->command());
    std::vector<std::string> want;
    for (const field& f : v->fields()) {
      // Repeats the skip rule of verbHelp; a field newly left out of the help has to be added here
      // too.
      if (v->isFixed(f.json) || f.json == "work_session" || v->omitted(f.json) || f.json == v->text) continue;
      want.push_back(f.kind == fieldKind::object ? "(--input) " + f.json : "--" + f.flag);
    }
    // These follow the fields in the order verbHelp writes them, with --input last; the comparison
    // below depends on that order.
    if (!v->today.empty()) want.push_back("--today");
    if (!v->confirm.empty()) want.push_back("--yes");
    if (!v->text.empty()) {
      want.push_back("--file");
      want.push_back("--remove");
    }
    want.push_back("--input");
    std::vector<std::string> got;
    for (const std::string& line : flagLines(verbHelp(*v))) {
      ASSERT_TRUE(line.starts_with("  --") || line.starts_with("  (--input) ")) << line;
      std::string rest = line.substr(2);
      // "(--input) " is 10 bytes and holds a blank itself, so the search starts behind it:
      // "(--input) share_with   Only" is cut to "(--input) share_with". A flag line is cut at its
      // first blank, which drops the value shape.
      size_t end = rest.starts_with("(--input) ") ? rest.find(' ', 10) : rest.find(' ');
      got.push_back(rest.substr(0, end));
    }
    // Comparing whole vectors catches a missing, extra, repeated or misplaced line alike.
    EXPECT_EQ(got, want);
    std::string help = verbHelp(*v);
    // The leading line feeds check that an empty line stands before the global flags, which must
    // be the last thing printed.
    EXPECT_TRUE(help.ends_with("\n\n" + globalFlagsHelp()));
    // Compared both ways: the sentence must appear for a verb that omits fields and must be absent
    // for any other.
    EXPECT_EQ(help.find("This verb never sends") != std::string::npos, !v->omit.empty());
    EXPECT_EQ(help.find("This verb sets") != std::string::npos, !v->fixed.empty());
  }
}

// Every help word the command line accepts prints the same text on stdout only, with exit 0.
TEST_F(HelpCatalogue, EveryNounGroupAndVerbPrintsItsHelp) {
  auto check = [](const std::vector<std::string>& args, const std::string& want) {
    // A new harness for each call keeps the captured output to that call alone.
    RunHarness h;
    std::string line;
    // Joins the words only to name the failing command line in the messages.
    for (const std::string& a : args) line += a + " ";
    EXPECT_EQ(h.run(args), 0) << line;
    EXPECT_EQ(h.stdoutText(), want) << line;
    EXPECT_EQ(h.stderrText(), "") << line;
  };
  for (const verbSpec* v : topLevelVerbs()) {
    std::string want = verbHelp(*v);
    const std::string verbName(v->name);
    check({"help", verbName}, want);
    check({verbName, "--help"}, want);
    check({verbName, "-h"}, want);
  }
  for (const nounSpec& noun : nouns()) {
    std::string name(noun.name);
    check({"help", name}, nounHelp(noun));
    check({name, "--help"}, nounHelp(noun));
    check({name, "-help"}, nounHelp(noun));
    for (const verbSpec* v : noun.verbs) {
      std::string want = verbHelp(*v);
      std::vector<std::string> words = {name};
      const std::string verbName(v->name);
      // A blank in the verb's name marks a group: "hook remove" is typed as two words, and its
      // first word alone must answer with the group help.
      size_t blank = verbName.find(' ');
      if (blank == std::string::npos) {
        words.push_back(verbName);
      } else {
        std::string group = verbName.substr(0, blank);
        words.push_back(group);
        words.push_back(verbName.substr(blank + 1));
        check({"help", name, group}, groupHelp(noun, group));
        // A group without a verb prints its help and exits 0 like an explicit help request.
        check({name, group}, groupHelp(noun, group));
        check({name, group, "--help"}, groupHelp(noun, group));
      }
      // Puts the same words behind help, giving "help workspace hook remove" for the verb "hook
      // remove" of workspace.
      std::vector<std::string> topic = {"help"};
      topic.insert(topic.end(), words.begin(), words.end());
      check(topic, want);
      for (const char* helpWord : {"--help", "-h", "-help", "--h"}) {
        std::vector<std::string> call = words;
        call.push_back(helpWord);
        check(call, want);
      }
    }
  }
}

TEST_F(HelpCatalogue, GroupHelpListsOnlyTheGroup) {
  const nounSpec& workspace = *findNoun("workspace");
  std::string help = groupHelp(workspace, "hook");
  // members is not in the hook group, so a row for it would mean the prefix filter let another
  // verb through.
  EXPECT_EQ(lineStarting(help, "  members"), "");
  // The row shows remove, not hook remove, because the group word is cut from the name.
  EXPECT_EQ(lineStarting(help, "  remove    set_workspace_hook"),
            "  remove    set_workspace_hook              Remove a team hook; the result holds its text");
}

}  // namespace
}  // namespace velkin::cli
