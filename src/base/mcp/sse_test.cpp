/*
 * Feeds the parser fixed streams and compares type, data and id of each event. The main test
 * repeats each stream whole, byte by byte and at every two-piece cut, so state kept between calls
 * is tested at each boundary. The others cover the byte order mark, retry values and the size
 * limit.
 */
#include "base/mcp/sse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkin::mcp {
namespace {

struct Expected {
  std::string type;
  std::string data;
  std::string id;
};

struct Case {
  const char* name;
  std::string stream;
  std::vector<Expected> events;
};

// Events from all pieces go into one list, so the outcome does not depend on which call completed
// them.
std::vector<Expected> collect(SseParser& parser, const std::vector<std::string>& pieces) {
  std::vector<Expected> out;
  for (const auto& piece : pieces)
    for (auto& e : parser.feed(piece)) out.push_back({e.type, e.data, e.id});
  return out;
}

void expectEvents(const std::vector<Expected>& got, const std::vector<Expected>& want, const std::string& how) {
  // Stops this helper before a shorter list is indexed; the caller goes on with its next case.
  ASSERT_EQ(got.size(), want.size()) << how;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << how << " event " << i;
    EXPECT_EQ(got[i].data, want[i].data) << how << " event " << i;
    EXPECT_EQ(got[i].id, want[i].id) << how << " event " << i;
  }
}

TEST(McpSse, ReadsEventsWholeAndInEverySplit) {
  // The stream holding a NUL needs its length, 32, spelled out, because construction from a plain
  // literal would stop at the NUL. Its second id line is ignored whole, so the id stays 1.
  const std::vector<Case> cases = {
      {"named event", "event: message\ndata: {\"a\":1}\n\n", {{"message", "{\"a\":1}", ""}}},
      {"data lines joined", "data: a\ndata: b\ndata:\n\n", {{"", "a\nb\n", ""}}},
      {"line endings", "data: x\r\n\r\ndata: y\r\rdata:z\n\n", {{"", "x", ""}, {"", "y", ""}, {"", "z", ""}}},
      {"comments and unknown fields", ": keepalive\n\nfoo: bar\ndata: a\n: inside\n\n", {{"", "a", ""}}},
      {"one blank only after the colon", "data:  two\n\n", {{"", " two", ""}}},
      {"field without colon", "data\n\n", {{"", "", ""}}},
      {"id persists and resets", "id: 7\ndata: a\n\ndata: b\n\nid\ndata: c\n\n",
       {{"", "a", "7"}, {"", "b", "7"}, {"", "c", ""}}},
      {"id with NUL ignored", std::string("id: 1\ndata: a\n\nid: 2\0x\ndata: b\n\n", 32),
       {{"", "a", "1"}, {"", "b", "1"}}},
      {"type resets after each event", "event: other\ndata: a\n\ndata: b\n\n", {{"other", "a", ""}, {"", "b", ""}}},
      {"event without data is dropped with its type", "event: x\n\ndata: b\n\n", {{"", "b", ""}}},
      {"byte order mark", "\xEF\xBB\xBF" "data: a\n\n", {{"", "a", ""}}},
      {"unfinished event at the end", "data: a\n\ndata: b\n", {{"", "a", ""}}},
  };
  for (const auto& c : cases) {
    // Each run takes a new parser, since the last id and an unfinished event would carry over.
    SseParser whole;
    expectEvents(collect(whole, {c.stream}), c.events, std::string(c.name) + " whole");
    SseParser bytes;
    std::vector<std::string> pieces;
    for (char ch : c.stream) pieces.emplace_back(1, ch);
    expectEvents(collect(bytes, pieces), c.events, std::string(c.name) + " byte by byte");
    // Covers cuts inside a CR LF pair and inside the byte order mark, with the rest arriving in a
    // single piece.
    for (size_t cut = 1; cut < c.stream.size(); ++cut) {
      SseParser two;
      expectEvents(collect(two, {c.stream.substr(0, cut), c.stream.substr(cut)}), c.events,
                   std::string(c.name) + " cut at " + std::to_string(cut));
    }
  }
}

TEST(McpSse, ByteOrderMarkOnlyAtTheStart) {
  SseParser parser;
  // The literal is split after \xBF because the d and a that follow are hex digits and would join
  // the escape.
  auto events = parser.feed("data: a\n\n\xEF\xBB\xBF" "data: b\n\n");
  ASSERT_EQ(events.size(), 1u);  // the second line's field name is "\xEF\xBB\xBF" "data", unknown
  EXPECT_EQ(events[0].data, "a");
}

TEST(McpSse, RetryTakesDigitsOnly) {
  SseParser parser;
  parser.feed("retry: 300\n");
  EXPECT_EQ(parser.retry(), 300);
  // A value with a letter and an empty one are both ignored and leave the earlier 300 in place.
  parser.feed("retry: 3x\nretry: \n");
  EXPECT_EQ(parser.retry(), 300);
}

TEST(McpSse, LimitStopsALongLineAndALongEvent) {
  SseParser line(8);
  // Ten bytes pass the limit of 8 although no line end has come yet.
  EXPECT_TRUE(line.feed("data: 1234").empty());
  ASSERT_NE(line.fault(), nullptr);
  EXPECT_TRUE(line.feed("\n\n").empty());

  SseParser event(8);
  // Each line is exactly 8 bytes and passes the line check. The data grows to 3 and then 6 bytes
  // with line feeds; the third line would make it 9.
  EXPECT_TRUE(event.feed("data: 12\ndata: 34\ndata: 56\n").empty());
  ASSERT_NE(event.fault(), nullptr);

  SseParser before(8);
  auto kept = before.feed("data: 1\n\ndata: 123456789\n\n");
  ASSERT_NE(before.fault(), nullptr);
  ASSERT_EQ(kept.size(), 1u);  // the event completed before the long line
  EXPECT_EQ(kept[0].data, "1");

  // The limit holds for each line and for the data, not for the whole stream: lines of 7 bytes and
  // 4 bytes of data pass.
  SseParser fits(8);
  auto events = fits.feed("data: 1\ndata: 2\n\n");
  EXPECT_EQ(fits.fault(), nullptr);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data, "1\n2");
}

}  // namespace
}  // namespace velkin::mcp
