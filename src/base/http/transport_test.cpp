// The behaviour every HTTP transport gives: the same tests run against each one.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/http/socket_transport.h"
#include "base/http/test_server.h"

namespace velkin::http {
namespace {

using base::FaultKind;
using base::FaultPtr;
using namespace std::chrono_literals;
using testing::BoundSocket;
using testing::Gate;
using testing::RawServer;
using testing::Reply;
using testing::TestHttpServer;
using testing::TestRequest;

// Records what the written-request trace reported.
struct TraceLog {
  // Counts the reports, so a test can require exactly one for a request that succeeds and for one
  // that fails.
  std::atomic<int> calls{0};
  std::atomic<bool> written{false};
  // A plain pointer, set before calls goes up. Read it after roundTrip has returned.
  FaultPtr fault;

  Trace trace() {
    // The callback holds a pointer to this log, so the log must outlive the request that carries
    // it. A null fault means the request was written.
    return Trace{[this](const FaultPtr& f) {
      fault = f;
      written = !f;
      ++calls;
    }};
  }
};

// Each transport as the tests use it: the proxy variables ignored, so loopback stays on this machine.
struct Sockets {
  static std::shared_ptr<Transport> make() {
    SocketOptions o;
    o.environmentProxy = false;
    return std::make_shared<SocketTransport>(o);
  }
};

template <class T>
class TransportTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no kept connection passes from one test to
  // the next. A server local to a test body is destroyed before this transport.
  std::shared_ptr<Transport> transport_ = T::make();
};

using Transports = ::testing::Types<Sockets>;
// A further transport needs a struct with a static make() and a place in Transports; the tests
// below then run against it too. The fixture is a template, which is why they must write
// this->transport_.
TYPED_TEST_SUITE(TransportTest, Transports);

// Adds no headers of its own, so a header the server sees came from the test or from the
// transport.
Request requestTo(std::string url, std::string method = "GET", std::string body = "") {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.body = std::move(body);
  return r;
}

// Reads until the body holds at least want bytes or ends.
std::string readAtLeast(Body& body, size_t want) {
  // The result can be longer than want, because a whole read is appended each time. A failure
  // looks like a short result here, since its fault is dropped; tests that care about the fault
  // use readAll or discardAll.
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    auto r = body.read(buf, sizeof buf);
    if (r.n == 0) break;
    got.append(buf, r.n);
  }
  return got;
}

// Reads and throws away until the end or a failure; gives the failure.
FaultPtr discardAll(Body& body) {
  char buf[16384];
  for (;;) {
    auto r = body.read(buf, sizeof buf);
    // Zero bytes marks both endings: the fault is null at a clean end and set after a failure.
    // Nothing is kept, so a flood of any length needs just this one buffer.
    if (r.n == 0) return r.fault;
  }
}

// Checks both directions of one exchange: what the server received and what the caller got back.
// The transport must add Content-Length (7 for "payload"), must not pass on Expect, and must not
// make up Accept or Content-Type.
TYPED_TEST(TransportTest, StatusHeadersAndBody) {
  std::mutex mu;
  TestRequest seen;
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(mu);
      seen = req;
    }
    // The same field name in two spellings: get must ignore case and give the first value, values
    // must give both in the order sent.
    reply.send(201, {{"X-Multi", "a"}, {"x-multi", "b"}, {"Content-Type", "application/json"}},
               "{\"ok\":true}");
  });
  TraceLog log;
  auto req = requestTo(server.url("/items?x=1"), "PUT", "payload");
  req.headers.add("X-Custom", "v");
  req.headers.add("X-Empty", "");
  // Added so that its absence on the server side shows the transport took it out.
  req.headers.add("Expect", "100-continue");
  req.trace = log.trace();
  auto result = this->transport_->roundTrip(std::move(req));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  auto& res = result.response;
  EXPECT_EQ(res.status, 201);
  EXPECT_EQ(res.headers.get("X-MULTI"), "a");
  EXPECT_EQ(res.headers.values("X-Multi"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(res.headers.get("content-type"), "application/json");
  auto all = readAll(*res.body);
  EXPECT_EQ(all.fault, nullptr);
  EXPECT_EQ(all.data, "{\"ok\":true}");
  EXPECT_EQ(res.body->close(), nullptr);
  EXPECT_EQ(log.calls, 1);
  EXPECT_TRUE(log.written);

  // The handler fills seen on a server thread, so the reads below take the same lock.
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.target, "/items?x=1");
  EXPECT_EQ(seen.body, "payload");
  EXPECT_EQ(seen.header("X-Custom"), "v");
  // header gives an optional, so this tells a field sent with an empty value from one that was
  // left out.
  EXPECT_EQ(seen.header("X-Empty"), "");
  EXPECT_EQ(seen.header("Content-Length"), "7");
  EXPECT_FALSE(seen.header("Expect"));
  EXPECT_FALSE(seen.header("Accept"));
  EXPECT_FALSE(seen.header("Content-Type"));
}

TYPED_TEST(TransportTest, MethodsAndBodies) {
  std::mutex mu;
  std::vector<std::string> seen;
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(mu);
      // Joins method, length and body into one string, with "-" for no Content-Length. A GET
      // without a body gives "GET - ", where the trailing space comes before the empty body.
      seen.push_back(req.method + " " + req.header("Content-Length").value_or("-") + " " + req.body);
    }
    reply.send(200, {}, "answer");
  });
  struct Case {
    const char* method;
    const char* body;
    const char* server;  // what the server saw
    const char* answer;  // the body read back
  };
  // An empty body sends no Content-Length for GET, HEAD and DELETE, but POST must say 0. A body
  // that is there is announced whatever the method, as with GET and "q". HEAD reads back nothing
  // although the handler gives "answer" to each request.
  const Case cases[] = {
      {"GET", "", "GET - ", "answer"},
      {"HEAD", "", "HEAD - ", ""},
      {"DELETE", "", "DELETE - ", "answer"},
      {"POST", "", "POST 0 ", "answer"},
      {"POST", "a=1", "POST 3 a=1", "answer"},
      {"PATCH", "{}", "PATCH 2 {}", "answer"},
      {"GET", "q", "GET 1 q", "answer"},
  };
  for (const auto& c : cases) {
    auto result = this->transport_->roundTrip(requestTo(server.url("/m"), c.method, c.body));
    ASSERT_TRUE(result.ok()) << c.method << ": " << result.fault->text();
    EXPECT_EQ(result.response.status, 200) << c.method;
    auto all = readAll(*result.response.body);
    EXPECT_EQ(all.fault, nullptr) << c.method;
    EXPECT_EQ(all.data, c.answer) << c.method;
    std::lock_guard<std::mutex> lock(mu);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(seen.empty()) << c.method;
    EXPECT_EQ(seen.back(), c.server);
  }
}

TYPED_TEST(TransportTest, StreamedBodyIsReadBeforeTheAnswerEnds) {
  // Declared before the server, so it is destroyed after it and outlives the handler that waits on
  // it.
  Gate second;
  TestHttpServer server([&](const TestRequest&, Reply& reply) {
    reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
    reply.chunk("data: one\n\n");
    // Only a client that already read the first event lets the second one go.
    reply.chunk(second.wait() ? "data: two\n\n" : "data: late\n\n");
    reply.endChunked();
  });
  auto result = this->transport_->roundTrip(requestTo(server.url("/events")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  EXPECT_EQ(result.response.headers.get("content-type"), "text/event-stream");
  auto& body = *result.response.body;
  // "data: one" and two newlines make 11 bytes. Asking for more would block, because the second
  // event waits for the gate opened below.
  EXPECT_EQ(readAtLeast(body, 11), "data: one\n\n");
  second.open();
  auto rest = readAll(body);
  EXPECT_EQ(rest.fault, nullptr);
  EXPECT_EQ(rest.data, "data: two\n\n");
}

// Abandons an answer midway. Closing must succeed without the rest being read, and the handler's
// loop ends once a chunk can no longer be sent.
TYPED_TEST(TransportTest, ClosingTheBodyEndsAnEndlessAnswer) {
  TestHttpServer server([&](const TestRequest&, Reply& reply) {
    reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
    std::string piece(1000, 'x');
    // Stops at 100000 pieces of 1000 bytes, 100 MB in all, so the handler ends even if sending
    // never fails.
    for (int i = 0; i < 100000 && reply.chunk(piece); ++i) {
    }
  });
  auto result = this->transport_->roundTrip(requestTo(server.url("/endless")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  auto& body = *result.response.body;
  EXPECT_GE(readAtLeast(body, 5000).size(), 5000u);
  EXPECT_EQ(body.close(), nullptr);
  char c;
  // After a close, a read must give a fault and not look like a clean end, while a second close
  // does no harm and gives no fault.
  EXPECT_NE(body.read(&c, 1).fault, nullptr);
  EXPECT_EQ(body.close(), nullptr);
}

TYPED_TEST(TransportTest, RedirectIsNotFollowed) {
  // Counts requests for anything but /from, so one followed redirect would make it 1.
  std::atomic<int> targetHits{0};
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    if (req.target == "/from") return reply.send(302, {{"Location", "/to"}}, "");
    ++targetHits;
    reply.send(200, {}, "moved here");
  });
  auto result = this->transport_->roundTrip(requestTo(server.url("/from")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  EXPECT_EQ(result.response.status, 302);
  EXPECT_EQ(result.response.headers.get("Location"), "/to");
  (void)readAll(*result.response.body);  // read to its end: the transport had every chance to follow
  EXPECT_EQ(targetHits, 0);
}

TYPED_TEST(TransportTest, InterimAnswersAndFoldedFields) {
  RawServer server([](int conn) {
    std::string pending;
    // Takes the request off the socket before answering. The close that follows could otherwise
    // reset the connection over unread data and lose the answer.
    testing::readTestRequest(conn, pending);
    testing::sendAll(conn,
                     "HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
                     "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Fold: first\r\n  second\r\n"
                     "X-Final:  yes \r\n\r\nok");
    ::close(conn);
  });
  auto result = this->transport_->roundTrip(requestTo(server.url("/")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  EXPECT_EQ(result.response.status, 200);
  // Link came with the 103 head. Fields of an interim answer must not end up among those of the
  // final one.
  EXPECT_FALSE(result.response.headers.has("Link"));
  // The line break and the two spaces that start the folded line become a single space.
  EXPECT_EQ(result.response.headers.get("X-Fold"), "first second");
  // Sent with two spaces before the value and one after; the blanks around a value are not part of
  // it.
  EXPECT_EQ(result.response.headers.get("X-Final"), "yes");
  EXPECT_EQ(readAll(*result.response.body).data, "ok");
}

TYPED_TEST(TransportTest, RefusedConnectionIsANetworkFaultNotWritten) {
  BoundSocket closedPort;  // bound but not listening: connecting is refused
  TraceLog log;
  auto req = requestTo(closedPort.url("/"), "POST", "x");
  req.trace = log.trace();
  auto result = this->transport_->roundTrip(std::move(req));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Network)) << result.fault->text();
  // The port differs from run to run, so the check stops after the colon. The fault must name the
  // method and the URL for whoever reads it.
  EXPECT_NE(result.fault->text().find("POST http://127.0.0.1:"), std::string::npos) << result.fault->text();
  // The trace reports even though no connection was made: one call, carrying the fault, with
  // written left false.
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(log.written);
  EXPECT_NE(log.fault, nullptr);
}

TYPED_TEST(TransportTest, PeerDroppingAfterTheRequestIsANetworkFaultAfterWriting) {
  // The peer hangs up in two ways, with an orderly close and with a reset. The caller must see the
  // same kind of fault for both.
  for (bool reset : {false, true}) {
    RawServer server([reset](int conn) {
      std::string pending;
      // The whole request is read before the drop, which is what lets the test require that the
      // trace said written.
      testing::readTestRequest(conn, pending);
      if (reset) {
        // Lingering switched on with a time of zero makes close send a reset in place of the
        // normal end of stream.
        linger hard{1, 0};
        setsockopt(conn, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      ::close(conn);
    });
    TraceLog log;
    auto req = requestTo(server.url("/drop"), "POST", "{\"a\":1}");
    req.trace = log.trace();
    auto result = this->transport_->roundTrip(std::move(req));
    ASSERT_FALSE(result.ok()) << "reset " << reset;
    EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Network)) << result.fault->text();
    EXPECT_EQ(log.calls, 1);
    // The failure comes after the write and must not change what the trace reported. A caller can
    // tell from it that the server may have acted on the request.
    EXPECT_TRUE(log.written) << "reset " << reset;
  }
}

TYPED_TEST(TransportTest, BodyCutShortIsANetworkFaultOnRead) {
  RawServer server([](int conn) {
    std::string pending;
    testing::readTestRequest(conn, pending);
    // Announces 10 bytes and sends 3. The head is complete, so roundTrip succeeds, and the missing
    // 7 bytes show up as a fault while the body is read.
    testing::sendAll(conn, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    ::close(conn);
  });
  auto result = this->transport_->roundTrip(requestTo(server.url("/")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  auto all = readAll(*result.response.body);
  // Bytes that arrived before the cut are still handed over, together with the fault.
  EXPECT_EQ(all.data, "abc");
  ASSERT_NE(all.fault, nullptr);
  EXPECT_TRUE(base::hasFault(all.fault, FaultKind::Network)) << all.fault->text();
}

TYPED_TEST(TransportTest, HttpsToAPlainPortIsATlsFault) {
  // A plain HTTP server answers the TLS hello with an HTTP refusal.
  RawServer server([](int conn) {
    char buf[1024];
    ::recv(conn, buf, sizeof buf, 0);
    testing::sendAll(conn, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    ::close(conn);
  });
  TraceLog log;
  auto req = requestTo(server.url("/", "https"));
  req.trace = log.trace();
  auto result = this->transport_->roundTrip(std::move(req));
  ASSERT_FALSE(result.ok());
  // The connection itself was made, so the failed handshake must be told apart from a network
  // fault. No request byte went out, hence written stays false.
  EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Tls)) << result.fault->text();
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(log.written);
}

TYPED_TEST(TransportTest, CancelWhileWaitingForTheBody) {
  Gate release;
  TestHttpServer server([&](const TestRequest&, Reply& reply) {
    reply.startChunked(200, {{"Content-Type", "text/event-stream"}});
    reply.chunk("data: one\n\n");
    // Holds the answer open after the first event, so the client's next read has nothing to return
    // until the cancel.
    release.wait();
    reply.endChunked();
  });
  auto ctx = base::Context::background().withCancel();
  auto req = requestTo(server.url("/slow"));
  req.context = ctx;
  Client client(this->transport_);
  auto result = client.send(std::move(req));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  auto& body = *result.response.body;
  EXPECT_EQ(readAtLeast(body, 11), "data: one\n\n");
  std::thread canceler([&] {
    // Gives the main thread time to be blocked in read, which is the state under test.
    std::this_thread::sleep_for(20ms);
    ctx.cancel();
  });
  char buf[64];
  auto r = body.read(buf, sizeof buf);
  // Joined before the ASSERT below, which can return from the test; destroying a thread that is
  // still joinable ends the process.
  canceler.join();
  ASSERT_NE(r.fault, nullptr);
  EXPECT_TRUE(base::hasFault(r.fault, FaultKind::Canceled)) << r.fault->text();
  // A caller that gave up must not be told that time ran out.
  EXPECT_FALSE(base::hasFault(r.fault, FaultKind::Timeout));
  (void)body.close();  // what is tested is the read; closing frees the connection
  // Lets the handler finish before the server is destroyed at the end of the test.
  release.open();
}

// Goes to the transport without a Client, so the transport itself has to watch the context while
// it waits for the head.
TYPED_TEST(TransportTest, CancelBeforeTheAnswer) {
  Gate release;
  TestHttpServer server([&](const TestRequest&, Reply& reply) {
    release.wait();
    reply.send(200, {}, "late");
  });
  auto ctx = base::Context::background().withCancel();
  auto req = requestTo(server.url("/hold"));
  req.context = ctx;
  std::thread canceler([&] {
    std::this_thread::sleep_for(20ms);
    ctx.cancel();
  });
  auto result = this->transport_->roundTrip(std::move(req));
  canceler.join();
  // Opened ahead of the assertions, so an early return from a failed one does not leave the
  // handler waiting.
  release.open();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Canceled)) << result.fault->text();

  // A context that has already ended sends nothing.
  TraceLog log;
  auto again = requestTo(server.url("/hold"));
  again.context = ctx;
  again.trace = log.trace();
  auto refused = this->transport_->roundTrip(std::move(again));
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(base::hasFault(refused.fault, FaultKind::Canceled));
  // The trace is called once here as well, so a caller waiting for its report gets one for a
  // request that was never started.
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(log.written);
}

TYPED_TEST(TransportTest, ClientLimitCoversTheHeadAndTheBody) {
  Gate release;
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    if (req.target == "/head") {
      release.wait();
      return reply.send(200, {}, "late");
    }
    reply.startChunked(200, {});
    reply.chunk("start");
    release.wait();
    reply.endChunked();
  });
  // The limit counts anew for each send: the first request uses up its 200 ms, and the second
  // still gets its head.
  Client client(this->transport_, 200ms);

  auto slowHead = client.send(requestTo(server.url("/head")));
  ASSERT_FALSE(slowHead.ok());
  // Looks at the kind of the outermost fault itself, not through hasFault, so the timeout may not
  // be hidden inside a fault of another kind.
  EXPECT_EQ(slowHead.fault->kind, FaultKind::Timeout) << slowHead.fault->text();

  auto slowBody = client.send(requestTo(server.url("/body")));
  ASSERT_TRUE(slowBody.ok()) << slowBody.fault->text();
  auto all = readAll(*slowBody.response.body);
  // What came before the limit is delivered; the timeout then ends the read, though roundTrip had
  // long since returned.
  EXPECT_EQ(all.data, "start");
  ASSERT_NE(all.fault, nullptr);
  EXPECT_EQ(all.fault->kind, FaultKind::Timeout) << all.fault->text();
  (void)slowBody.response.body->close();  // what is tested is the read; closing frees the connection
  release.open();
}

// A server that keeps sending without ever finishing its answer: endless interim heads, endless
// trailers, an endless body. Each ends at the client's limit, or when the caller cancels.
TYPED_TEST(TransportTest, AFloodEndsAtTheClientLimitOrTheCallersEnd) {
  struct Case {
    const char* name;
    std::string head;   // sent once after the request
    std::string flood;  // then sent again and again
    bool readsBody;     // the fault comes while reading the body, not before the head
  };
  // The interim cases never reach a final head. The trailers case sends its last chunk and then
  // field lines without the blank line that would end them. The body case has neither a length nor
  // chunks, so just the end of the connection could finish it.
  const Case cases[] = {
      {"interim heads", "", "HTTP/1.1 100 Continue\r\n\r\n", false},
      {"interim heads with fields", "", "HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n", false},
      {"trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n", "X-Trailer: more\r\n", true},
      {"body", "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\n", ": comment\n", true},
  };
  for (const auto& c : cases) {
    testing::ConnectionServer server([&](int conn, const std::atomic<bool>& stopping) {
      std::string pending;
      if (!testing::readTestRequest(conn, pending)) return;
      testing::sendAll(conn, c.head);
      // Copies the flood until the burst holds at least 16384 bytes, so that sending keeps ahead
      // of the reader. The 25 bytes of the plain 100 head are repeated 656 times and give 16400.
      std::string burst;
      while (burst.size() < 16384) burst += c.flood;
      // Ends when the client hangs up and sending fails, or when the server is told to stop.
      while (!stopping && testing::sendAll(conn, burst)) {
      }
    });
    for (bool cancel : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (cancel ? ", canceled" : ", at the limit"));
      // When the caller cancels, the limit is set far off at 20 s, so a prompt end can come from
      // the cancel alone.
      const auto limit = cancel ? 20s : 300ms;
      Client client(this->transport_, std::chrono::duration_cast<std::chrono::milliseconds>(limit));
      Request req = requestTo(server.url("/flood"));
      req.context = base::Context::background().withCancel();
      std::thread canceler;
      if (cancel)
        canceler = std::thread([ctx = req.context] {
          // Works on its own copy of the context, because the request is moved into send while
          // this thread sleeps.
          std::this_thread::sleep_for(300ms);
          ctx.cancel();
        });
      const auto start = std::chrono::steady_clock::now();
      auto result = client.send(std::move(req));
      FaultPtr fault = result.fault;
      if (result.ok()) {
        // Endless interim heads must never count as an answer, so a good result is allowed just
        // for the trailers and body cases.
        EXPECT_TRUE(c.readsBody);
        fault = discardAll(*result.response.body);
        (void)result.response.body->close();  // the read is what is tested; closing frees the connection
      }
      const auto took = std::chrono::steady_clock::now() - start;
      // Joined before the ASSERT that may return. Without a cancel the thread was never started
      // and is not joinable.
      if (canceler.joinable()) canceler.join();
      ASSERT_NE(fault, nullptr);
      EXPECT_TRUE(base::hasFault(fault, cancel ? FaultKind::Canceled : FaultKind::Timeout)) << fault->text();
      // The limit and the cancel both fall at 300 ms, which leaves one second for the end to take
      // effect.
      EXPECT_LT(took, 1300ms);
    }
  }
}

TYPED_TEST(TransportTest, ConnectionsAreReusedUntilCloseIdle) {
  std::mutex mu;
  std::vector<int> ports;
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(mu);
      // The client's port stands for the connection: two requests from the same port came over the
      // same one.
      ports.push_back(req.remotePort);
    }
    reply.send(200, {}, "you");
  });
  auto fetch = [&] {
    auto result = this->transport_->roundTrip(requestTo(server.url("/who")));
    ASSERT_TRUE(result.ok()) << result.fault->text();
    EXPECT_EQ(readAll(*result.response.body).data, "you");
    (void)result.response.body->close();  // read whole already; closing hands the connection back
  };
  // The first two fetches must share a connection. closeIdle then drops the kept one, so the third
  // has to open another and shows a new port.
  fetch();
  fetch();
  this->transport_->closeIdle();
  fetch();
  std::lock_guard<std::mutex> lock(mu);
  // The ASSERT inside fetch leaves just the lambda, so the count is checked here before the
  // entries are indexed.
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0], ports[1]);
  EXPECT_NE(ports[1], ports[2]);
}

TYPED_TEST(TransportTest, LargeBodyIsTracedAsWrittenBeforeTheAnswer) {
  std::string big(8 * 1024 * 1024, 'q');
  std::atomic<size_t> received{0};
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    // Stored before the reply is sent, so the number is in place once the client has its answer.
    received = req.body.size();
    reply.send(200, {}, "stored");
  });
  TraceLog log;
  auto req = requestTo(server.url("/upload"), "POST", big);
  req.headers.add("Content-Type", "application/octet-stream");
  req.trace = log.trace();
  auto result = this->transport_->roundTrip(std::move(req));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  // One report for the whole 8 MiB body, not one for each piece written.
  EXPECT_EQ(log.calls, 1);
  EXPECT_TRUE(log.written);
  EXPECT_EQ(readAll(*result.response.body).data, "stored");
  EXPECT_EQ(received, big.size());
}

TYPED_TEST(TransportTest, MalformedRequestsAreRefusedBeforeConnecting) {
  std::atomic<int> connections{0};
  RawServer server([&](int conn) {
    ++connections;
    ::close(conn);
  });
  struct Case {
    std::string method;
    std::string name;
    std::string value;
    std::string url;
  };
  // A space would split the method or the target in the request line, and CR LF in a value would
  // begin a header of its own. The value with a NUL gives its length of 3, since a plain literal
  // would stop after "a". Schemes other than HTTP and raw bytes above ASCII are refused as well.
  const Case cases[] = {
      {"GE T", "X-Ok", "1", server.url("/")},
      {"", "X-Ok", "1", server.url("/")},
      {"GET", "X Bad", "1", server.url("/")},
      {"GET", "X-Bad:", "1", server.url("/")},
      {"GET", "X-Ok", "a\r\nInjected: 1", server.url("/")},
      {"GET", "X-Ok", std::string("a\0b", 3), server.url("/")},
      {"GET", "X-Ok", "1", "ftp://127.0.0.1/file"},
      {"GET", "X-Ok", "1", "file:///etc/passwd"},
      {"GET", "X-Ok", "1", server.url("/ok HTTP/1.0")},
      {"GET", "X-Ok", "1", server.url("/q?a=b c")},
      {"GET", "X-Ok", "1", server.url("/caf\xC3\xA9")},
  };
  for (const auto& c : cases) {
    TraceLog log;
    auto req = requestTo(c.url, c.method);
    req.headers.add(c.name, c.value);
    req.trace = log.trace();
    auto result = this->transport_->roundTrip(std::move(req));
    ASSERT_FALSE(result.ok()) << c.method << " " << c.name << " " << c.url;
    // Generic, not Network: the request itself is at fault, so the same request would fail again.
    EXPECT_EQ(result.fault->kind, FaultKind::Generic) << result.fault->text();
    EXPECT_EQ(log.calls, 1);
    EXPECT_FALSE(log.written);
  }
  // The server counts accepted connections, so zero shows that the checks come before connecting.
  EXPECT_EQ(connections, 0);
}

// A server that closes a kept connection right after its answer: once the close has arrived, the
// next request finds the connection closed before writing and goes over a fresh one. (A close still
// on its way as the request is written cannot be seen; that request is never sent again.)
TYPED_TEST(TransportTest, AKeptConnectionTheServerClosedIsNotUsed) {
  std::atomic<int> answered{0};
  TestHttpServer server([&](const TestRequest& req, Reply& reply) {
    ++answered;
    // The two targets answer with different statuses, so a mixed-up answer would show in the check
    // for 200.
    reply.send(req.target == "/closing" ? 202 : 200, {}, "");
    if (req.target == "/closing") reply.closeAfter();
  });
  // Repeated because the outcome depends on timing between the server's close and the next
  // request.
  for (int i = 0; i < 50; ++i) {
    auto first = this->transport_->roundTrip(requestTo(server.url("/closing"), "POST", "{}"));
    ASSERT_TRUE(first.ok()) << first.fault->text();
    EXPECT_EQ(readAll(*first.response.body).data, "");
    (void)first.response.body->close();  // read whole already
    std::this_thread::sleep_for(20ms);  // the close arrives
    TraceLog log;
    auto req = requestTo(server.url("/next"), "POST", "{}");
    req.trace = log.trace();
    auto next = this->transport_->roundTrip(std::move(req));
    ASSERT_TRUE(next.ok()) << "try " << i << ": " << next.fault->text();
    EXPECT_EQ(next.response.status, 200);
    (void)readAll(*next.response.body);  // the status is what is tested
  }
  // 50 rounds of two requests make 100. A request sent twice would push the count higher.
  EXPECT_EQ(answered.load(), 100);
}

// A request body is sent once: a reused connection that closes without an answer fails the request.
TYPED_TEST(TransportTest, ABodyIsNeverSentTwice) {
  std::atomic<int> seen{0};
  testing::TestHttpServer server([&](const testing::TestRequest&, testing::Reply& reply) {
    // The first request is answered and leaves a connection to reuse. Later ones are read and
    // dropped, which the client can notice only after it has written.
    if (++seen == 1)
      reply.send(200, {}, "first");
    else
      reply.closeAfter();  // read the request, then hang up without an answer
  });
  for (int i = 0; i < 2; ++i) {
    Request r;
    r.method = "POST";
    r.url = server.url("/write");
    r.body = R"({"n":1})";
    bool written = false;
    r.trace.wroteRequest = [&](const base::FaultPtr& f) { written = !f; };
    Result got = this->transport_->roundTrip(std::move(r));
    if (i == 0) {
      ASSERT_TRUE(got.ok());
      // Read to its end, so the connection is free for the second pass.
      EXPECT_EQ(readAll(*got.response.body).data, "first");
    } else {
      EXPECT_FALSE(got.ok());
      // The body did go out, so the transport cannot know whether the server acted on it. It must
      // report the failure and leave a retry to the caller.
      EXPECT_TRUE(written);
    }
  }
  // A silent retry would have made this 3.
  EXPECT_EQ(seen.load(), 2) << "the second request went out once, over the reused connection";
}

}  // namespace
}  // namespace velkin::http
