// The MCP client against the official SDK's server (tests/mcp-server), in both answer modes.
#include "base/mcp/client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/http/socket_transport.h"
#include "base/mcp/testing.h"

namespace velkin::mcp {
namespace {

using base::Context;
using testing::SdkServer;

// Checks the client from both ends: what its calls return, and what the server says it received,
// which the tests fetch as JSON from the server's own pages such as /calls and /requests. The
// fixture starts a new server for each test, in the answer mode given by the test parameter, so
// the exact counts of requests start afresh. A test opens a session, makes its calls and then
// reads the record with a separate fetch outside the session. Members are looked up with a helper
// that gives null for a missing key or a value that is no object.
const json::Value* at(const json::Value& v, std::string_view key) {
  return v.isObject() ? v.asObject().find(key) : nullptr;
}

std::string text(const json::Value* v) { return v && v->isString() ? v->asString() : "<none>"; }

class McpSdk : public ::testing::TestWithParam<std::string> {
 protected:
  // ASSERT needs a function that returns void, which a constructor is not. If it fails here, the
  // test body is skipped but TearDown still runs.
  void SetUp() override {
    // The process id keeps test processes that run at the same time from writing to one file.
    toolsFile_ = ::testing::TempDir() + "/mcp-tools-" + std::to_string(::getpid()) + ".json";
    // The temporary stream is destroyed at the end of this statement, so the file is written out
    // and closed before the server is started with it.
    std::ofstream(toolsFile_) << R"([{"name":"list_things","title":"List things"}])";
    // The parameter becomes the mode flag: "sse" gives --sse.
    server_ = std::make_unique<SdkServer>(std::vector<std::string>{"--" + GetParam(), "--tools", toolsFile_});
    ASSERT_EQ(server_->error(), "");
  }
  void TearDown() override {
    // The server goes first, so its tools file is not removed while it runs.
    server_.reset();
    std::remove(toolsFile_.c_str());
  }

  Options options() const {
    Options o;
    o.clientName = "velkin-test";
    o.clientVersion = "0.1.0";
    return o;
  }

  // ASSERT cannot be used in a function that returns a value, so a failed connect is noted and the
  // null session returned. That is why the tests check for null before they go on.
  std::unique_ptr<Session> open(Options o) {
    auto connected = connect(ctx_, testing::testClient(), server_->url("/mcp"), std::move(o));
    EXPECT_TRUE(connected.ok()) << connected.fault->text();
    return std::move(connected.value);
  }

  // The fetch does not show up in the record: after five requests of the client, /requests lists
  // five.
  json::Value recorded(const std::string& what) { return testing::getJson(server_->url("/" + what)); }

  Context ctx_ = Context::background();
  std::string toolsFile_;
  std::unique_ptr<SdkServer> server_;
};

TEST_P(McpSdk, InitializeKeepsTheServersAnswer) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  const ServerInfo& info = session->server();
  EXPECT_EQ(info.protocolVersion, "2025-06-18");
  EXPECT_TRUE(info.named);
  EXPECT_EQ(info.name, "velkin-test-server");
  EXPECT_EQ(info.version, "3.4.5");
  ASSERT_TRUE(info.instructions.has_value());
  EXPECT_EQ(*info.instructions, "Call echo to see your arguments.");
  // The server makes up the id, so the test can only ask that there is one.
  EXPECT_FALSE(session->sessionId().empty());
  EXPECT_EQ(session->close(ctx_), nullptr);
}

TEST_P(McpSdk, CallToolGivesStructuredContentWithNumbersAsWritten) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  auto call = session->callTool(ctx_, "echo", R"({"s":"x\u00e9","n":7,"list":[true,null]})");
  ASSERT_TRUE(call.ok()) << call.fault->text();
  const ToolResult& r = call.value;
  EXPECT_FALSE(r.isError);
  EXPECT_EQ(r.texts, std::vector<std::string>{"called echo"});
  ASSERT_TRUE(r.structuredContent.has_value());
  const json::Value& sc = *r.structuredContent;
  // JSON.stringify wrote these numbers so; the client keeps the text.
  const json::Value* numbers = at(sc, "numbers");
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(at(*numbers, "big")->asNumber().text, "1e+21");
  EXPECT_EQ(at(*numbers, "small")->asNumber().text, "1e-7");
  EXPECT_EQ(at(*numbers, "tenth")->asNumber().text, "0.1");
  EXPECT_EQ(text(at(*at(sc, "arguments"), "s")), "x\xC3\xA9");
  // The tool reports the session it was called in, which shows that the call carried the session's
  // id.
  EXPECT_EQ(text(at(sc, "sessionId")), session->sessionId());
  // The raw texts are the server's own bytes: its key order, not the writer's.
  EXPECT_NE(r.structuredContentRaw.find(R"("numbers":{"big":1e+21,"small":1e-7,"tenth":0.1})"), std::string::npos)
      << r.structuredContentRaw;
  // With start position 0, rfind can match only at the beginning, so this asks whether the text
  // starts so.
  EXPECT_EQ(r.structuredContentRaw.rfind(R"({"tool":"echo",)", 0), 0u) << r.structuredContentRaw;
  // The raw text and the parsed value must tell the same thing.
  EXPECT_EQ(*json::parse(r.structuredContentRaw).value, sc);
  EXPECT_EQ(r.raw.rfind(R"({"content":[)", 0), 0u) << r.raw;

  json::Value calls = recorded("calls");
  ASSERT_TRUE(calls.isArray());
  // Exactly one entry: the call was not sent twice.
  ASSERT_EQ(calls.asArray().size(), 1u);
  EXPECT_EQ(text(at(calls.asArray()[0], "name")), "echo");
  EXPECT_EQ(*at(calls.asArray()[0], "arguments"), *json::parse(R"({"s":"xé","n":7,"list":[true,null]})").value);
  EXPECT_FALSE(session->close(ctx_));
}

TEST_P(McpSdk, CallToolWithAValueArgument) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  json::Object args;
  args.set("count", json::Value::integer(3));
  // Uses the overload that takes an Object. The number must arrive as 3, not as a string or as
  // 3.0.
  auto call = session->callTool(ctx_, "list_things", args);
  ASSERT_TRUE(call.ok()) << call.fault->text();
  ASSERT_TRUE(call.value.structuredContent.has_value());
  EXPECT_EQ(at(*at(*call.value.structuredContent, "arguments"), "count")->asNumber().text, "3");
  EXPECT_EQ(text(at(*call.value.structuredContent, "tool")), "list_things");
}

// A tool's own failure is no fault: ok() is true and isError alone tells of it, so a caller has to
// look at both.
TEST_P(McpSdk, ToolErrorsComeAsResultsMarkedAsErrors) {
  const std::string reason = "the task is locked (code=conflict, reason=task_locked, "
                             "reference=0123456789abcdef0123456789abcdef)";
  struct Case {
    std::string tool;
    std::string arguments;
    size_t texts;
  };
  const Case cases[] = {
      {"fail_text", "{}", 1},
      {"fail_block", "{}", 2},
      {"echo", R"({"_fail":"text"})", 1},
      {"echo", R"({"_fail":"block"})", 2},
  };
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  // All the cases share one session, so an error result must leave it usable for the next call.
  for (const auto& c : cases) {
    auto call = session->callTool(ctx_, c.tool, c.arguments);
    ASSERT_TRUE(call.ok()) << c.tool << ": " << call.fault->text();
    EXPECT_TRUE(call.value.isError) << c.tool;
    EXPECT_FALSE(call.value.structuredContent.has_value()) << c.tool;
    EXPECT_TRUE(call.value.structuredContentRaw.empty()) << c.tool;
    ASSERT_EQ(call.value.texts.size(), c.texts) << c.tool << " " << c.arguments;
    EXPECT_EQ(call.value.texts[0], reason);
    if (c.texts == 2) {
      // The second text is itself JSON. The client hands it over as plain text and leaves the
      // parsing to the caller.
      auto block = json::parse(call.value.texts[1]);
      ASSERT_TRUE(block);
      EXPECT_EQ(text(at(*at(*block.value, "error"), "code")), "conflict");
    }
  }
}

TEST_P(McpSdk, ListToolsFollowsTheCursor) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  std::vector<Tool> tools;
  std::string cursor;
  int pages = 0;
  // An empty cursor means the first page when sent and the end when received, so the test for it
  // has to come after the call. Seven tools at two a page give 2+2+2+1, that is four pages.
  do {
    auto page = session->listTools(ctx_, cursor);
    ASSERT_TRUE(page.ok()) << page.fault->text();
    ASSERT_LE(page.value.tools.size(), 2u);
    tools.insert(tools.end(), page.value.tools.begin(), page.value.tools.end());
    cursor = page.value.nextCursor;
    // Stops the loop should a cursor keep coming back.
    ASSERT_LT(++pages, 10);
  } while (!cursor.empty());
  EXPECT_EQ(pages, 4);
  std::vector<std::string> names;
  for (const auto& t : tools) names.push_back(t.name);
  // The order is the server's own; list_things from the tools file comes after the built-in ones.
  EXPECT_EQ(names, (std::vector<std::string>{"echo", "fail_text", "fail_block", "ping_me", "ask_roots", "notify",
                                             "list_things"}));
  EXPECT_EQ(tools[0].title, "Echo");
  EXPECT_EQ(tools[0].description, "Echoes its arguments as structured content.");
  EXPECT_EQ(tools[6].title, "List things");
  // fail_text has no title, which the client gives as an empty string.
  EXPECT_EQ(tools[1].title, "");
  auto schema = json::parse(tools[0].inputSchema);
  ASSERT_TRUE(schema) << tools[0].inputSchema;
  EXPECT_EQ(text(at(*schema.value, "type")), "object");
  EXPECT_FALSE(session->close(ctx_));
}

TEST_P(McpSdk, EveryRequestCarriesTheHeadersAndATokenAskedForIt) {
  std::atomic<int> asked{0};
  Options o = options();
  // Numbered tokens tell the requests apart: the one at index i must carry t followed by i + 1, so
  // a token used twice would show.
  o.tokens = [&](const Context&) { return Token{"t" + std::to_string(++asked), nullptr}; };
  auto session = open(o);
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->callTool(ctx_, "echo", "{}").ok());
  ASSERT_TRUE(session->listTools(ctx_).ok());
  EXPECT_EQ(session->close(ctx_), nullptr);

  json::Value requests = recorded("requests");
  ASSERT_TRUE(requests.isArray());
  const json::Array& seen = requests.asArray();
  // Has to be an ASSERT, because the loop uses the same index for rpc, which has five entries.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(asked.load(), 5);
  // The null stands for the DELETE sent by close, which has no JSON-RPC method to compare.
  const char* rpc[] = {"initialize", "notifications/initialized", "tools/call", "tools/list", nullptr};
  for (size_t i = 0; i < seen.size(); ++i) {
    const json::Value& r = seen[i];
    bool isDelete = i == 4;
    EXPECT_EQ(text(at(r, "method")), isDelete ? "DELETE" : "POST") << i;
    if (rpc[i]) {
      EXPECT_EQ(text(&at(r, "rpc")->asArray().at(0)), rpc[i]) << i;
    }
    EXPECT_EQ(text(at(r, "authorization")), "Bearer t" + std::to_string(i + 1)) << i;
    // The session id and the version are learned from the answer to initialize, so that request
    // can carry neither.
    if (i == 0) {
      EXPECT_TRUE(at(r, "sessionId")->isNull());
      EXPECT_TRUE(at(r, "protocolVersion")->isNull());
    } else {
      EXPECT_EQ(text(at(r, "sessionId")), session->sessionId()) << i;
      EXPECT_EQ(text(at(r, "protocolVersion")), "2025-06-18") << i;
    }
    if (!isDelete) {
      EXPECT_EQ(text(at(r, "accept")), "application/json, text/event-stream") << i;
      EXPECT_EQ(text(at(r, "contentType")), "application/json") << i;
    }
  }
}

TEST_P(McpSdk, AfterCloseTheServerForgetsTheSessionAndTheClientRefuses) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->close(ctx_), nullptr);
  // The second close succeeds without sending: the record below holds initialize,
  // notifications/initialized and one DELETE.
  EXPECT_EQ(session->close(ctx_), nullptr);  // once only
  auto call = session->callTool(ctx_, "echo", "{}");
  ASSERT_FALSE(call.ok());
  json::Value requests = recorded("requests");
  ASSERT_TRUE(requests.isArray());
  EXPECT_EQ(requests.asArray().size(), 3u);  // nothing sent after the DELETE
}

TEST_P(McpSdk, AForgottenSessionIsGone) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  // Makes the server drop its sessions while the client still holds the old id, so the next call
  // is answered with a 404.
  ASSERT_TRUE(recorded("reset").isObject());
  auto call = session->callTool(ctx_, "echo", "{}");
  ASSERT_FALSE(call.ok());
  EXPECT_EQ(call.fault->kind, base::FaultKind::SessionGone) << call.fault->text();
  EXPECT_EQ(call.fault->httpStatus, 404);
  // The session does not recover by itself; a later operation fails in the same way.
  auto list = session->listTools(ctx_);
  ASSERT_FALSE(list.ok());
  EXPECT_TRUE(base::hasFault(list.fault, base::FaultKind::SessionGone));
}

// The parameter becomes the end of the test name, in place of an index, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, McpSdk, ::testing::Values("json", "sse"),
                         [](const auto& info) { return info.param; });

// Requests of the server on a request's event stream exist only in the event-stream mode.
class McpSdkStream : public McpSdk {};

TEST_P(McpSdkStream, ServerRequestsOnTheStreamAreAnswered) {
  auto session = open(options());
  ASSERT_NE(session, nullptr);
  auto ping = session->callTool(ctx_, "ping_me", "{}");
  ASSERT_TRUE(ping.ok()) << ping.fault->text();
  EXPECT_FALSE(ping.value.isError);
  EXPECT_TRUE(ping.value.structuredContent.has_value());

  auto roots = session->callTool(ctx_, "ask_roots", "{}");
  ASSERT_TRUE(roots.ok()) << roots.fault->text();
  ASSERT_TRUE(roots.value.structuredContent.has_value());
  // The client's refusal of the server's request travels back in the tool's result, so the code
  // here is the one the client sent.
  EXPECT_EQ(at(*roots.value.structuredContent, "code")->asNumber().text, "-32601");

  auto notify = session->callTool(ctx_, "notify", R"({"k":1})");
  ASSERT_TRUE(notify.ok()) << notify.fault->text();
  ASSERT_FALSE(notify.value.isError) << notify.value.raw;
  EXPECT_EQ(text(at(*notify.value.structuredContent, "tool")), "notify");

  json::Value requests = recorded("requests");
  ASSERT_TRUE(requests.isArray());
  // The record names an answer by "result" or "error" where a request has its method. The
  // notification sent by the third tool needs no answer, so it adds nothing to the count.
  int answers = 0;
  for (const auto& r : requests.asArray()) {
    const auto& rpc = at(r, "rpc")->asArray();
    if (!rpc.empty() && (text(&rpc[0]) == "result" || text(&rpc[0]) == "error")) {
      ++answers;
      EXPECT_EQ(text(at(r, "sessionId")), session->sessionId());
    }
  }
  EXPECT_EQ(answers, 2);  // the ping's result and the refusal of roots/list
  EXPECT_FALSE(session->close(ctx_));
}

// Parameters belong to a suite, so these tests need a class of their own; as part of McpSdk they
// would run with json too.
INSTANTIATE_TEST_SUITE_P(Modes, McpSdkStream, ::testing::Values("sse"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velkin::mcp
