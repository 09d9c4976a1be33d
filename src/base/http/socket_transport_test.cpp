// What the socket transport adds to the behaviour all transports share: TLS with the system's way
// of trusting certificates, and proxies from the environment.
#include "base/http/socket_transport.h"

#include <gtest/gtest.h>

#include <map>

#include "base/http/test_server.h"
#include "base/http/tls_test_server.h"

namespace velkin::http {
namespace {

using base::FaultKind;
using testing::Reply;
using testing::TestHttpServer;
using testing::TestRequest;

Environment envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// A plain server that answers with the target it was asked, and the same server over TLS.
struct SecureServer {
  explicit SecureServer(const std::vector<std::string>& names = {"localhost", "127.0.0.1"})
      : pki(names), plain([](const TestRequest& r, Reply& reply) { reply.send(200, {}, r.target); }),
        front(plain.port(), pki.certFile, pki.keyFile) {}
  testing::TestPki pki;
  TestHttpServer plain;
  testing::TlsFront front;
};

Result get(SocketTransport& t, const std::string& url) {
  Request r;
  r.url = url;
  return t.roundTrip(std::move(r));
}

std::string bodyOf(Result& r) { return r.ok() ? readAll(*r.response.body).data : "fault: " + r.fault->text(); }

SocketTransport transport(std::map<std::string, std::string> env, std::string caFile = "") {
  SocketOptions o;
  o.environment = envOf(std::move(env));
  o.caFile = std::move(caFile);
  return SocketTransport(o);
}

TEST(SocketTransportTls, TrustsWhatTheCallerOrTheEnvironmentNames) {
  SecureServer server;
  const std::string url = server.front.url("/secure?x=1");
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string caFile;
  };
  const Case cases[] = {
      {"the caller's file", {}, server.pki.caFile},
      {"SSL_CERT_FILE", {{"SSL_CERT_FILE", server.pki.caFile}}, ""},
      {"SSL_CERT_DIR", {{"SSL_CERT_DIR", "/nonexistent:" + server.pki.hashedDir}}, ""},
      {"SSL_CERT_FILE naming the system's bundle",
       {{"SSL_CERT_FILE", X509_get_default_cert_file()}, {"SSL_CERT_DIR", server.pki.hashedDir}}, ""},
  };
  for (const auto& c : cases) {
    SocketTransport t = transport(c.env, c.caFile);
    for (int i = 0; i < 2; ++i) {  // the second request goes over the kept connection
      auto r = get(t, url);
      EXPECT_EQ(bodyOf(r), "/secure?x=1") << c.name;
    }
  }
}

// Refused with a TLS fault before anything is sent: a certificate of an authority nobody trusts,
// and one for another host.
TEST(SocketTransportTls, RefusesAnUntrustedOrAnotherHostsCertificate) {
  SecureServer trusted;
  SecureServer otherHost({"other.test"});
  struct Case {
    const char* name;
    std::string url;
    std::string caFile;
    std::string says;
  };
  const Case cases[] = {
      {"untrusted", trusted.front.url("/"), "", "the server's certificate is not trusted"},
      {"another host", otherHost.front.url("/"), otherHost.pki.caFile, "the server's certificate is not trusted"},
  };
  for (const auto& c : cases) {
    SocketTransport t = transport({}, c.caFile);
    Request r;
    r.url = c.url;
    bool written = true;
    r.trace.wroteRequest = [&](const base::FaultPtr& f) { written = !f; };
    auto result = t.roundTrip(std::move(r));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Tls)) << c.name << ": " << result.fault->text();
    EXPECT_NE(result.fault->text().find(c.says), std::string::npos) << result.fault->text();
    EXPECT_FALSE(written) << c.name;
  }
  // Without the test authority, the system's store does not know the certificate either.
  SocketTransport system = transport({});
  auto r = get(system, trusted.front.url("/"));
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(base::hasFault(r.fault, FaultKind::Tls));
}

TEST(SocketTransportProxy, HttpsGoesThroughATunnelAndHttpInAbsoluteForm) {
  SecureServer server;
  testing::TestProxy proxy;
  const std::string port = server.front.url("").substr(server.front.url("").rfind(':') + 1);

  SocketTransport secure = transport({{"HTTPS_PROXY", "http://user:secret@" + proxy.url().substr(7)}}, server.pki.caFile);
  auto r = get(secure, server.front.url("/through"));
  EXPECT_EQ(bodyOf(r), "/through");

  SocketTransport plain = transport({{"http_proxy", proxy.url()}});
  auto p = get(plain, server.plain.url("/forwarded"));
  EXPECT_EQ(bodyOf(p), server.plain.url("/forwarded")) << "the server saw the absolute form";

  ASSERT_EQ(proxy.asked().size(), 2u);
  EXPECT_EQ(proxy.asked()[0], "CONNECT 127.0.0.1:" + port + " HTTP/1.1");
  EXPECT_EQ(proxy.authorizations()[0], "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(proxy.asked()[1], "GET " + server.plain.url("/forwarded") + " HTTP/1.1");
  EXPECT_EQ(proxy.authorizations()[1], "");

  // NO_PROXY names the host: the request goes straight to it.
  SocketTransport direct = transport({{"HTTPS_PROXY", proxy.url()}, {"NO_PROXY", "localhost,127.0.0.1"}}, server.pki.caFile);
  auto d = get(direct, server.front.url("/direct"));
  EXPECT_EQ(bodyOf(d), "/direct");
  EXPECT_EQ(proxy.asked().size(), 2u);
}

TEST(SocketTransportProxy, AProxyThatRefusesTheTunnelIsANetworkFault) {
  testing::TestProxy proxy;
  SocketTransport t = transport({{"HTTPS_PROXY", proxy.url()}});
  // The proxy reaches nothing at port 1; it hangs up, and nothing is sent.
  Request r;
  r.url = "https://127.0.0.1:1/";
  bool written = true;
  r.trace.wroteRequest = [&](const base::FaultPtr& f) { written = !f; };
  auto result = t.roundTrip(std::move(r));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(base::hasFault(result.fault, FaultKind::Network)) << result.fault->text();
  EXPECT_FALSE(written);
}

}  // namespace
}  // namespace velkin::http
