/*
 * Checks the wire functions on literal texts: the exact bytes of request heads, a table of answer
 * heads taken through parseHead and then framing, input refused at either of those stages, odd
 * field lines, and chunk sizes. Table rows and refused texts are streamed into the failure
 * messages, so a failing case can be told from the output.
 */
#include "base/http/wire.h"

#include <gtest/gtest.h>

namespace velkin::http::wire {
namespace {

TEST(WireTest, RequestHead) {
  Request r;
  r.method = "POST";
  r.body = "abc";
  r.headers.add("Expect", "100-continue");
  r.headers.add("Content-Length", "99");
  r.headers.add("X-A", "1");
  Headers extra;
  extra.add("Proxy-Authorization", "Basic eDp5");
  // The caller's Expect and Content-Length of 99 are gone, the extra field follows the caller's
  // own, and the length is 3, counted from "abc".
  EXPECT_EQ(requestHead(r, "/p?q=1", "h:8080", extra),
            "POST /p?q=1 HTTP/1.1\r\nHost: h:8080\r\nX-A: 1\r\nProxy-Authorization: Basic eDp5\r\nContent-Length: 3\r\n\r\n");
  Request get;
  get.headers.add("Host", "given");
  EXPECT_EQ(requestHead(get, "/", "h"), "GET / HTTP/1.1\r\nHost: given\r\n\r\n");
  Request post;
  post.method = "POST";
  // A POST without a body still announces a length of 0.
  EXPECT_EQ(requestHead(post, "/", "h"), "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
}

TEST(WireTest, HeadsAndTheirFraming) {
  struct Case {
    const char* name;
    std::string head;
    std::string method;
    Framing kind;
    uint64_t length;
    bool keepAlive;
  };
  // The heads end without a line break because parseHead takes the text before the blank line. The
  // expected length is 0, the default, wherever the kind is not length.
  const Case cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 12", "GET", Framing::length, 12, true},
      {"same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3", "GET", Framing::length, 3, true},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\nContent-Length: 5", "GET", Framing::chunked, 0, true},
      {"another coding last", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip", "GET", Framing::close, 0, false},
      {"until close", "HTTP/1.1 200 OK", "GET", Framing::close, 0, false},
      {"close asked", "HTTP/1.1 200 OK\r\nConnection: keep-alive, close\r\nContent-Length: 1", "GET", Framing::length, 1, false},
      {"1.0 closes", "HTTP/1.0 200 OK\r\nContent-Length: 1", "GET", Framing::length, 1, false},
      {"1.0 kept", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1", "GET", Framing::length, 1, true},
      {"HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 40", "HEAD", Framing::none, 0, true},
      {"204", "HTTP/1.1 204 No Content", "POST", Framing::none, 0, true},
      {"304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 9", "GET", Framing::none, 0, true},
      {"no reason", "HTTP/1.1 202", "POST", Framing::close, 0, false},
      {"101 switches protocols", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket", "GET", Framing::none, 0, false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto head = parseHead(c.head, error);
    ASSERT_TRUE(head) << c.name << ": " << error;
    auto f = framing(*head, c.method, error);
    ASSERT_TRUE(f) << c.name << ": " << error;
    EXPECT_EQ(f->kind, c.kind) << c.name;
    EXPECT_EQ(f->length, c.length) << c.name;
    EXPECT_EQ(f->keepAlive, c.keepAlive) << c.name;
  }
}

TEST(WireTest, MalformedHeads) {
  // "2000" fails because a digit stands where a blank must follow the code, and "20 OK" because
  // the three characters taken as the code are "20 ".
  for (const char* text : {"", "HTTP/2 200 OK", "HTTP/1.1 2000 OK", "HTTP/1.1 20 OK", "http/1.1 200 OK", "HTTP/1.1 200x",
                           "ICY 200 OK"}) {
    std::string error;
    EXPECT_FALSE(parseHead(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // parseHead keeps field values as text, so these heads are read and the refusal has to come from
  // framing: a sign, trailing characters, no digits at all, and a list.
  for (const char* length : {"-1", "1x", "", "3, 4"}) {
    std::string error;
    auto head = parseHead("HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length), error);
    ASSERT_TRUE(head);
    EXPECT_FALSE(framing(*head, "GET", error)) << length;
  }
  std::string error;
  // Both lengths are valid alone; it is their disagreement that is refused.
  auto head = parseHead("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4", error);
  ASSERT_TRUE(head);
  EXPECT_FALSE(framing(*head, "GET", error));
}

TEST(WireTest, FieldsOfAHead) {
  std::string error;
  // The folded line is trimmed and joined with one blank, giving "a b". The line without a name
  // and the one without a colon are passed over, which leaves three fields; the two spellings of
  // X-Two count as one name.
  auto head = parseHead("HTTP/1.1 404 Not Found\r\nX-Fold: a\r\n \t b \r\n: nameless\r\nbad line\r\nX-Two:  x \r\nx-two: y", error);
  ASSERT_TRUE(head) << error;
  EXPECT_EQ(head->status, 404);
  EXPECT_EQ(head->headers.get("x-fold"), "a b");
  EXPECT_EQ(head->headers.values("X-Two"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(head->headers.fields().size(), 3u);
}

TEST(WireTest, ChunkSizes) {
  EXPECT_EQ(chunkSize("1a"), 26u);
  EXPECT_EQ(chunkSize("FF;name=value"), 255u);
  EXPECT_EQ(chunkSize("0"), 0u);
  EXPECT_EQ(chunkSize(" 10 "), 16u);
  // The long text has 17 digits, one over the limit, and ";x" has no digits before the extension.
  for (const char* bad : {"", "g", "-1", "12345678901234567", ";x"}) EXPECT_FALSE(chunkSize(bad)) << bad;
}

}  // namespace
}  // namespace velkin::http::wire
