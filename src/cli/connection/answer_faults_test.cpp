// Commands against an endpoint of our own whose answer to the tool call is malformed, too large or
// cut off.
#include <gtest/gtest.h>

#include "cli/connection/guard.h"
#include "cli/connection/session.h"
#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// Shared by the cases whose fault lies elsewhere than in the content type.
const std::vector<std::pair<std::string, std::string>> jsonType = {{"Content-Type", "application/json"}};

// Echoes the id of the request being answered, so a case built on this fails for its own fault and
// not for a mismatched id.
std::string response(const TestRequest& r, const std::string& result = R"({"content":[],"structuredContent":{}})") {
  return R"({"jsonrpc":"2.0","id":)" + testing::rpcId(r.body) + R"(,"result":)" + result + "}";
}

struct answerCase {
  std::string name;
  std::function<void(const TestRequest&, Reply&)> answer;
  std::string code;
  std::string message;  // without the sentence that a write tool adds
};

// Each answer keeps the exit of an uncertain call (9), and its message says what was wrong: the
// endpoint was reached, so a cut answer is not a network that failed to reach it.
TEST(AnswerFaults, AMalformedOrCutAnswerSaysWhatWasWrong) {
  // Three cases expect this same text: a stream cut mid-event, a stream ended without an answer,
  // and a short body.
  const std::string cut(brokenBodyMessage);
  const std::vector<answerCase> cases = {
      {"over 16 MiB",
       [](const TestRequest& r, Reply& reply) {
         // 17 << 20 is 17,825,792 bytes of text, past the 16,777,216 of 16 MiB. The JSON is
         // otherwise well formed, so size is its only fault.
         reply.send(200, jsonType,
                    response(r, R"({"content":[{"type":"text","text":")" + std::string(17 << 20, 'x') + R"("}]})"));
       },
       "unexpected", "the server's answer is larger than 16 MiB"},
      {"an endless body",
       [](const TestRequest&, Reply& reply) {
         reply.startChunked(200, jsonType);
         reply.chunk("[");
         const std::string blanks(65536, ' ');
         // An open bracket followed by blanks is a valid start of JSON, so no syntax error can end
         // the read early. The loop stops only when chunk() returns false, which makes the
         // client's size limit the thing under test.
         while (reply.chunk(blanks)) {
         }
       },
       "unexpected", "the server's answer is larger than 16 MiB"},
      {"an event over 16 MiB",
       [](const TestRequest&, Reply& reply) {
         reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
         // Each line is complete, but a blank line never follows, so by the event stream format
         // all of them belong to one growing event.
         const std::string data = "data: " + std::string(65536, 'x') + "\n";
         while (reply.chunk(data)) {
         }
       },
       "unexpected", "the server's answer is larger than 16 MiB"},
      {"not JSON", [](const TestRequest&, Reply& reply) { reply.send(200, jsonType, "<html>oops</html>"); },
       "unexpected", "the server's answer is not JSON"},
      {"text/html",
       [](const TestRequest& r, Reply& reply) { reply.send(200, {{"Content-Type", "text/html; charset=utf-8"}}, response(r)); },
       "unexpected", "the server answered text/html, not JSON"},
      {"no content type", [](const TestRequest& r, Reply& reply) { reply.send(200, {}, response(r)); }, "unexpected",
       "the server answered with no content type, not JSON"},
      {"another JSON-RPC id",
       [](const TestRequest&, Reply& reply) {
         // Well-formed apart from the id. The expected message names 2 as the id of the tool call.
         reply.send(200, jsonType, R"({"jsonrpc":"2.0","id":999,"result":{"content":[]}})");
       },
       "unexpected", "the server's answer is to another request (JSON-RPC id 999, not 2)"},
      {"nesting past the reader's depth",
       [](const TestRequest& r, Reply& reply) {
         // 10001 nested arrays pass the limit of 10000 by themselves, before the response object
         // around them is counted.
         reply.send(200, jsonType, response(r, std::string(10001, '[') + std::string(10001, ']')));
       },
       "unexpected", "the server's answer nests deeper than 10000 levels"},
      {"a gzip body",
       [](const TestRequest&, Reply& reply) {
         // The explicit length 10 keeps the zero bytes; without it the string would end at the
         // first of them, after three bytes.
         reply.send(200, {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}},
                    std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10) + "compressed");
       },
       "unexpected", "the server's answer is gzip-encoded, which was not asked for"},
      {"a stream cut mid-event",
       [](const TestRequest&, Reply& reply) {
         reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
         // Neither the JSON object nor the event is finished when the connection closes.
         reply.chunk("event: message\ndata: {\"jsonrpc\":\"2.0\",");
         reply.closeAfter();
       },
       "unreachable", cut},
      {"a stream closed before the answer",
       [](const TestRequest&, Reply& reply) {
         reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
         // A line that starts with a colon is a comment in an event stream. The chunked body then
         // ends properly, so what is missing is the answer and not the end of the transfer.
         reply.chunk(": waiting\n\n");
         reply.endChunked();
       },
       "unreachable", cut},
      {"a body shorter than its Content-Length",
       [](const TestRequest& r, Reply& reply) {
         const std::string body = response(r);
         // The header promises 100 bytes more than are sent. The JSON itself is whole, so only the
         // length shows that the body was cut.
         reply.raw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size() + 100) + "\r\n\r\n" + body);
         reply.closeAfter();
       },
       "unreachable", cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, so that calls() counts just the two commands run below.
    testing::fakeMcpServer server(c.answer);
    const std::map<std::string, std::string> env = {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "t"}};
    auto write = testing::runVelkin({"tool", "create_task"}, env);
    EXPECT_EQ(write.exit, 9) << write.err;
    EXPECT_EQ(write.text("code"), c.code);
    // create_task may have taken effect before the answer was lost, so its message carries the
    // extra sentence; list_tasks below must report the same fault without it.
    EXPECT_EQ(write.text("message"), c.message + std::string(mayHaveCommitted));
    EXPECT_EQ(write.out, "");
    auto read = testing::runVelkin({"tool", "list_tasks"}, env);
    EXPECT_EQ(read.exit, 9) << read.err;
    EXPECT_EQ(read.text("message"), c.message);
    // One write and one read make two; a retry after a bad answer would raise the count, and a
    // repeated write could create a second task.
    EXPECT_EQ(server.calls(), 2) << "each call was sent once";
  }
}

// Before any call, a malformed answer keeps its exit too (1), in words of its own.
TEST(AnswerFaults, AMalformedAnswerToInitializeSaysWhatWasWrong) {
  // This handler gives every request the same text/html answer, so the session already fails at
  // initialize.
  http::testing::TestHttpServer server([](const TestRequest& r, Reply& reply) {
    reply.send(200, {{"Content-Type", "text/html"}}, response(r, R"({"protocolVersion":"2025-06-18"})"));
  });
  auto r = testing::runVelkin({"tool", "create_task"}, {{"VELKIN_ENDPOINT", server.url("/mcp")}, {"VELKIN_ACCESS_TOKEN", "t"}});
  // Exit 1 and a message without the warning about a possible commit, although create_task is a
  // write tool: the call itself was not sent.
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_EQ(r.text("code"), "unexpected");
  EXPECT_EQ(r.text("message"), "the server answered text/html, not JSON");
}

}  // namespace
}  // namespace velkin::cli
