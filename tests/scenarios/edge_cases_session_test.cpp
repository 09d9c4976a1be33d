// Commands against a fake endpoint: --today, the newer-server warning, the tool and instructions
// commands and the environment token.
#include <gtest/gtest.h>

#include <mutex>

#include "cli/catalogue/catalogue.h"
#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"
#include "startup/startup.h"
#include "cli/failures/verb_hints.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// A fake endpoint that answers get_profile with `profile`, every other tool with an empty object,
// and keeps the tools/call bodies.
struct recordingServer {
  std::string profile;
  // Guards bodies, which the handler fills while a command is running.
  std::mutex mu;
  std::vector<std::string> bodies;
  // Declared last on purpose: the handler uses the members above through this, so they must exist
  // before the server starts and outlive it. The captured pointer also means the struct must stay
  // where it was built.
  testing::fakeMcpServer server{[this](const TestRequest& r, Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(mu);
      bodies.push_back(r.body);
    }
    // A plain text search, which works only while the client writes the JSON without a space after
    // the colon.
    if (r.body.find(R"("name":"get_profile")") != std::string::npos) {
      testing::sendToolResult(reply, r, profile);
    } else {
      testing::sendToolResult(reply, r, R"({"ok":true})");
    }
  }};
  explicit recordingServer(std::string p) : profile(std::move(p)) {}
  std::map<std::string, std::string> env() const {
    return {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "tok"}};
  }
};

// The "arguments" of a tools/call body, written compactly.
std::string argumentsOf(const std::string& body) {
  // Gives an empty string if the body does not parse or has no arguments, which differs from "{}"
  // for a call with an empty object.
  auto parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return "";
  const json::Value* params = parsed.value->asObject().find("params");
  if (!params || !params->isObject()) return "";
  const json::Value* args = params->asObject().find("arguments");
  return args ? json::write(*args) : "";
}

TEST(EdgeCasesSession, TodayWithoutAValidDayStopsBeforeTheVerbsTool) {
  // Four ways to have no usable day: an empty timezone with no day, a date with a stray character,
  // an empty date, and a day that is a string instead of an object.
  for (const std::string profile : {R"({"timezone":""})", R"({"day":{"date":"2025-02-30x"}})",
                                    R"({"day":{"date":""}})", R"({"day":"2025-01-01"})"}) {
    SCOPED_TRACE(profile);
    recordingServer s(profile);
    auto r = testing::runVelkin({"plan", "get", "--today"}, s.env());
    EXPECT_EQ(r.exit, 2) << r.err;
    EXPECT_EQ(r.text("code"), "timezone_missing");
    EXPECT_EQ(r.text("message"), "no timezone is saved, so today is unknown; pass --date YYYY-MM-DD");
    // The count of one is the get_profile call; the verb's own tool must not be reached without a
    // date.
    EXPECT_EQ(s.server.calls(), 1) << "only get_profile was called";
    EXPECT_EQ(r.out, "");
  }
}

TEST(EdgeCasesSession, TodayFillsTheDateFromTheProfile) {
  recordingServer s(R"({"day":{"date":"2026-03-04"}})");
  auto r = testing::runVelkin({"plan", "get", "--today"}, s.env());
  ASSERT_EQ(r.exit, 0) << r.err;
  // The order matters: the profile is read first, with no arguments, and its date is then placed
  // in the verb's call.
  ASSERT_EQ(s.bodies.size(), 2u);
  EXPECT_EQ(argumentsOf(s.bodies[0]), "{}");
  EXPECT_EQ(argumentsOf(s.bodies[1]), R"({"date":"2026-03-04"})");
}

TEST(EdgeCasesSession, NewerServerWarningOnlyForANewerNumberedVersion) {
  struct Case {
    std::string version;
    // Only 0.61.0 warns, while 0.60.0 and lower do not. A leading v, a missing third number or a
    // word is not compared at all, so "0.61" stays silent though it looks newer.
    bool warned;
  } cases[] = {{"0.61.0", true}, {"0.60.0", false}, {"0.59.9", false}, {"v0.61.0", false}, {"0.61", false},
               {"dev", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    testing::fakeMcpServer server([&](const TestRequest& r, Reply& reply) {
      testing::sendToolResult(reply, r, R"({"mode":"hosted","server_version":")" + c.version + R"("})");
    });
    auto r = testing::runVelkin({"status", "--json"},
                                {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}});
    EXPECT_EQ(r.exit, 0) << r.err;
    // The warning goes to standard error and leaves the exit code at 0.
    EXPECT_EQ(r.err.find("server_newer") != std::string::npos, c.warned) << r.err;
  }
}

TEST(EdgeCasesSession, ToolCommandNamesAndArguments) {
  recordingServer s("{}");
  auto upper = testing::runVelkin({"tool", "List_tasks"}, s.env());
  EXPECT_EQ(upper.exit, 2);
  EXPECT_EQ(upper.text("code"), "usage");
  EXPECT_EQ(upper.text("message"), "a tool name is lowercase letters, digits and underscores");
  EXPECT_EQ(s.server.calls(), 0);

  // A word starting with dashes in the name's place is read as a flag, so the name counts as
  // missing.
  auto dashed = testing::runVelkin({"tool", "--input", "{}"}, s.env());
  EXPECT_EQ(dashed.exit, 2);
  EXPECT_EQ(dashed.text("message"), "missing tool name; run velkin tool --list");

  auto plain = testing::runVelkin({"tool", "list_tasks"}, s.env());
  ASSERT_EQ(plain.exit, 0) << plain.err;
  // Just one body in all, so neither refused command above reached the endpoint. Without --input
  // the tool gets an empty object.
  ASSERT_EQ(s.bodies.size(), 1u);
  EXPECT_EQ(argumentsOf(s.bodies[0]), "{}");
  EXPECT_EQ(plain.out, "{\"ok\":true}\n");
}

TEST(EdgeCasesSession, EnvironmentTokenIsTrimmedOrRefused) {
  recordingServer s("{}");
  auto env = s.env();
  // A trailing newline, as left by reading a token from a file, is trimmed; the header below
  // carries the bare token.
  env["VELKIN_ACCESS_TOKEN"] = "tok\n";
  auto trimmed = testing::runVelkin({"tool", "list_tasks"}, env);
  EXPECT_EQ(trimmed.exit, 0) << trimmed.err;
  ASSERT_FALSE(s.server.authorizations().empty());
  EXPECT_EQ(s.server.authorizations().front(), "Bearer tok");

  // A tab inside the token cannot be trimmed away, so the run is refused before any call.
  env["VELKIN_ACCESS_TOKEN"] = "to\tk";
  const int before = s.server.calls();
  auto tab = testing::runVelkin({"tool", "list_tasks"}, env);
  EXPECT_EQ(tab.exit, 2);
  EXPECT_EQ(tab.text("code"), "usage");
  EXPECT_EQ(tab.text("message"), "VELKIN_ACCESS_TOKEN is not a token: it contains a control character");
  EXPECT_EQ(tab.err.find("to\tk"), std::string::npos) << "the token is never shown";
  EXPECT_EQ(s.server.calls(), before);

  // This token would be refused like the one above, but --no-auth leaves the variable out of use,
  // so the run succeeds.
  env["VELKIN_ACCESS_TOKEN"] = "bad\x01token";
  const size_t seen = s.server.authorizations().size();
  auto noAuth = testing::runVelkin({"--no-auth", "tool", "list_tasks"}, env);
  EXPECT_EQ(noAuth.exit, 0) << noAuth.err;
  auto auths = s.server.authorizations();
  // Without this check the loop could pass by looking at no request at all.
  ASSERT_GT(auths.size(), seen);
  for (size_t i = seen; i < auths.size(); ++i) EXPECT_EQ(auths[i], "") << "no token is sent under --no-auth";
}

TEST(EdgeCasesSession, InstructionsWithoutTextPrintAnEmptyText) {
  recordingServer s("{}");
  auto r = testing::runVelkin({"instructions"}, s.env());
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "{\"instructions\":\"\"}\n");
  // The instructions are not fetched through a tool, so the count of tool calls stays at 0.
  EXPECT_EQ(s.server.calls(), 0) << "no tool is called";
}

TEST(EdgeCasesSession, TheCategoryHintNeedsTheCategoryMessage) {
  // findVerb is used here without a run before it, so the catalogue has to be built first.
  startup::buildCatalogues();
  const verbSpec* list = findVerb("category", "list");
  const verbSpec* taskList = findVerb("task", "list");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(taskList, nullptr);
  struct Case {
    const verbSpec* verb;
    // For not_found the message must name a category, because the same reason may concern another
    // object, such as a workspace. For name_taken the reason alone is enough. The last case shows
    // that the hint also depends on the verb: task list keeps the server's.
    std::string reason, message, hint;
  } cases[] = {
      {list, "not_found", "not found: category", "read the categories with velkin category list --include-archived"},
      {list, "not_found", "not found: workspace", "the server's hint"},
      {list, "name_taken", "taken", "read the categories with velkin category list --include-archived"},
      {taskList, "not_found", "not found: category", "the server's hint"},
  };
  for (const auto& c : cases) {
    Error e = newError(3, "not_found", c.message);
    e.reason = c.reason;
    // A placeholder from the server, so a case that should not match can be seen to leave the hint
    // untouched.
    e.hint = "the server's hint";
    addVerbHints(e, *c.verb, json::Object());
    EXPECT_EQ(e.hint, c.hint) << c.reason << " " << c.message << " " << c.verb->tool;
  }
}

TEST(EdgeCasesSession, TheVerdictKeyNoteSaysNoCreate) {
  recordingServer s("{}");
  auto r = testing::runVelkin({"step", "done", "--step-id", "s", "--date", "2026-01-02"}, s.env());
  ASSERT_EQ(r.exit, 0) << r.err;
  ASSERT_EQ(s.bodies.size(), 1u);
  auto parsed = json::parse(argumentsOf(s.bodies[0]));
  ASSERT_TRUE(parsed);
  const json::Value* key = parsed.value->asObject().find("request_key");
  ASSERT_TRUE(key && key->isString()) << s.bodies[0];
  // The key is generated, so the expected note is built from the one actually sent. Comparing the
  // whole of standard error proves that the user is shown that same key and nothing more.
  const std::string k = key->asString();
  EXPECT_EQ(r.err, "velkin: request key " + k + " (pass --request-key " + k + " to retry this)\n");

  auto quiet = testing::runVelkin({"step", "done", "--step-id", "s", "--date", "2026-01-02",
                                   "--json"}, s.env());
  ASSERT_EQ(quiet.exit, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "") << "no key note under --json";
}

}  // namespace
}  // namespace velkin::cli
