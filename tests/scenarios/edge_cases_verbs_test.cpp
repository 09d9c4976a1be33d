// Edge cases of whole verb runs against an endpoint of our own: --today, request-key notes and the
// global flags before or after the verb.
#include <gtest/gtest.h>

#include <mutex>

#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// Answers get_profile with the given day and every other tool with an empty object, keeping the
// tools called and their arguments.
class recordingServer {
 public:
  // The handler captures this, so the object must not move. server_ is declared last, so it starts
  // after the members the handler uses and stops before they are destroyed.
  explicit recordingServer(std::string day)
      : day_(std::move(day)), server_([this](const TestRequest& r, Reply& reply) { answer(r, reply); }) {}

  std::map<std::string, std::string> env() const {
    return {{"VELKIN_ENDPOINT", server_.endpoint()}, {"VELKIN_CONFIG_DIR", "/nonexistent/velkin-edge-cases"}};
  }
  std::vector<std::pair<std::string, std::string>> calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return calls_;
  }

 private:
  void answer(const TestRequest& r, Reply& reply) {
    auto body = json::parse(r.body);
    // A body that is not JSON, or has no params, is still recorded, with an empty name and empty
    // arguments, so an unexpected request shows up in calls().
    const json::Value* params = body && body.value->isObject() ? body.value->asObject().find("params") : nullptr;
    std::string name, arguments;
    if (params && params->isObject()) {
      if (const json::Value* n = params->asObject().find("name"); n && n->isString()) name = n->asString();
      if (const json::Value* a = params->asObject().find("arguments")) arguments = json::write(*a);
    }
    {
      // Recorded before the reply goes out, so once the program has its answer the call is in the
      // list. The lock covers just the push, as calls() may run on another thread.
      std::lock_guard<std::mutex> lock(mu_);
      calls_.emplace_back(name, arguments);
    }
    // The day goes in as given, unchecked, so a server built with 2025-02-30 really reports that
    // date; the test of invalid days relies on this.
    testing::sendToolResult(reply, r, name == "get_profile" ? R"({"day":{"date":")" + day_ + R"("}})" : "{}");
  }

  std::string day_;
  mutable std::mutex mu_;
  std::vector<std::pair<std::string, std::string>> calls_;
  testing::fakeMcpServer server_;
};

using callList = std::vector<std::pair<std::string, std::string>>;

testing::runOutcome runNoAuth(const recordingServer& server, const std::vector<std::string>& words) {
  std::vector<std::string> args = {"--no-auth"};
  args.insert(args.end(), words.begin(), words.end());
  return testing::runVelkin(args, server.env());
}

// The whole call list is compared, so an extra or reordered call fails. --today costs a
// get_profile call first and fills the field the tool uses, date in one case and anchor_date in
// the other; an explicit --date goes out with no such call. The expected arguments are in
// alphabetical order, not flag order.
TEST(EdgeCasesVerbs, TodayFillsTheVerbsDateField) {
  struct Case {
    std::vector<std::string> args;
    callList calls;
  };
  const Case cases[] = {
      {{"review", "finish", "--today", "--expected-revision", "2"},
       {{"get_profile", "{}"},
        {"transition_evening_review", R"({"action":"finish","date":"2025-03-04","expected_revision":2})"}}},
      {{"template", "save", "--project-id", "p", "--today", "--request-key", "k"},
       {{"get_profile", "{}"},
        {"save_as_template", R"({"anchor_date":"2025-03-04","project_id":"p","request_key":"k"})"}}},
      {{"plan", "get", "--date", "2025-01-02"}, {{"get_daily_plan", R"({"date":"2025-01-02"})"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    recordingServer server("2025-03-04");
    auto r = runNoAuth(server, c.args);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(server.calls(), c.calls);
    EXPECT_EQ(r.out, "{}\n");
  }
}

TEST(EdgeCasesVerbs, TodayWithoutAValidDayCallsNoTool) {
  // No day, a date of the right shape that no calendar has, and a word that is not a date all end
  // the same way: exit 2, with get_profile as the only call.
  for (const char* day : {"", "2025-02-30", "today"}) {
    recordingServer server(day);
    auto r = testing::runVelkin({"--no-auth", "review", "get", "--today"}, server.env());
    EXPECT_EQ(r.exit, 2) << day;
    EXPECT_EQ(r.text("code"), "timezone_missing");
    EXPECT_EQ(r.text("message"), "no timezone is saved, so today is unknown; pass --date YYYY-MM-DD");
    EXPECT_EQ(server.calls(), (callList{{"get_profile", "{}"}}));
  }
}

TEST(EdgeCasesVerbs, RequestKeyNotes) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;  // the note's end; empty when no note is due
  };
  const Case cases[] = {
      {{"task", "add", "--title", "t"}, " to retry this create)"},
      {{"step", "done", "--step-id", "s", "--date", "2025-03-01"}, " to retry this)"},
      {{"queue", "route", "--workspace-id", "w", "--queue-id", "q", "--expected-revision", "1", "--route", "r",
        "--task-id", "t", "--task-revision", "2", "--reason", "why"},
       " to retry this create)"},
      {{"queue", "add", "--name", "Q", "--workspace-id", "w"}, ""},
      {{"task", "add", "--title", "t", "--request-key", "given"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    recordingServer server("2025-03-04");
    auto r = runNoAuth(server, c.args);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto calls = server.calls();
    ASSERT_EQ(calls.size(), 1u);
    auto sent = json::parse(calls[0].second);
    ASSERT_TRUE(sent);
    // key points into sent, which has to live as long as key is used.
    const json::Value* key = sent.value->asObject().find("request_key");
    if (c.tail.empty()) {
      EXPECT_EQ(r.err, "");
      // The two cases without a note differ: queue add sends no request_key, while the other task
      // add was given its key by the caller.
      if (c.args[0] == "queue") {
        EXPECT_EQ(key, nullptr);
      }
      continue;
    }
    ASSERT_NE(key, nullptr);
    // The key is not known beforehand, so the expected note is built from the one the server
    // received. With key K the task add note reads: velkin: request key K (pass --request-key K to
    // retry this create).
    const std::string k = key->asString();
    EXPECT_EQ(r.err, "velkin: request key " + k + " (pass --request-key " + k + c.tail + "\n");

    // Not under --json.
    recordingServer quiet("2025-03-04");
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto silent = runNoAuth(quiet, args);
    EXPECT_EQ(silent.exit, 0);
    EXPECT_EQ(silent.err, "");
  }
}

TEST(EdgeCasesVerbs, GlobalFlagsBeforeOrAfterTheVerbAlike) {
  std::vector<std::string> outs;
  for (const auto& args : std::vector<std::vector<std::string>>{{"--no-auth", "--pretty", "task", "list"},
                                                                 {"task", "list", "--no-auth", "--pretty"},
                                                                 {"--no-auth", "task", "list", "--pretty"}}) {
    recordingServer server("2025-03-04");
    auto r = testing::runVelkin(args, server.env());
    EXPECT_EQ(r.exit, 0) << r.err;
    // Empty arguments in the recorded call show that a global flag placed after the verb is not
    // passed on to the tool.
    EXPECT_EQ(server.calls(), (callList{{"list_tasks", "{}"}}));
    outs.push_back(r.out);
  }
  EXPECT_EQ(outs[0], "{}\n");
  EXPECT_EQ(outs[1], outs[0]);
  EXPECT_EQ(outs[2], outs[0]);
}

}  // namespace
}  // namespace velkin::cli
