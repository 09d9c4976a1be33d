#include "base/http/curl_transport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "base/http/test_server.h"

namespace velkin::http {
namespace {

using base::FaultKind;
using base::FaultPtr;
using namespace std::chrono_literals;
using testing::TestHttpServer;
using testing::TestRequest;
using testing::Reply;

class CurlTransportTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(initHttp(), nullptr); }

  static CurlOptions options() {
    CurlOptions o;
    o.environmentProxy = false;
    return o;
  }
  std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>(options());
};

Request requestTo(std::string url, std::string method = "GET", std::string body = "") {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.body = std::move(body);
  return r;
}

TEST(CurlFaultKindTest, MapsResultCodes) {
  struct Case {
    CURLcode code;
    const char* text;
    FaultKind kind;
  };
  const Case cases[] = {
      {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: nowhere.invalid", FaultKind::NameResolution},
      {CURLE_COULDNT_RESOLVE_PROXY, "Could not resolve proxy: p", FaultKind::NameResolution},
      {CURLE_OPERATION_TIMEDOUT, "Resolving timed out after 30000 milliseconds", FaultKind::NameResolution},
      {CURLE_OPERATION_TIMEDOUT, "Connection timed out after 30000 milliseconds", FaultKind::Timeout},
      {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 5 milliseconds", FaultKind::Timeout},
      {CURLE_COULDNT_CONNECT, "Failed to connect to h port 1: Connection refused", FaultKind::Network},
      {CURLE_SEND_ERROR, "Send failure: Broken pipe", FaultKind::Network},
      {CURLE_RECV_ERROR, "Recv failure: Connection reset by peer", FaultKind::Network},
      {CURLE_GOT_NOTHING, "Empty reply from server", FaultKind::Network},
      {CURLE_PARTIAL_FILE, "transfer closed with 7 bytes remaining to read", FaultKind::Network},
      {CURLE_SSL_CONNECT_ERROR, "error:0A00010B:SSL routines::wrong version number", FaultKind::Tls},
      {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: unable to get local issuer certificate",
       FaultKind::Tls},
      {CURLE_PEER_FAILED_VERIFICATION, "SSL: no alternative certificate subject name matches", FaultKind::Tls},
      {CURLE_SSL_CACERT_BADFILE, "error setting certificate file", FaultKind::Tls},
      {CURLE_UNSUPPORTED_PROTOCOL, "Protocol \"ftp\" not supported", FaultKind::Generic},
      {CURLE_URL_MALFORMAT, "URL using bad/illegal format", FaultKind::Generic},
      {CURLE_WEIRD_SERVER_REPLY, "Unsupported HTTP version in response", FaultKind::Generic},
  };
  for (const auto& c : cases) EXPECT_EQ(curlFaultKind(c.code, c.text), c.kind) << c.text;
}

TEST_F(CurlTransportTest, SmallBufferStillDeliversTheWholeBody) {
  std::string big(2 * 1024 * 1024, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  TestHttpServer server([&](const TestRequest&, Reply& reply) { reply.send(200, {}, big); });
  auto opts = options();
  opts.bufferLimit = 1024;
  CurlTransport small(opts);
  auto result = small.roundTrip(requestTo(server.url("/big")));
  ASSERT_TRUE(result.ok()) << result.fault->text();
  std::string got;
  char buf[700];
  for (;;) {
    auto r = result.response.body->read(buf, sizeof buf);
    ASSERT_EQ(r.fault, nullptr) << r.fault->text();
    if (r.end()) break;
    got.append(buf, r.n);
  }
  EXPECT_EQ(got.size(), big.size());
  EXPECT_TRUE(got == big);
}

}  // namespace
}  // namespace velkin::http
