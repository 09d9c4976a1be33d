/*
 * Runs parse on whole command lines and compares the refusal message or the encoded JSON. The
 * fixture's run finds the verb in the catalogue, builds a fresh application over the given
 * standard input and lets parse fill the test's invocation. One table lists refusals and another
 * assembled inputs; further tests cover files, help and request keys, which need a real folder or
 * a comparison between runs. The catalogues must be built before the first lookup, so the suite
 * does that once at its start.
 */
#include "cli/verbs/parse.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "cli/catalogue/catalogue.h"
#include "startup/startup.h"
#include "cli/testing/verb_testing.h"

namespace velkin::cli {
namespace {

// Fails on the first read, so a test can tell a broken stream from an empty one: their refusals
// read differently.
class failingReader : public base::Reader {
 public:
  ssize_t read(char*, size_t) override { return -1; }
};

class Parse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startup::buildCatalogues(); }

  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place with a unique ending, so the pattern has to be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/velkin-parse-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // The stream is a temporary that closes at the end of its statement, so the content is written
  // out before the path is used. Binary mode keeps the bytes as given, which the exact size checks
  // rely on.
  std::string file(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Parses "noun verb words..." with the given standard input.
  Result run(const std::string& command, const Args& words, invocation& call, std::shared_ptr<base::Reader> in = nullptr) {
    // The first blank splits noun from verb: "task add" looks up task and add, while a single word
    // such as "status" is looked up as a top-level verb.
    size_t blank = command.find(' ');
    const verbSpec* v = blank == std::string::npos ? findTopLevelVerb(command)
                                                   : findVerb(command.substr(0, blank), command.substr(blank + 1));
    if (!v) ADD_FAILURE() << "no verb " << command;
    // A new application per call, so nothing parsed in one run reaches the next through it;
    // without a reader, standard input is empty.
    App app = testApp(in ? std::move(in) : std::make_shared<base::StringReader>(""));
    return parse(app, *v, words, call);
  }

  std::string dir_;
};

struct refusalCase {
  std::string command;
  Args words;
  std::string message;
  std::string input = "";  // standard input
  bool terminal = false;
};

TEST_F(Parse, RefusesWithUsageFailures) {
  // Blanks are legal after a JSON object, so "{}" followed by these is valid JSON two bytes over
  // the limit, and only its size can be refused.
  const std::string big(inputLimit, ' ');
  // plan get shows the outcomes for a date: none given asks for --date or --today, and both given
  // is a conflict, whether the date came by flag or inside --input. 2025-2-01 is refused because
  // its month has one digit. The size limit is met from standard input, from a literal --input and
  // from a long flag value. For memory portrait, --remove is refused even beside an empty content
  // in --input, because the key's presence counts and not its value.
  const refusalCase cases[] = {
      {"task add", {}, "missing --title; run velkin task add --help"},
      {"task list", {"--colour", "red"}, "unknown flag --colour; run velkin task list --help"},
      {"task list", {"--limit", "12.5"}, "invalid value for --limit"},
      {"task list", {"--include-archived=maybe"}, "invalid value for --include-archived"},
      {"task list", {"--limit"}, "flag --limit needs a value"},
      {"task list", {"extra"}, "unexpected argument; run velkin task list --help"},
      {"task add", {"--title", "t", "--due-date", "2025-02-29"}, "--due-date must be a YYYY-MM-DD date"},
      {"task list", {"--due-from", "2025-2-01"}, "--due-from must be a YYYY-MM-DD date"},
      {"task edit", {"--task-id", "t", "--expected-revision", "1", "--due-date", "tomorrow"},
       "--due-date must be a YYYY-MM-DD date"},
      {"plan get", {}, "pass --date YYYY-MM-DD or --today"},
      {"plan get", {"--today", "--date", "2025-01-01"}, "pass either --date or --today, not both"},
      {"plan get", {"--today", "--input", R"({"date":"2025-01-01"})"}, "pass either --date or --today, not both"},
      {"template save", {"--today", "--anchor-date", "2025-01-01"}, "pass either --anchor-date or --today, not both"},
      {"plan get", {"--date", "2025-01-01", "--today=false", "--today"}, "pass either --date or --today, not both"},
      {"plan save", {"--today", "--expected-revision", "0"}, "missing \"intentions\"; pass it with --input"},
      {"task list", {"--input", "[1]"}, "--input must be one JSON object"},
      {"task list", {"--input", "null"}, "--input must be one JSON object"},
      {"task list", {"--input", "{} {}"}, "--input must be one JSON object"},
      {"task list", {"--input", R"({"query":)"}, "--input must be one JSON object"},
      {"task list", {"--input", "\"text\""}, "--input must be one JSON object"},
      {"task list", {"--input", "-"}, "--input must be one JSON object", ""},
      {"task list", {"--input", "-"}, "input too large: at most 60 KB (the server's request limit is 64 KB)",
       "{}" + big},
      {"task list", {"--input", "{\"query\":\"" + std::string(inputLimit, 'q') + "\"}"},
       "input too large: at most 60 KB (the server's request limit is 64 KB)"},
      {"task list", {"--query", std::string(inputLimit, 'q')},
       "input too large: at most 60 KB (the server's request limit is 64 KB)"},
      {"task list", {"--input", "@/nonexistent/velkin/input.json"}, "cannot read the --input file"},
      {"task claim", {"--task-id", "t", "--input", R"({"date":"2025-01-01"})"},
       "--input carries date, which velkin task claim never sends"},
      {"task claim", {"--date", "2025-01-01"}, "unknown flag --date; run velkin task claim --help"},
      {"task done", {"--meaning", "done"}, "unknown flag --meaning; run velkin task done --help"},
      {"workspace leave", {"--workspace-id", "w", "--input", R"({"account_id":"a"})"},
       "--input carries account_id, which velkin workspace leave never sends"},
      {"document move", {"--document-id", "d", "--workspace-id", "w", "--input", R"({"category_id":"c"})"},
       "--input carries category_id, which velkin document move never sends"},
      {"routine history", {"--routine-id", "r", "--history-through", "2025-01-02"},
       "missing --history-from; run velkin routine history --help"},
      {"area add", {"--name", ""}, "--name must not be empty; run velkin area add --help"},
      {"area file", {"--input", R"({"items":[]})"}, "missing --life-area-id; run velkin area file --help"},
      {"hook add", {"--moment", "done"}, "missing --text; run velkin hook add --help"},
      {"hook add", {"--text", "t"}, "missing --moment; run velkin hook add --help"},
      {"memory forget", {"--memory-id", "m", "--yes=nope"}, "invalid value for --yes"},
      {"task list", {"--yes"}, "unknown flag --yes; run velkin task list --help"},
      {"memory portrait", {"--revision", "0"},
       "pass the text with --file PATH, or on standard input with --file -; to remove it pass --remove; run velkin "
       "memory portrait --help"},
      {"memory portrait", {"--revision", "0", "--remove", "--file", "x"},
       "--remove sends no text: pass either --remove or the text with --file PATH or --file -"},
      {"memory portrait", {"--revision", "0", "--remove", "--input", R"({"content":""})"},
       "--remove sends no text: pass either --remove or the text with --file PATH or --file -"},
      {"memory portrait", {"--revision", "0", "--remove", "--drew-on", "a"},
       "--remove sends no --drew-on: pass either --remove or the text and its --drew-on"},
      {"memory portrait", {"--revision", "0", "--remove", "--input", R"({"drew_on":["a"]})"},
       "--remove sends no --drew-on: pass either --remove or the text and its --drew-on"},
      {"memory portrait", {"--revision", "0", "--file", "-"},
       "standard input is a terminal: pass the text with --file PATH, or pipe it with --file -; run velkin memory "
       "portrait --help",
       "text", true},
      {"memory portrait", {"--revision", "0", "--file", "-", "--input", "-"},
       "--input - and --file - both read standard input: pass the text with --file PATH", "{}"},
      {"memory portrait", {"--revision", "0", "--file", "-"}, "the text is empty; to remove it pass --remove",
       " \n\t"},
      {"memory portrait", {"--revision", "0", "--file", "-"},
       "input too large: at most 60 KB (the server's request limit is 64 KB)", std::string(inputLimit + 1, 'x')},
      {"memory portrait", {"--revision", "0", "--file", "/nonexistent/velkin/text"}, "cannot read the --file"},
      {"memory portrait", {"--revision", "0", "--input", R"({"content":"  "})"},
       "the text is empty; to remove it pass --remove"},
      {"memory portrait", {"--revision", "0", "--input", R"({"content":7})"},
       "the text is empty; to remove it pass --remove"},
  };
  for (const refusalCase& c : cases) {
    SCOPED_TRACE(c.command + " / " + c.message.substr(0, 60));
    invocation call;
    // The terminal row still has "text" waiting, so its refusal comes from the terminal check and
    // not from empty input.
    std::shared_ptr<base::Reader> in = c.terminal ? std::make_shared<terminalReader>(c.input)
                                                  : std::make_shared<base::StringReader>(c.input);
    Result e = run(c.command, c.words, call, in);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->exit, 2);
    EXPECT_EQ(e->code, "usage");
    // The whole message is compared, so a changed wording in parse or in the helpers it calls must
    // be changed in the table too.
    EXPECT_EQ(e->message, c.message);
  }
}

TEST_F(Parse, FileAndInputFileChecks) {
  std::string text = file("portrait.txt", "About me\n");
  std::string input = file("input.json", R"({"content":"x"})");
  invocation call;
  // --input carries content, the text field of memory portrait, so readText refuses the pair
  // before it opens portrait.txt.
  Result e = run("memory portrait", {"--revision", "0", "--input", "@" + input, "--file", text}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "pass the text either in --input or with --file, not both");

  // A FIFO with no writer is refused at once instead of blocking.
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  e = run("task list", {"--input", "@" + fifo}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read the --input file");
  e = run("memory portrait", {"--revision", "0", "--file", fifo}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read the --file");
  // A folder can be opened for reading on POSIX systems, so a successful open alone must not count
  // as a readable file.
  e = run("task list", {"--input", "@" + dir_}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read the --input file");

  // The same failing stream gives two messages: --input - goes through readInput, and --file -
  // through readTextFrom, which speaks of the text and not of a file.
  e = run("task list", {"--input", "-"}, call, std::make_shared<failingReader>());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read --input");
  e = run("memory portrait", {"--revision", "0", "--file", "-"}, call, std::make_shared<failingReader>());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "cannot read the text");

  // Exactly the limit is read; one byte more is refused.
  std::string exact = "{\"query\":\"q\"}" + std::string(inputLimit - 13, ' ');
  // {"query":"q"} takes 13 bytes, so the padding fills up to the limit. The assertion guards that
  // count if the object is ever changed.
  ASSERT_EQ(exact.size(), inputLimit);
  EXPECT_FALSE(run("task list", {"--input", "@" + file("exact.json", exact)}, call));
  e = run("task list", {"--input", "@" + file("over.json", exact + " ")}, call);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message, "input too large: at most 60 KB (the server's request limit is 64 KB)");
}

// A help request comes back through the same Result as a failure, with exit 0. Callers have to ask
// isHelp before they report an error.
TEST_F(Parse, HelpRequestIsNoFailure) {
  for (const char* word : {"-h", "--help", "-help", "--h"}) {
    invocation call;
    Result e = run("task list", {word}, call);
    ASSERT_TRUE(e);
    EXPECT_TRUE(isHelp(*e));
    EXPECT_EQ(e->exit, 0);
  }
}

// Every verb builds its flag set without a clash and answers a help request.
TEST_F(Parse, EveryVerbParsesItsHelp) {
  // Walks the catalogue, so a verb added to it is covered without a new row. A verb with a text
  // field also registers --file and --remove, so another field using either flag name would
  // collide; task assign can use --remove for a list because it has no text field.
  for (const verbSpec* v : catalogueVerbs()) {
    App app = testApp(std::make_shared<base::StringReader>(""));
    invocation call;
    // Help is answered before the required fields are checked, so verbs that need values pass here
    // with no other words.
    Result e = parse(app, *v, {"--help"}, call);
    ASSERT_TRUE(e) << v->command();
    EXPECT_TRUE(isHelp(*e)) << v->command() << ": " << e->message;
  }
}

struct assemblyCase {
  std::string command;
  Args words;
  std::string json;  // the encoded input
  std::string input = "";
};

TEST_F(Parse, AssemblesTheInput) {
  // Ends in two line feeds to show that the text of --file is sent untrimmed.
  const std::string text = file("portrait.txt", "About me\n\n");
  // Keys are expected in byte order whatever order they were given in: area unfile receives kind
  // before id and sends id first. --drew-on splits at commas, trims the parts and drops empty
  // ones, so " a, b,,c " followed by d gives four entries, while --add keeps "y,z" as one.
  // --remove means two things: for task assign it is a list flag, for memory portrait it empties
  // content and drew_on.
  const assemblyCase cases[] = {
      {"status", {}, "{}"},
      {"morning", {"--date", "2024-02-29"}, R"({"date":"2024-02-29"})"},
      {"task get", {"--task-id", ""}, R"({"task_id":""})"},
      // fixed values win over --input; the record's other fields come through
      {"task done", {"--input", R"({"meaning":"cancelled","task_id":"t","expected_revision":3})"},
       R"({"expected_revision":3,"meaning":"done","task_id":"t"})"},
      {"task status", {"--task-id", "t", "--expected-revision", "1"}, R"({"expected_revision":1,"task_id":"t"})"},
      {"task archive", {"--task-id", "t", "--expected-revision", "0", "--input", R"({"archived":false})"},
       R"({"archived":true,"expected_revision":0,"task_id":"t"})"},
      // a renamed flag sends the record's key; repeated list flags accumulate
      {"task assign", {"--task-id", "a", "--add", "x", "--add", "y,z", "--remove", "w", "--expected-revision", "2"},
       R"({"add":["x","y,z"],"expected_revision":2,"item_id":"a","item_kind":"task","remove":["w"]})"},
      // patch: "" is null, an absent flag leaves the key out; given zeros are sent
      {"task edit", {"--task-id", "t", "--expected-revision", "0", "--note", "", "--due-date", "2024-02-29"},
       R"({"due_date":"2024-02-29","expected_revision":0,"note":null,"task_id":"t"})"},
      {"task edit", {"--task-id", "t", "--expected-revision", "5", "--due-date="},
       R"({"due_date":null,"expected_revision":5,"task_id":"t"})"},
      // flags win over --input; numbers in --input stay as written; the later giving wins
      {"task edit", {"--input", R"({"task_id":"old","expected_revision":1.50e1,"title":"a"})", "--task-id", "x",
                     "--task-id", "new"},
       R"({"expected_revision":1.50e1,"task_id":"new","title":"a"})"},
      {"task list", {"--include-archived", "--limit", "0", "--meanings", "done", "--meanings", "started"},
       R"({"include_archived":true,"limit":0,"meanings":["done","started"]})"},
      {"task list", {"--include-archived=false", "--query", "<&>"}, R"({"include_archived":false,"query":"<&>"})"},
      {"workspace leave", {"--workspace-id", "w"}, R"({"removed":true,"workspace_id":"w"})"},
      {"area unfile", {"--input", R"({"items":[{"kind":"task","id":"t"}]})"},
       R"({"items":[{"id":"t","kind":"task"}],"unfile":true})"},
      {"document move", {"--document-id", "d", "--workspace-id", "w", "--expected-revision", "0"},
       R"({"expected_revision":0,"item_id":"d","item_kind":"document","share_notes":false,"workspace_id":"w"})"},
      {"plan get", {"--today"}, "{}"},
      {"review finish", {"--date", "2025-03-01", "--expected-revision", "2"},
       R"({"action":"finish","date":"2025-03-01","expected_revision":2})"},
      {"routine history", {"--routine-id", "r", "--history-from", "2025-01-01", "--history-through", "2025-01-31"},
       R"({"history_from":"2025-01-01","history_through":"2025-01-31","routine_id":"r"})"},
      {"routine list", {}, "{}"},
      {"queue add", {"--name", "Q", "--workspace-id", "w"}, R"({"name":"Q","workspace_id":"w"})"},
      {"hook remove", {"--hook-id", "h", "--expected-revision", "4"},
       R"({"expected_revision":4,"hook_id":"h","remove":true})"},
      // the text of --file and the comma list
      {"memory portrait", {"--revision", "3", "--drew-on", " a, b,,c ", "--drew-on", "d", "--file", text},
       R"({"content":"About me\n\n","drew_on":["a","b","c","d"],"expected_revision":3})"},
      {"memory portrait", {"--revision", "3", "--file", "-", "--drew-on", "a"},
       R"({"content":"piped","drew_on":["a"],"expected_revision":3})", "piped"},
      {"memory portrait", {"--input", R"({"content":"kept","drew_on":["m"],"expected_revision":0})"},
       R"({"content":"kept","drew_on":["m"],"expected_revision":0})"},
      {"memory portrait", {"--revision", "1", "--remove"}, R"({"content":"","drew_on":[],"expected_revision":1})"},
      {"memory portrait", {"--revision", "1", "--remove", "--input", R"({"drew_on":[]})"},
       R"({"content":"","drew_on":[],"expected_revision":1})"},
      {"task add", {"--title", "t", "--request-key", "k-1"}, R"({"request_key":"k-1","title":"t"})"},
      {"task add", {"--title", "t", "--input", R"({"request_key":5})"}, R"({"request_key":5,"title":"t"})"},
  };
  for (const assemblyCase& c : cases) {
    SCOPED_TRACE(c.command + " " + (c.words.empty() ? "" : c.words[0]));
    invocation call;
    Result e = run(c.command, c.words, call, std::make_shared<base::StringReader>(c.input));
    ASSERT_FALSE(e) << e->message;
    // Comparing the encoded text also checks key order and number spelling: 1.50e1 from --input
    // must not come out as 15.
    EXPECT_EQ(call.encoded.text(), c.json);
    // No row may lead to a generated key, because its random value could not be written in the
    // table; the task add rows therefore give one.
    EXPECT_FALSE(call.generated);
  }
}

TEST_F(Parse, InvocationCarriesTodayYesAndRequestKeys) {
  // The same call is reused below. A successful parse replaces it whole, so confirmed and
  // generated must fall back to false when a later run does not set them.
  invocation call;
  ASSERT_FALSE(run("plan get", {"--today"}, call));
  EXPECT_TRUE(call.today);
  EXPECT_FALSE(call.confirmed);

  ASSERT_FALSE(run("memory forget", {"--memory-id", "m", "--yes"}, call));
  EXPECT_TRUE(call.confirmed);
  ASSERT_FALSE(run("memory forget", {"--memory-id", "m"}, call));
  EXPECT_FALSE(call.confirmed);

  ASSERT_FALSE(run("task add", {"--title", "t"}, call));
  EXPECT_TRUE(call.generated);
  // The key is random, so the test checks its length and that the encoded object carries the same
  // value as requestKey.
  ASSERT_EQ(call.requestKey.size(), 36u);
  EXPECT_EQ(call.encoded.text(), R"({"request_key":")" + call.requestKey + R"(","title":"t"})");
  std::string first = call.requestKey;
  ASSERT_FALSE(run("task add", {"--title", "t"}, call));
  EXPECT_NE(call.requestKey, first);

  ASSERT_FALSE(run("task add", {"--title", "t", "--request-key", "given"}, call));
  EXPECT_EQ(call.requestKey, "given");
  EXPECT_FALSE(call.generated);
  // The number 5 is sent as given, but requestKey takes only strings and stays empty. The key
  // still counts as given, so generated is false.
  ASSERT_FALSE(run("task add", {"--title", "t", "--input", R"({"request_key":5})"}, call));
  EXPECT_EQ(call.requestKey, "");
  EXPECT_FALSE(call.generated);

  ASSERT_FALSE(run("queue route", {"--workspace-id", "w", "--queue-id", "q", "--expected-revision", "1", "--route", "r", "--task-id", "t",
                                   "--task-revision", "2", "--reason", "why"},
                   call));
  // queue route has a request_key field and none was given, so one is made. queue add sends no
  // such key, so the next run must clear both requestKey and generated.
  EXPECT_TRUE(call.generated);
  ASSERT_FALSE(run("queue add", {"--name", "Q", "--workspace-id", "w"}, call));
  EXPECT_EQ(call.requestKey, "");
  EXPECT_FALSE(call.generated);
}

}  // namespace
}  // namespace velkin::cli
