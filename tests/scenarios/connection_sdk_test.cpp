// Commands against the SDK test server, which echoes each call's arguments as its structured result.
#include <gtest/gtest.h>

#include <set>

#include "base/mcp/testing.h"
#include "base/files/temp_dir_testing.h"
#include "cli/catalogue/catalogue.h"
#include "cli/testing/connection_testing.h"
#include "cli/catalogue/fields.h"
#include "cli/verbs/parse.h"
#include "cli/testing/verb_testing.h"

namespace velkin::cli {
namespace {

// One server for the whole suite, registering every tool of the catalogue and list_events.
class ConnectionSdk : public ::testing::Test {
 protected:
  // Runs once before the first test. The catalogues must be built first, because the tool list is
  // gathered from catalogueVerbs().
  static void SetUpTestSuite() {
    startup::buildCatalogues();
    dir = new base::testing::TempDir();
    // A set, so that a tool shared by several verbs is registered once. list_events is put in by
    // hand and stays single even if a verb names it too.
    std::set<std::string> tools = {"list_events"};
    for (const verbSpec* v : catalogueVerbs()) tools.emplace(v->tool);
    json::Array list;
    for (const auto& t : tools) {
      json::Object o;
      o.set("name", t);
      list.push_back(std::move(o));
    }
    base::testing::writeText(*dir / "tools.json", json::write(list));
    // With 50 tools a page, the more than 100 tools expected by the listing test need at least
    // three pages, which makes the program follow cursors.
    server = new mcp::testing::SdkServer({"--tools", *dir / "tools.json", "--page-size", "50"});
  }
  // The server goes before the directory that holds the tools.json it was started with.
  static void TearDownTestSuite() {
    delete server;
    delete dir;
  }
  // A fatal failure in SetUp skips the test body, so a server that did not start is reported with
  // its own error and not as a string of failed commands.
  void SetUp() override { ASSERT_EQ(server->error(), ""); }

  // Builds a new map on each call, so a test can add variables to its copy without touching the
  // others.
  static std::map<std::string, std::string> env() {
    return {{"VELKIN_ENDPOINT", server->url("/mcp")}, {"VELKIN_ACCESS_TOKEN", "sdk-token"}};
  }

  // Static because gtest makes a new fixture object for each test, while the server and its
  // directory are shared by the suite.
  static base::testing::TempDir* dir;
  static mcp::testing::SdkServer* server;
};

base::testing::TempDir* ConnectionSdk::dir = nullptr;
mcp::testing::SdkServer* ConnectionSdk::server = nullptr;

// An --input object that holds a value of its kind for each field the verb requires, and a
// request key where the verb takes one.
Args requiredWords(const verbSpec& v) {
  json::Object input;
  for (const field& f : v.fields()) {
    // Fields that the verb fixes or omits are not the caller's to give, so they stay out of the
    // input.
    if (v.isFixed(f.json) || v.omitted(f.json)) continue;
    // Set ahead of the requirement check, so that an optional key is given as well. With a
    // constant key, the parse in the test and the run of the program work from the same words.
    if (f.json == "request_key") input.set(f.json, "2f1d6c1e-8b7a-4c1e-9d3a-5e6f7a8b9c0d");
    // A field counts as required in three ways: by itself, by this verb, or as the verb's text
    // field.
    if (!(f.required || v.requires_(f.json) || f.json == v.text)) continue;
    switch (f.kind) {
      case fieldKind::boolean: input.set(f.json, true); break;
      case fieldKind::integer: input.set(f.json, 1); break;
      case fieldKind::number: input.set(f.json, json::Value::numberText("1.5")); break;
      // Lists get one element, so a required list is never sent empty.
      case fieldKind::textList: input.set(f.json, json::Array{json::Value("x")}); break;
      case fieldKind::integerList: input.set(f.json, json::Array{json::Value(1)}); break;
      case fieldKind::object: input.set(f.json, json::Object()); break;
      // Every other kind is sent as a string: a date field gets "2025-01-02", and the rest get
      // "x".
      default: input.set(f.json, f.date ? "2025-01-02" : "x"); break;
    }
  }
  return {"--input", json::write(json::Value(input))};
}

// Parses the words in the test to learn the expected arguments, then runs the same words as a
// command and compares them with the arguments the server echoes. The expectation thus follows the
// catalogue and needs no table of its own.
TEST_F(ConnectionSdk, EveryVerbSendsItsAssembledInputAndPrintsTheResult) {
  int ran = 0;
  for (const verbSpec* v : catalogueVerbs()) {
    SCOPED_TRACE(v->command());
    Args words = requiredWords(*v);
    App app = testApp(std::make_shared<base::StringReader>(""));
    invocation call;
    // parse yields a true value on error. The loop goes on to the next verb, and the count after
    // the loop then falls short as well.
    if (Result e = parse(app, *v, words, call)) {
      ADD_FAILURE() << "the test's words do not parse: " << e->message;
      continue;
    }
    Args args;
    if (!v->noun.empty()) args.emplace_back(v->noun);
    // A verb's name may hold two words, which must be passed as separate arguments: "a b" becomes
    // "a" and "b", while a name without a blank stays one argument. The noun, if there is one,
    // comes first.
    size_t blank = v->name.find(' ');
    if (blank == std::string::npos) {
      args.emplace_back(v->name);
    } else {
      args.emplace_back(v->name.substr(0, blank));
      args.emplace_back(v->name.substr(blank + 1));
    }
    args.insert(args.end(), words.begin(), words.end());
    auto r = testing::runVelkin(args, env());
    ASSERT_EQ(r.exit, 0) << r.err;
    json::Value printed = r.result();
    ASSERT_TRUE(printed.isObject()) << r.out;
    const json::Object& o = printed.asObject();
    ASSERT_NE(o.find("tool"), nullptr);
    EXPECT_EQ(o.find("tool")->asString(), v->tool);
    // Compared as text, so a difference in key order fails too, not only a difference in values.
    EXPECT_EQ(json::write(*o.find("arguments")), call.encoded.text());
    ++ran;
  }
  // Catches verbs that the loop skipped with continue.
  EXPECT_EQ(ran, static_cast<int>(catalogueVerbs().size()));
}

TEST_F(ConnectionSdk, TheWorkSessionIsAddedWhereAToolTakesOne) {
  // The session is set in upper case and expected in lower case, so the test also covers the
  // change of case.
  const std::string upper = "2F1D6C1E-8B7A-4C1E-9D3A-5E6F7A8B9C0D";
  const std::string lower = "2f1d6c1e-8b7a-4c1e-9d3a-5e6f7a8b9c0d";
  auto e = env();
  e["VELKIN_WORK_SESSION"] = upper;
  // Takes the first tool of the set, whichever it is, so the set must not be empty.
  const std::string sessionTool = *workSessionTools().begin();
  auto filled = testing::runVelkin({"tool", sessionTool}, e);
  ASSERT_EQ(filled.exit, 0) << filled.err;
  EXPECT_EQ(json::write(*filled.result().asObject().find("arguments")), R"({"work_session":")" + lower + "\"}");

  // A session in the input wins over the environment, and it is sent as written although "mine" is
  // no UUID.
  auto given = testing::runVelkin({"tool", sessionTool, "--input", R"({"work_session":"mine"})"}, e);
  EXPECT_EQ(json::write(*given.result().asObject().find("arguments")), R"({"work_session":"mine"})");

  // This tool takes the same session under another field name, session_id.
  auto work = testing::runVelkin({"tool", "get_work_session"}, e);
  EXPECT_EQ(json::write(*work.result().asObject().find("arguments")), R"({"session_id":")" + lower + "\"}");

  // echo takes no session, so its arguments stay empty even with the variable set.
  auto other = testing::runVelkin({"tool", "echo"}, e);
  EXPECT_EQ(json::write(*other.result().asObject().find("arguments")), "{}");
}

TEST_F(ConnectionSdk, ToolErrorsInBothForms) {
  const std::string reference = "0123456789abcdef0123456789abcdef";
  auto text = testing::runVelkin({"tool", "fail_text"}, env());
  EXPECT_EQ(text.text("code"), "conflict");
  EXPECT_EQ(text.text("reason"), "task_locked");
  EXPECT_EQ(text.text("reference"), reference);
  EXPECT_EQ(text.text("message"), "the task is locked");
  // The text form gives no waiting time, so the field must be absent, not zero.
  EXPECT_EQ(text.envelope.find("retry_after_seconds"), nullptr);

  auto block = testing::runVelkin({"tool", "fail_block"}, env());
  // Both forms have to lead to the same exit status, whatever its number is.
  EXPECT_EQ(block.exit, text.exit);
  EXPECT_EQ(block.text("reference"), reference);
  ASSERT_NE(block.envelope.find("retry_after_seconds"), nullptr) << block.err;
  // The waiting time appears twice: at the top of the envelope and inside data.
  EXPECT_EQ(block.envelope.find("retry_after_seconds")->toInt64(), 30);
  EXPECT_EQ(json::write(*block.envelope.find("data")), R"({"retry_after_seconds":30})");

  // A verb's refusal keeps the server's reference and carries no request key of its own.
  auto verb = testing::runVelkin({"task", "list", "--input", R"({"_fail":"block"})"}, env());
  EXPECT_EQ(verb.text("reference"), reference);
  EXPECT_EQ(verb.envelope.find("request_key"), nullptr);
}

TEST_F(ConnectionSdk, ListDescribeAndInstructions) {
  auto list = testing::runVelkin({"tool", "--list"}, env());
  ASSERT_EQ(list.exit, 0) << list.err;
  // Kept in a named value because tools below is a reference into it; a temporary would be gone by
  // the time the loop reads it.
  const json::Value listed = list.result();
  ASSERT_TRUE(listed.isObject()) << list.out.substr(0, 300);
  const json::Array& tools = listed.asObject().find("tools")->asArray();
  std::map<std::string, json::Object> byName;
  for (const auto& t : tools) byName[t.asObject().find("name")->asString()] = t.asObject();
  EXPECT_GT(byName.size(), 100u) << "every page was read";
  // commands names the verbs that reach the tool; a tool without a verb, such as echo, gets an
  // empty list and not a missing field.
  EXPECT_EQ(json::write(*byName["list_events"].find("commands")), R"(["notifications --follow"])");
  EXPECT_EQ(json::write(*byName["echo"].find("commands")), "[]");
  EXPECT_EQ(json::write(*byName["velkin_status"].find("commands")), R"(["status"])");
  EXPECT_EQ(byName["echo"].find("title")->asString(), "Echo");

  auto described = testing::runVelkin({"tool", "--describe", "echo"}, env());
  ASSERT_EQ(described.exit, 0) << described.err;
  // d refers into this value, so it has to outlive the checks below.
  const json::Value describedValue = described.result();
  const json::Object& d = describedValue.asObject();
  EXPECT_EQ(d.find("name")->asString(), "echo");
  EXPECT_TRUE(d.find("input_schema")->isObject());
  // The name is well formed but unknown, hence exit 3 and not the usage exit 2 that a misspelt
  // form such as "Echo" gets.
  auto missing = testing::runVelkin({"tool", "--describe", "echo_not"}, env());
  EXPECT_EQ(missing.exit, 3);
  EXPECT_EQ(missing.text("message"), "the server registers no tool of that name; run velkin tool --list");

  auto instructions = testing::runVelkin({"instructions"}, env());
  EXPECT_EQ(instructions.out, R"({"instructions":"Call echo to see your arguments."})"
                              "\n");
}

TEST_F(ConnectionSdk, ToolCommandUsage) {
  // An empty message means that only the exit status and the code are checked, as for the --input
  // that is an array.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"tool"}, "missing tool name; run velkin tool --list"},
      {{"tool", "Echo"}, "a tool name is lowercase letters, digits and underscores"},
      {{"tool", "echo", "extra"}, "unexpected argument; run velkin help tools"},
      {{"tool", "echo", "--describe", "echo"}, "tool --describe takes one tool name and nothing else"},
      {{"tool", "--describe", "Echo"}, "a tool name is lowercase letters, digits and underscores"},
      {{"tool", "echo", "--list"}, "tool --list takes no tool name or input"},
      {{"tool", "--list", "--input", "{}"}, "tool --list takes no tool name or input"},
      {{"tool", "echo", "--input", "[1]"}, ""},
      {{"instructions", "now"}, "unexpected argument; run velkin instructions --help"},
  };
  for (const auto& c : cases) {
    auto r = testing::runVelkin(c.args, env());
    // Labels a failure with the last argument, so each case needs at least one.
    EXPECT_EQ(r.exit, 2) << c.args.back();
    EXPECT_EQ(r.text("code"), "usage");
    if (!c.message.empty()) {
      EXPECT_EQ(r.text("message"), c.message);
    }
  }
  // The call's result is printed as it is, and the raw input bytes are sent.
  auto r = testing::runVelkin({"tool", "echo", "--input", R"({"n":1.50})"}, env());
  // The echo has been through the server's own JSON reader and writer, which drops the trailing
  // zero: 1.50 goes out and 1.5 comes back.
  EXPECT_EQ(json::write(*r.result().asObject().find("arguments")), R"({"n":1.5})") << "as the server echoes it";
}

}  // namespace
}  // namespace velkin::cli
