// A request body is sent once: a reused connection that closes without an answer fails the request.
#include <gtest/gtest.h>

#include <atomic>

#include "base/http/curl_transport.h"
#include "base/http/test_server.h"

namespace velkin::http {
namespace {

TEST(CurlTransportResend, ABodyIsNeverSentTwice) {
  std::atomic<int> seen{0};
  testing::TestHttpServer server([&](const testing::TestRequest&, testing::Reply& reply) {
    if (++seen == 1)
      reply.send(200, {}, "first");
    else
      reply.closeAfter();  // read the request, then hang up without an answer
  });
  CurlOptions options;
  options.environmentProxy = false;
  auto transport = std::make_shared<CurlTransport>(options);
  for (int i = 0; i < 2; ++i) {
    Request r;
    r.method = "POST";
    r.url = server.url("/write");
    r.body = R"({"n":1})";
    bool written = false;
    r.trace.wroteRequest = [&](const base::FaultPtr& f) { written = !f; };
    Result got = transport->roundTrip(std::move(r));
    if (i == 0) {
      ASSERT_TRUE(got.ok());
      EXPECT_EQ(readAll(*got.response.body).data, "first");
    } else {
      EXPECT_FALSE(got.ok());
      EXPECT_TRUE(written);
    }
  }
  EXPECT_EQ(seen.load(), 2) << "the second request went out once, over the reused connection";
}

}  // namespace
}  // namespace velkin::http
