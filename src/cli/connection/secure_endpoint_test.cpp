// Commands against an https endpoint of our own: a certificate the client trusts, one of an
// authority it does not trust, one for another host, and the way through a proxy.
#include <gtest/gtest.h>

#include <map>

#include "base/http/socket_transport.h"
#include "base/http/tls_test_server.h"
#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

const std::string untrusted = "TLS failed: the endpoint's certificate is not trusted; check --endpoint";

// The fake MCP server behind a TLS front with a certificate for the names.
struct SecureMcp {
  explicit SecureMcp(const std::vector<std::string>& names = {"localhost", "127.0.0.1"})
      : pki(names), mcp([](const TestRequest& r, Reply& reply) { testing::sendToolResult(reply, r, R"({"ok":true})"); }),
        front(std::stoi(mcp.endpoint().substr(mcp.endpoint().rfind(':') + 1)), pki.certFile, pki.keyFile) {}
  std::string endpoint() const { return front.url("/mcp"); }

  http::testing::TestPki pki;
  testing::fakeMcpServer mcp;
  http::testing::TlsFront front;
};

testing::runOutcome runOver(const std::string& endpoint, http::SocketOptions transport) {
  RunHarness h;
  h.env = {{"VELKIN_ENDPOINT", endpoint}, {"VELKIN_ACCESS_TOKEN", "t"}};
  startup::buildCatalogues();
  Options o = h.options();
  o.HTTPClient = std::make_shared<HttpClient>(std::make_shared<http::SocketTransport>(std::move(transport)));
  return testing::runInHarness(h, {"tool", "list_tasks"}, std::move(o));
}

http::SocketOptions trusting(const std::string& caFile, std::map<std::string, std::string> env = {}) {
  http::SocketOptions o;
  o.caFile = caFile;
  o.environment = [env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  return o;
}

TEST(SecureEndpoint, ATrustedCertificateCarriesTheCall) {
  SecureMcp server;
  auto r = runOver(server.endpoint(), trusting(server.pki.caFile));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "{\"ok\":true}\n");
  EXPECT_EQ(server.mcp.calls(), 1);
}

// Refused before anything is sent, with the failure of a TLS fault.
TEST(SecureEndpoint, AnUntrustedCertificateOrAnotherHostsIsRefused) {
  SecureMcp server;
  SecureMcp otherHost({"other.test"});
  struct Case {
    const char* name;
    std::string endpoint;
    std::string caFile;  // empty: only what the system trusts
  };
  const Case cases[] = {
      {"an authority nobody trusts", server.endpoint(), ""},
      {"a certificate for another host", otherHost.endpoint(), otherHost.pki.caFile},
  };
  for (const auto& c : cases) {
    auto r = runOver(c.endpoint, trusting(c.caFile));
    EXPECT_EQ(r.exit, 7) << c.name << ": " << r.err;
    EXPECT_EQ(r.text("code"), "unreachable") << c.name;
    EXPECT_EQ(r.text("message"), untrusted) << c.name;
  }
  EXPECT_EQ(server.mcp.calls() + otherHost.mcp.calls(), 0);
}

// The endpoint's name is no loopback name: only the proxy, which connects to this machine whatever
// the name, reaches it.
TEST(SecureEndpoint, HttpsProxyCarriesTheCallThroughATunnel) {
  SecureMcp server({"svc.test"});
  http::testing::TestProxy proxy;
  const std::string endpoint = "https://svc.test:" + std::to_string(server.front.port()) + "/mcp";
  auto r = runOver(endpoint, trusting(server.pki.caFile, {{"HTTPS_PROXY", proxy.url()}}));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "{\"ok\":true}\n");
  ASSERT_FALSE(proxy.asked().empty());
  EXPECT_EQ(proxy.asked()[0], "CONNECT svc.test:" + std::to_string(server.front.port()) + " HTTP/1.1");
}

// A proxy that refuses the tunnel is named as the one that refused, not the endpoint; nothing was
// sent, so the command may be sent again.
TEST(SecureEndpoint, AProxyThatRefusesTheTunnelIsNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n", "HTTP 407"},
      {"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", "HTTP 502"},
      {"220 smtp.test ESMTP\r\n\r\n", "its answer is not HTTP"},
  };
  for (const auto& [answer, how] : cases) {
    http::testing::RawServer proxy([&](int conn) {
      std::string pending;
      (void)http::testing::readTestRequest(conn, pending);
      http::testing::sendAll(conn, answer);
      ::close(conn);
    });
    auto r = runOver("https://svc.test/mcp", trusting("", {{"https_proxy", proxy.url("")}}));
    EXPECT_EQ(r.exit, 7) << r.err;
    EXPECT_EQ(r.text("code"), "unreachable");
    EXPECT_EQ(r.text("message"), "the proxy of https_proxy refused the connection (" + how +
                                     "); check that proxy and its credentials");
  }
}

}  // namespace
}  // namespace velkin::cli
