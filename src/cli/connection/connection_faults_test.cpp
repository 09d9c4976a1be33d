// Commands against an endpoint of our own that answers the tool call with a fault.
#include <gtest/gtest.h>

#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"
#include "cli/connection/session.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// One row of the fault table: the server's answer to the tool call, the command line to run, and
// the exit status, code and message it must end with. An empty message leaves the text unchecked,
// as the 429 row does.
struct faultCase {
  std::string name;
  std::function<void(const TestRequest&, Reply&)> answer;
  std::vector<std::string> args;
  int exit;
  std::string code;
  std::string message;  // the envelope's message, whole
};

// Appended to the expected message in the rows where create_task is dropped or answered with 502,
// because such a write may have taken effect before the fault. The reads with the same fault
// expect the bare message.
const std::string sentence(mayHaveCommitted);
// The connection closes with no answer after the request was read; it must not be sent again.
const std::string dropped(transportMessage);

// Sends no bytes of an answer, so the client sees the connection end where a status line should
// come.
void dropConnection(const TestRequest&, Reply& reply) { reply.closeAfter(); }

// Builds a handler that gives the same fixed answer to each request. The lambda captures by copy,
// since the server calls it after status has returned and its parameters are gone.
std::function<void(const TestRequest&, Reply&)> status(int code, std::vector<std::pair<std::string, std::string>> headers = {},
                                                       std::string body = "") {
  return [=](const TestRequest&, Reply& reply) { reply.send(code, headers, body); };
}

// Runs each fault through the whole command and checks exit status, code and message. Pairs of
// rows differ in one thing only: the same 502 gives the "may have committed" sentence for
// create_task and not for status, and a 401 gives different advice with a static token than with
// --no-auth.
TEST(ConnectionFaults, TheToolCallsFaultBecomesItsFailure) {
  const std::string unavailable = "the service is unavailable (HTTP 502); try again later";
  const std::vector<faultCase> cases = {
      {"dropped write", dropConnection, {"tool", "create_task"}, 9, "unreachable", dropped + sentence},
      {"dropped read", dropConnection, {"tool", "list_tasks"}, 9, "unreachable", dropped},
      {"dropped get", dropConnection, {"tool", "get_task"}, 9, "unreachable", dropped},
      {"502 write", status(502), {"tool", "create_task"}, 9, "unavailable", unavailable + sentence},
      {"502 status", status(502), {"status"}, 9, "unavailable", unavailable},
      {"302", status(302, {{"Location", "https://elsewhere.test/mcp"}}), {"tool", "create_task"}, 7, "unreachable",
       "the server answered with a redirect, which velkin does not follow; check --endpoint"},
      {"401 static", status(401, {{"WWW-Authenticate", R"(Bearer realm="velkin")"}}), {"tool", "create_task"}, 5,
       "unauthenticated", "VELKIN_ACCESS_TOKEN was rejected; supply a valid token or unset it and run velkin login"},
      {"403 scope", status(403, {{"WWW-Authenticate", R"(Bearer error="insufficient_scope")"}}),
       {"tool", "create_task"}, 6, "insufficient_scope", "this account's token lacks velkin:access"},
      {"401 no-auth", status(401), {"--no-auth", "tool", "create_task"}, 5, "unauthenticated",
       "this endpoint requires sign-in; drop --no-auth and run velkin login"},
      {"429", status(429, {{"Retry-After", "120"}}), {"tool", "create_task"}, 7, "rate_limited", ""},
      {"dead session", status(404, {{"Content-Type", "application/json"}}), {"tool", "create_task"}, 7, "unreachable",
       "no MCP endpoint answered at this URL (HTTP 404); check --endpoint"},
      {"400", status(400), {"tool", "create_task"}, 2, "request_rejected",
       "the endpoint rejected the request (HTTP 400); check the input and --endpoint"},
      {"407", status(407, {{"Proxy-Authenticate", "Basic"}}), {"tool", "create_task"}, 2, "request_rejected",
       "a proxy refused the request (HTTP 407); check the proxy variables and the proxy's credentials"},
      {"101", status(101, {{"Upgrade", "websocket"}, {"Connection", "Upgrade"}}), {"tool", "list_tasks"}, 9,
       "unexpected", "the endpoint answered with HTTP 101, not an MCP answer; check --endpoint"},
      {"304", status(304), {"tool", "list_tasks"}, 1, "unexpected",
       "the endpoint answered with HTTP 304, not an MCP answer; check --endpoint"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh server for each row, so that calls() below counts this row's requests alone.
    testing::fakeMcpServer server(c.answer);
    // The token is set for every row, the --no-auth one included; there the expected advice is
    // still to drop the flag, not to replace the token.
    auto r = testing::runVelkin(c.args, {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "tok"}});
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_EQ(r.text("code"), c.code);
    if (!c.message.empty()) {
      EXPECT_EQ(r.text("message"), c.message);
    }
    // A failure leaves standard output empty, so a script that reads results from there never
    // takes an error for one.
    EXPECT_EQ(r.out, "");
    // One call proves that nothing was retried after a drop, a 502 or a 429, and that the 302 did
    // not lead to a second request here.
    EXPECT_EQ(server.calls(), 1) << "the call was made once and nothing followed it";
  }
}

// Checks the field that the 429 row of the table leaves out: "Retry-After: 120" must come through
// as the number 120 in the envelope.
TEST(ConnectionFaults, RateLimitCarriesRetryAfter) {
  testing::fakeMcpServer server(status(429, {{"Retry-After", "120"}}));
  auto r = testing::runVelkin({"tool", "create_task"}, {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(r.exit, 7);
  // ASSERT and not EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(r.envelope.find("retry_after_seconds"), nullptr);
  EXPECT_EQ(r.envelope.find("retry_after_seconds")->toInt64(), 120);
}

// No --request-key is passed, so the key in the envelope is one the command made itself. The user
// needs it to retry the create without risking a second task.
TEST(ConnectionFaults, AVerbsFailureCarriesItsGeneratedRequestKey) {
  testing::fakeMcpServer server(dropConnection);
  auto r = testing::runVelkin({"task", "add", "--title", "x"}, {{"VELKIN_ENDPOINT", server.endpoint()},
                                                                {"VELKIN_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(r.exit, 9);
  const std::string key = r.text("request_key");
  // Stops here on a key of the wrong length, since the next check builds its expected text from
  // the key.
  ASSERT_EQ(key.size(), 36u) << r.err;
  // Position 0 means that the key's line comes before all else on standard error.
  EXPECT_EQ(r.err.find("velkin: request key " + key + " (pass --request-key " + key + " to retry this create)\n"), 0u)
      << r.err;
  EXPECT_EQ(r.text("message"), dropped + sentence);
}

// The server reports 0.61.0 against the built-in 0.60.0, which must raise the warning without
// failing the command. The plain run prints the version note, the warning and the shared demo note
// in that order; the --json run keeps only the warning.
TEST(ConnectionFaults, StatusNotesAndTheNewerServerWarning) {
  auto answer = [](const TestRequest& r, Reply& reply) {
    testing::sendToolResult(reply, r, R"({"mode":"shared-demo","server_version":"0.61.0"})");
  };
  testing::fakeMcpServer server(answer);
  const std::string warning =
      R"({"message":"the server (0.61.0) is newer than the result types this CLI was built for (0.60.0); new fields )"
      R"(pass through, new commands need velkin tool or an update","warning":"server_newer"})"
      "\n";
  auto r = testing::runVelkin({"status"}, {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, R"({"mode":"shared-demo","server_version":"0.61.0"})"
                   "\n");
  EXPECT_EQ(r.err, "velkin: server version 0.61.0; this CLI was built against result types 0.60.0\n" + warning +
                       "velkin: shared demo: every client shares one fictional workspace; never enter personal data\n");

  auto quiet = testing::runVelkin({"status", "--json"}, {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(quiet.err, warning);
}

// The same answer is printed in two ways: the verb takes "hooks" out of its standard output, while
// the raw tool command prints the result whole.
TEST(ConnectionFaults, HooksGoToStandardErrorForVerbsOnly) {
  auto answer = [](const TestRequest& r, Reply& reply) {
    testing::sendToolResult(reply, r, R"({"hooks":{"after":["write the summary"]},"ok":true})");
  };
  testing::fakeMcpServer server(answer);
  std::map<std::string, std::string> env = {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}};
  auto verb = testing::runVelkin({"task", "list"}, env);
  EXPECT_EQ(verb.exit, 0) << verb.err;
  EXPECT_EQ(verb.out, "{\"ok\":true}\n");
  auto raw = testing::runVelkin({"tool", "list_tasks"}, env);
  EXPECT_EQ(raw.out, R"({"hooks":{"after":["write the summary"]},"ok":true})"
                     "\n");
}

}  // namespace
}  // namespace velkin::cli

namespace velkin::cli {
namespace {

// Runs the command against the endpoint with an exchange limit of one second.
testing::runOutcome runWithLimit(const std::vector<std::string>& args, const std::string& endpoint) {
  RunHarness h;
  h.env = {{"VELKIN_ENDPOINT", endpoint}, {"VELKIN_ACCESS_TOKEN", "tok"}};
  startup::buildCatalogues();
  Options o = h.options();
  // Replaces the harness's client with one that has a real socket transport and the short limit,
  // so the test need not wait for the usual one.
  o.HTTPClient = std::make_shared<HttpClient>(std::make_shared<http::SocketTransport>(), std::chrono::seconds(1));
  return testing::runInHarness(h, args, std::move(o));
}

// A server that keeps sending but never finishes its answer to the tool call: endless interim heads,
// endless chunk trailers, endless event-stream comments. The command ends at the exchange's limit
// with the failure of a time-out; the call was sent, so its outcome is unknown.
TEST(ConnectionFaults, AServerThatKeepsSendingEndsAtTheLimit) {
  // The head is sent once and the flood over and over. The interim case has an empty head because
  // its flood is made of complete 100 Continue heads.
  struct Case {
    const char* name;
    std::string head;
    std::string flood;
  };
  const Case cases[] = {
      {"interim heads", "", "HTTP/1.1 100 Continue\r\n\r\n"},
      {"trailers", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n",
       "X-More: 1\r\n"},
      {"event-stream comments", "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n", ": still working\n"},
  };
  const std::string late = "the endpoint did not answer in time; check --endpoint and your network";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::fakeMcpServer server([&](const TestRequest&, Reply& reply) {
      // Repeats the flood up to at least 16384 bytes so that each write carries many pieces: the
      // 25-byte interim head is added 656 times, giving 16400 bytes.
      std::string burst;
      while (burst.size() < 16384) burst += c.flood;
      if (!reply.raw(c.head)) return;
      // Runs until raw reports false; nothing else ends the handler, so it is the client that has
      // to give up.
      while (reply.raw(burst)) {
      }
    });
    const auto start = std::chrono::steady_clock::now();
    auto r = runWithLimit({"tool", "list_tasks"}, server.endpoint());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exit, 9) << r.err;
    EXPECT_EQ(r.text("code"), "unreachable");
    EXPECT_EQ(r.text("message"), late);
    // Leaves one second of slack over the limit. A time-out that started again with each received
    // byte would never fire here, so this proves that the limit covers the whole exchange.
    EXPECT_LT(took, std::chrono::seconds(2));
  }
}

}  // namespace
}  // namespace velkin::cli
