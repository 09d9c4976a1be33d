// The MCP client against a scripted server of our own, for the answers a real server rarely gives.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/http/socket_transport.h"
#include "base/http/test_server.h"
#include "base/mcp/client.h"
#include "base/mcp/testing.h"

namespace velkin::mcp {
namespace {

using base::Context;
using base::FaultKind;
using http::testing::Reply;
using http::testing::TestRequest;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Drives the client through its public calls against an in-process HTTP server whose replies are
// scripted, and checks both what the calls return and what went over the wire. FakeServer answers
// initialize, DELETE and messages lacking an id or a method by itself; the rest goes to the test's
// handler, in these tests a tools/call. A request is recorded before its reply is sent, so a test
// may read seen() as soon as its client call has returned. The fixture's token source counts how
// often it is asked, and some tests compare that count with the number of recorded requests.
struct Seen {
  std::string method;
  std::string body;
  std::string rpcMethod;  // empty for a response or a DELETE
  std::string sessionId;
  std::string protocolVersion;
  std::string authorization;
};

// The headers come by value so that Content-Type can be added to the caller's own, as when the
// initialize answer also brings Mcp-Session-Id.
void replyJson(Reply& res, const std::string& body, int status = 200, Fields fields = {}) {
  fields.emplace_back("Content-Type", "application/json");
  res.send(status, fields, body);
}

// Sends a whole stream as one finished body. Tests that need a stream left open or broken off
// write it with startChunked or raw instead.
void replyStream(Reply& res, const std::string& body) {
  res.send(200, {{"Content-Type", "text/event-stream"}}, body);
}

// The id is written back through json::write, so a string stays a string and a number a number.
// The result is pasted in unparsed and must itself be JSON text: id 2 and {} give
// {"jsonrpc":"2.0","id":2,"result":{}}.
std::string resultFor(const json::Value& id, const std::string& result) {
  return R"({"jsonrpc":"2.0","id":)" + json::write(id) + R"(,"result":)" + result + "}";
}

const std::string toolResult = R"({"content":[{"type":"text","text":"done"}],"structuredContent":{"ok":true}})";

// An MCP endpoint: initialize and notifications are answered as a server would, every other request
// by the test's handler.
class FakeServer {
 public:
  using Handler = std::function<void(const json::Value& message, Reply& res)>;

  // server_ is also built last, so handler_, mu_ and seen_ exist before the first request can
  // reach serve.
  explicit FakeServer(Handler handler)
      : handler_(std::move(handler)), server_([this](const TestRequest& req, Reply& res) { serve(req, res); }) {}

  std::string url() const { return server_.url("/mcp"); }
  // Gives a copy made under the lock, so a test can walk it while the server records further
  // requests.
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }
  // The requests that carried the JSON-RPC method.
  int count(const std::string& rpcMethod) {
    int n = 0;
    // The loop keeps the copy returned by seen() alive until it ends; a match adds true, which
    // counts as 1.
    for (const auto& s : seen()) n += s.rpcMethod == rpcMethod;
    return n;
  }

  // serve reads this and the next three fields without the lock, so a test sets them before it
  // connects.
  std::string protocolVersion = "2025-06-18";
  // When empty, the initialize answer has no Mcp-Session-Id header and the session has no id.
  std::string sessionId = "fake-session";
  int deleteStatus = 200;
  Handler initialize;  // replaces the usual initialize answer when set

 private:
  void record(const TestRequest& req, const std::string& rpcMethod) {
    std::lock_guard<std::mutex> lock(mu_);
    // A missing header is stored as an empty string, so tests compare with "" where they expect
    // none.
    seen_.push_back({req.method, req.body, rpcMethod, req.header("Mcp-Session-Id").value_or(""),
                     req.header("MCP-Protocol-Version").value_or(""), req.header("Authorization").value_or("")});
  }

  void serve(const TestRequest& req, Reply& res) {
    // A DELETE is no JSON-RPC message, so it is answered before the body is parsed.
    if (req.method == "DELETE") {
      record(req, "");
      res.send(deleteStatus, {}, "");
      return;
    }
    auto parsed = json::parse(req.body);
    std::string method;
    // Points into parsed, which therefore has to live until the end of the function. It stays null
    // when the body is not JSON or not an object.
    const json::Value* id = nullptr;
    if (parsed && parsed.value->isObject()) {
      const json::Object& o = parsed.value->asObject();
      if (const json::Value* m = o.find("method"); m && m->isString()) method = m->asString();
      id = o.find("id");
    }
    // Recording must come before any reply: otherwise the client's call could return, and the test
    // read seen(), while the last request is still missing.
    record(req, method);
    // Both parts of the test are needed. The client's answer to a ping has an id but no method,
    // and notifications/initialized has a method but no id; either gets a bare 202.
    if (!id || method.empty()) {  // a notification or a response
      res.send(202, {}, "");
      return;
    }
    if (method == "initialize") {
      // The replacement writes the whole reply, so no session id is given out unless it adds the
      // header itself.
      if (initialize) return initialize(*parsed.value, res);
      Fields fields;
      if (!sessionId.empty()) fields.emplace_back("Mcp-Session-Id", sessionId);
      replyJson(res, resultFor(*id, R"({"protocolVersion":")" + protocolVersion +
                                        R"(","capabilities":{},"serverInfo":{"name":"fake","version":"9"}})"),
                200, fields);
      return;
    }
    // A non-null id means that parsed holds an object. The lock is not held here, so a handler may
    // block while the test calls seen().
    handler_(*parsed.value, res);
  }

  Handler handler_;
  std::mutex mu_;
  std::vector<Seen> seen_;
  http::testing::TestHttpServer server_;  // last: stopped before the rest goes
};

// Looks up the id without a check, because serve passes on only messages that have one.
const json::Value& idOf(const json::Value& message) { return *message.asObject().find("id"); }

class McpFake : public ::testing::Test {
 protected:

  Options options() {
    Options o;
    o.clientName = "velkin-test";
    o.clientVersion = "0.1.0";
    // The lambda holds this, so options made here, and sessions opened with them, must not outlive
    // the fixture.
    o.tokens = [this](const Context&) {
      ++asked;
      return Token{"tok", nullptr};
    };
    return o;
  }

  // Tests declare the server before the session they open, so the session is destroyed first,
  // while the server still runs.
  Outcome<std::unique_ptr<Session>> open(FakeServer& server, Options o) {
    return connect(ctx, testing::testClient(), server.url(), std::move(o));
  }

  Context ctx = Context::background();
  std::atomic<int> asked{0};
};

// Before the response the stream brings what the client must step over or answer: a comment, a
// notification, two requests, an event of another type and a result for an id it never used. The
// event after the response is not JSON, so the call succeeds only if reading stops at the
// response.
TEST_F(McpFake, RequestsOnTheStreamAreAnsweredAndTheResponseEndsIt) {
  FakeServer server([](const json::Value& m, Reply& res) {
    // The response comes in two data lines, cut between two members.
    std::string response = resultFor(idOf(m), toolResult);
    // The cut falls at index 17, just after {"jsonrpc":"2.0", and before "id". An event stream
    // joins data lines with a newline, which between two members is plain JSON whitespace; inside
    // a string it would make the text invalid.
    size_t cut = response.find("\"id\"");
    replyStream(res, ": a comment\n\n"
                     "event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\",\"params\":{}}\n\n"
                     "data: {\"jsonrpc\":\"2.0\",\"id\":\"srv-1\",\"method\":\"ping\"}\r\n\r\n"
                     "data: {\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"sampling/createMessage\",\"params\":{}}\n\n"
                     "event: other\ndata: not json\n\n"
                     "data: {\"jsonrpc\":\"2.0\",\"id\":99,\"result\":{}}\n\n"
                     "id: 4\ndata: " + response.substr(0, cut) + "\ndata: " + response.substr(cut) + "\n\n"
                     "data: this is never read\n\n");
  });
  auto connected = open(server, options());
  // The text after << is evaluated only when the check fails, so the null fault of a success is
  // not dereferenced.
  ASSERT_TRUE(connected.ok()) << connected.fault->text();
  auto call = connected.value->callTool(ctx, "t", "{}");
  ASSERT_TRUE(call.ok()) << call.fault->text();
  EXPECT_EQ(call.value.texts, std::vector<std::string>{"done"});
  ASSERT_TRUE(call.value.structuredContent.has_value());
  EXPECT_EQ(call.value.structuredContentRaw, R"({"ok":true})");

  // The client's answers to the server are the POSTs without a method. This leaves out the DELETE
  // by its HTTP method and notifications/initialized by its JSON-RPC method.
  std::vector<std::string> answers;
  for (const auto& s : server.seen())
    if (s.method == "POST" && s.rpcMethod.empty()) {
      answers.push_back(s.body);
      EXPECT_EQ(s.sessionId, "fake-session");
      EXPECT_EQ(s.protocolVersion, "2025-06-18");
    }
  // The answers keep the order of the requests on the stream, and each id its JSON type: "srv-1"
  // in quotes, 7 without.
  EXPECT_EQ(answers, (std::vector<std::string>{
                         R"({"jsonrpc":"2.0","id":"srv-1","result":{}})",
                         R"({"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Method not found"}})"}));
  // Answers to the server need tokens too: initialize, notifications/initialized, tools/call and
  // the two answers make five requests and five tokens.
  EXPECT_EQ(asked.load(), static_cast<int>(server.seen().size()));
}

// The notification stands first in the array, so a client that took just the first element would
// miss the response.
TEST_F(McpFake, JsonAnswersMayComeAsABatch) {
  FakeServer server([](const json::Value& m, Reply& res) {
    replyJson(res, R"([{"jsonrpc":"2.0","method":"notifications/message","params":{}},)" +
                       resultFor(idOf(m), R"({"content":[],"structuredContent":null})") + "]");
  });
  auto connected = open(server, options());
  ASSERT_TRUE(connected.ok()) << connected.fault->text();
  auto call = connected.value->callTool(ctx, "t", "{}");
  ASSERT_TRUE(call.ok()) << call.fault->text();
  ASSERT_TRUE(call.value.structuredContent.has_value());  // present, though null
  EXPECT_TRUE(call.value.structuredContent->isNull());
  EXPECT_TRUE(call.value.texts.empty());
}

// One refusal allows one hook call and one resend. In "403 twice" the server would refuse five
// times, yet it sees two tools/call requests, and the second 403 comes back as an ordinary HTTP
// fault.
TEST_F(McpFake, RefusalsGoToTheAuthorizeHookOnce) {
  struct Case {
    const char* name;
    int status;
    int refusals;  // how many tools/call requests are refused before one is answered
    bool hook;
    bool hookFails;
    int wantHookCalls;
    int wantCalls;
    int wantStatus;  // of the fault; 0 for success, -1 for the hook's own fault
  };
  const Case cases[] = {
      {"401 then success", 401, 1, true, false, 1, 2, 0},
      {"403 then success", 403, 1, true, false, 1, 2, 0},
      {"401 twice", 401, 2, true, false, 1, 2, 401},
      {"403 twice", 403, 5, true, false, 1, 2, 403},
      {"hook fails", 401, 1, true, true, 1, 1, -1},
      {"no hook", 403, 1, false, false, 0, 1, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> refused{0};
    FakeServer server([&](const json::Value& m, Reply& res) {
      // With refusals at 1, the first request finds 0 < 1 and is refused; the resend finds 1 < 1
      // false and gets the result.
      if (refused < c.refusals) {
        ++refused;
        res.send(c.status, {{"WWW-Authenticate", R"(Bearer error="invalid_token")"}, {"Content-Type", "text/plain"}},
                 "nope");
        return;
      }
      replyJson(res, resultFor(idOf(m), toolResult));
    });
    auto hookFault = base::makeFault(FaultKind::Payload, "sign in again");
    int hookCalls = 0;
    Options o = options();
    if (c.hook) {
      o.authorize = [&](const Context&, http::Response& answer) -> base::FaultPtr {
        ++hookCalls;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.headers.get("WWW-Authenticate").value_or(""), R"(Bearer error="invalid_token")");
        // The body can be read here because the answer is still open while the hook runs.
        EXPECT_EQ(http::readAll(*answer.body).data, "nope");
        return c.hookFails ? hookFault : nullptr;
      };
    }
    auto connected = open(server, o);
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto call = connected.value->callTool(ctx, "t", "{}");
    EXPECT_EQ(hookCalls, c.wantHookCalls);
    EXPECT_EQ(server.count("tools/call"), c.wantCalls);
    // The resend asks for a token of its own: "401 then success" makes four requests and asks four
    // times, so a token renewed by the hook can take effect.
    EXPECT_EQ(asked.load(), static_cast<int>(server.seen().size()));  // a token for every request
    if (c.wantStatus == 0) {
      EXPECT_TRUE(call.ok()) << call.fault->text();
    } else if (c.wantStatus < 0) {
      // The hook's fault has to come back unchanged, not wrapped in one of the client's.
      EXPECT_EQ(call.fault, hookFault);
    } else {
      ASSERT_FALSE(call.ok());
      EXPECT_EQ(call.fault->httpStatus, c.wantStatus);
      // A refusal has no kind of its own; callers tell it by httpStatus.
      EXPECT_EQ(call.fault->kind, FaultKind::Generic);
    }
    // The next case has a new server with an empty record, so the count has to start from zero
    // with it.
    asked = 0;
  }
}

TEST_F(McpFake, ATokenFaultEndsTheOperationBeforeSending) {
  FakeServer server([](const json::Value&, Reply&) { FAIL() << "nothing should be called"; });
  auto refusal = base::makeFault(FaultKind::Payload, "no token");
  Options o = options();
  o.tokens = [&](const Context&) { return Token{"", refusal}; };
  // The token is asked for before the very first request, so its fault already ends connect.
  auto connected = open(server, o);
  ASSERT_FALSE(connected.ok());
  EXPECT_EQ(connected.fault, refusal);
  // The handler is not called for initialize, so its FAIL could not notice one; the empty record
  // does.
  EXPECT_TRUE(server.seen().empty());

  Options none = options();
  // An empty token without a fault is no refusal: the requests go out, only without a bearer
  // token.
  none.tokens = [](const Context&) { return Token{}; };
  auto plain = open(server, none);
  ASSERT_TRUE(plain.ok()) << plain.fault->text();
  for (const auto& s : server.seen()) EXPECT_EQ(s.authorization, "");
}

// The body is a JSON-RPC error in every case, but the client must go by the HTTP status, so the
// fault is not of kind JsonRpc. The 404 means SessionGone because tools/call carried the session
// id.
TEST_F(McpFake, HttpFailuresCarryTheirStatus) {
  struct Case {
    const char* name;
    int status;
    FaultKind kind;
  };
  const Case cases[] = {
      {"session gone", 404, FaultKind::SessionGone},
      {"server failure", 500, FaultKind::Generic},
      {"bad gateway", 502, FaultKind::Generic},
      {"bad request", 400, FaultKind::Generic},
      {"rate limited", 429, FaultKind::Generic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The status applies to tools/call alone. FakeServer answers initialize and the notification
    // itself, so connecting succeeds.
    FakeServer server([&](const json::Value&, Reply& res) {
      replyJson(res, R"({"jsonrpc":"2.0","error":{"code":-32001,"message":"Session not found"},"id":null})",
                c.status);
    });
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto call = connected.value->callTool(ctx, "t", "{}");
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.fault->kind, c.kind) << call.fault->text();
    EXPECT_EQ(call.fault->httpStatus, c.status);
    EXPECT_FALSE(base::hasFault(call.fault, FaultKind::JsonRpc));
  }
}

TEST_F(McpFake, A404WithoutASessionIsNotSessionGone) {
  FakeServer server([](const json::Value&, Reply&) {});
  // The initialize request has no session id to carry yet, so its 404 cannot mean a lost session
  // and stays Generic.
  server.initialize = [](const json::Value&, Reply& res) { res.send(404, {}, ""); };
  auto connected = open(server, options());
  ASSERT_FALSE(connected.ok());
  EXPECT_EQ(connected.fault->kind, FaultKind::Generic);
  EXPECT_EQ(connected.fault->httpStatus, 404);
}

TEST_F(McpFake, JsonRpcErrorsBecomeJsonRpcFaults) {
  const std::string error = R"({"jsonrpc":"2.0","id":ID,"error":{"code":-32602,"message":"bad params","data": {"x": 1.50}}})";
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "event stream" : "json");
    FakeServer server([&](const json::Value& m, Reply& res) {
      std::string body = error;
      // The search is case-sensitive, so it passes over the "id" key and finds the two-letter
      // placeholder: for id 2, "id":ID becomes "id":2.
      body.replace(body.find("ID"), 2, json::write(idOf(m)));
      if (stream)
        replyStream(res, "data: " + body + "\n\n");
      else
        replyJson(res, body);
    });
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto call = connected.value->callTool(ctx, "t", "{}");
    ASSERT_FALSE(call.ok());
    // Looks for the fault by kind, so the test does not depend on whether the client wraps it.
    auto rpc = base::findFault(call.fault, [](const base::Fault& f) { return f.kind == FaultKind::JsonRpc; });
    ASSERT_NE(rpc, nullptr) << call.fault->text();
    EXPECT_EQ(rpc->rpcCode, -32602);
    EXPECT_EQ(rpc->message, "bad params");
    // The data has to be the server's own text: the space after the colon and the last zero of
    // 1.50 could be lost if it were written anew from parsed values.
    EXPECT_EQ(rpc->rpcData, R"({"x": 1.50})");
    // The error came with HTTP status 200, so no HTTP failure is reported.
    EXPECT_EQ(rpc->httpStatus, 0);
  }
}

TEST_F(McpFake, AStreamThatEndsBeforeTheResponseIsCutOff) {
  struct Case {
    const char* name;
    bool cut;  // the connection breaks off; else the stream ends in order
  };
  for (const Case& c : {Case{"cut", true}, Case{"ended", false}}) {
    SCOPED_TRACE(c.name);
    FakeServer server([&](const json::Value&, Reply& res) {
      res.startChunked(200, {{"Content-Type", "text/event-stream"}});
      res.chunk("data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\",\"params\":{}}\n\n");
      // Without the final chunk the body is visibly incomplete; with it the HTTP answer is whole.
      // Both must give CutOff, because what counts is that the response to the request never came.
      if (c.cut)
        res.closeAfter();
      else
        res.endChunked();
    });
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto call = connected.value->callTool(ctx, "t", "{}");
    ASSERT_FALSE(call.ok());
    EXPECT_TRUE(base::hasFault(call.fault, FaultKind::CutOff)) << call.fault->text();
  }
}

// These answers all have a 2xx status, so the fault tells of a bad answer and its httpStatus stays
// 0.
TEST_F(McpFake, AnswersWithoutTheResponseAreFaults) {
  struct Case {
    const char* name;
    std::function<void(const json::Value&, Reply&)> reply;
    std::string message;  // what the fault says was wrong
  };
  const Case cases[] = {
      {"other id", [](const json::Value&, Reply& res) {
         // Ids count up from 1: initialize took 1 and the notification takes none, so tools/call
         // has id 2, the number in the expected message.
         replyJson(res, R"({"jsonrpc":"2.0","id":12345,"result":{}})");
       }, "the server's answer is to another request (JSON-RPC id 12345, not 2)"},
      {"accepted", [](const json::Value&, Reply& res) { res.send(202, {}, ""); },
       "the server answered with no content type, not JSON"},
      {"html", [](const json::Value&, Reply& res) { res.send(200, {{"Content-Type", "text/html"}}, "<p>hi</p>"); },
       "the server answered text/html, not JSON"},
      {"not json", [](const json::Value&, Reply& res) { replyJson(res, "{nope"); }, "the server's answer is not JSON"},
      {"neither result nor error", [](const json::Value& m, Reply& res) {
         // The id is the right one, so the answer passes the id check and fails for its missing
         // members.
         replyJson(res, R"({"jsonrpc":"2.0","id":)" + json::write(idOf(m)) + "}");
       }, "the server's answer holds neither a result nor an error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server(c.reply);
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto call = connected.value->callTool(ctx, "t", "{}");
    ASSERT_FALSE(call.ok());
    EXPECT_EQ(call.fault->kind, FaultKind::BadAnswer) << call.fault->text();
    // The message is compared word for word, so a change of wording in the client has to be made
    // here too.
    EXPECT_EQ(call.fault->message, c.message);
    EXPECT_EQ(call.fault->httpStatus, 0);
  }
}

TEST_F(McpFake, ArgumentsMustBeOneObject) {
  FakeServer server([](const json::Value&, Reply&) { FAIL() << "nothing should be called"; });
  auto connected = open(server, options());
  ASSERT_TRUE(connected.ok()) << connected.fault->text();
  // The arguments are sent as written, so they must be checked before they go into the request.
  // "[]" and "null" are JSON but no objects, "{" is unfinished, "{} {}" holds two values, and the
  // empty text holds none.
  for (std::string_view bad : {"[]", "{", "{} {}", "null", ""})
    EXPECT_FALSE(connected.value->callTool(ctx, "t", bad).ok()) << bad;
  EXPECT_EQ(server.count("tools/call"), 0);
}

// The client offers its default version each time and the server picks one. An unknown choice
// already fails connect; a known one must be used from then on.
TEST_F(McpFake, ProtocolVersionsTheClientSpeaks) {
  struct Case {
    std::string version;
    bool ok;
  };
  for (const Case& c : {Case{"2025-06-18", true}, Case{"2025-03-26", true}, Case{"2024-11-05", true},
                        Case{"2099-01-01", false}}) {
    SCOPED_TRACE(c.version);
    FakeServer server([](const json::Value& m, Reply& res) {
      replyJson(res, resultFor(idOf(m), toolResult));
    });
    server.protocolVersion = c.version;
    auto connected = open(server, options());
    ASSERT_EQ(connected.ok(), c.ok);
    // A failed connect gives no session, so nothing is left to check.
    if (!c.ok) continue;
    EXPECT_EQ(connected.value->server().protocolVersion, c.version);
    ASSERT_TRUE(connected.value->callTool(ctx, "t", "{}").ok());
    auto seen = server.seen();
    // The last request is the tools/call. It must carry the version the server chose: 2024-11-05
    // in the third case, though 2025-06-18 was offered.
    EXPECT_EQ(seen.back().protocolVersion, c.version);
  }
}

TEST_F(McpFake, CloseSendsDeleteAndTakesA405) {
  struct Case {
    std::string sessionId;
    int deleteStatus;
    int wantStatus;  // of the fault; 0 for none
    bool wantDelete;
  };
  // A 405 counts as success, while a 500 is reported with its status. Without a session id there
  // is nothing to end at the server, so no DELETE is sent.
  for (const Case& c : {Case{"fake-session", 200, 0, true}, Case{"fake-session", 405, 0, true},
                        Case{"fake-session", 500, 500, true}, Case{"", 200, 0, false}}) {
    SCOPED_TRACE(c.sessionId + " " + std::to_string(c.deleteStatus));
    FakeServer server([](const json::Value&, Reply&) {});
    server.sessionId = c.sessionId;
    server.deleteStatus = c.deleteStatus;
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto fault = connected.value->close(ctx);
    EXPECT_EQ(fault ? fault->httpStatus : 0, c.wantStatus);
    auto seen = server.seen();
    // When no DELETE goes out, the last record is the POST of notifications/initialized.
    EXPECT_EQ(seen.back().method == "DELETE", c.wantDelete);
    if (c.wantDelete) {
      EXPECT_EQ(seen.back().sessionId, c.sessionId);
      EXPECT_EQ(seen.back().protocolVersion, "2025-06-18");
    }
  }
}

TEST_F(McpFake, CancelingTheContextEndsTheWaitForTheResponse) {
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "event stream" : "json");
    // A context of its own for the call: ctx stays uncanceled and can serve the connect of the
    // next round.
    Context call = ctx.withCancel();
    // Declared before the server, so that it outlives a handler still waiting on it.
    http::testing::Gate release;
    FakeServer server([&](const json::Value&, Reply& res) {
      if (stream) {
        res.startChunked(200, {{"Content-Type", "text/event-stream"}});
        // In this mode the client already has the head and is reading the stream when the cancel
        // comes; in the other it is still waiting for the head.
        res.chunk(": waiting\n\n");
      }
      // Canceling from the handler makes sure that the request has arrived, with no need to sleep
      // and hope.
      call.cancel();
      // Keeps the connection open, so that only the cancel can end the call, not a closed
      // connection.
      release.wait();
      res.closeAfter();
    });
    auto connected = open(server, options());
    ASSERT_TRUE(connected.ok()) << connected.fault->text();
    auto result = connected.value->callTool(call, "t", "{}");
    // Opened before the checks: a failing ASSERT returns at once, and the server would then be
    // torn down with its handler still waiting.
    release.open();
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Canceled)) << result.fault->text();
  }
}

// A stream that keeps sending bytes but never the response: comments, events of no interest, or
// messages for other requests. It ends at the exchange's limit, or at the caller's deadline.
TEST_F(McpFake, AStreamThatNeverGivesTheResponseEndsInTime) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::string flood;
  };
  const Case cases[] = {
      {"comments", ": still here\n"},
      {"blank lines", "\n"},
      {"other events", "event: other\ndata: x\n\n"},
      {"notifications", "data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\",\"params\":{}}\n\n"},
  };
  for (const auto& c : cases) {
    FakeServer server([&](const json::Value&, Reply& res) {
      // Whole copies are added until the burst has at least 16384 bytes. The comment line has 13
      // bytes, so 1261 copies make 16393.
      std::string burst;
      while (burst.size() < 16384) burst += c.flood;
      // The head gives neither a length nor chunked coding, so the body lasts until the connection
      // closes and has no end of its own.
      if (!res.raw("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n")) return;
      // Ends only when raw fails, so the handler goes on writing as long as the client takes the
      // bytes.
      while (res.raw(burst)) {
      }
    });
    for (bool exchangeLimit : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (exchangeLimit ? ": the exchange's limit" : ": the caller's deadline"));
      // One of the two limits is 300ms in each run and the other is left out, so the kind of fault
      // shows which one ended the call. Bytes keep arriving, so a limit on silence alone would not
      // end it.
      http::Client client(std::make_shared<http::SocketTransport>(), exchangeLimit ? 300ms : 0ms);
      auto connected = connect(ctx, client, server.url(), options());
      ASSERT_TRUE(connected.ok()) << connected.fault->text();
      // Made after connect, so the 300ms are for the call alone.
      Context call = exchangeLimit ? ctx.withCancel() : ctx.withTimeout(300ms);
      const auto start = std::chrono::steady_clock::now();
      auto result = connected.value->callTool(call, "t", "{}");
      const auto took = std::chrono::steady_clock::now() - start;
      ASSERT_FALSE(result.ok());
      const FaultKind kind = exchangeLimit ? FaultKind::Timeout : FaultKind::DeadlineExceeded;
      EXPECT_TRUE(base::hasFault(result.fault, kind)) << result.fault->text();
      // Leaves a second beyond the 300ms limit for a slow machine.
      EXPECT_LT(took, 1300ms);
      call.cancel();
    }
  }
}

TEST_F(McpFake, ASessionIdThatCannotBeSentBackIsRefused) {
  FakeServer server([](const json::Value&, Reply&) {});
  // A space is not among the visible ASCII characters allowed in a session id. The client must
  // refuse it on reading the initialize answer, so notifications/initialized is not sent.
  server.sessionId = "bad id";
  auto connected = open(server, options());
  ASSERT_FALSE(connected.ok());
  EXPECT_EQ(server.count("notifications/initialized"), 0);
}

}  // namespace
}  // namespace velkin::mcp
