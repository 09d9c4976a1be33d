// What the socket transport adds to the behaviour all transports share: TLS with the system's way
// of trusting certificates, and proxies from the environment.
#include "base/http/socket_transport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <thread>

#include "base/http/test_server.h"
#include "base/http/tls.h"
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
  explicit SecureServer(const std::vector<std::string>& names = {"localhost", "127.0.0.1"}, bool subjectAltName = true)
      : pki(names, subjectAltName), plain([](const TestRequest& r, Reply& reply) { reply.send(200, {}, r.target); }),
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

// The address of a local server under a name that is no loopback name; only a proxy reaches it (the
// test proxy connects to this machine whatever the name).
std::string named(const std::string& url, const std::string& name = "svc.test") {
  return std::regex_replace(url, std::regex("127\\.0\\.0\\.1"), name);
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
// one for another host, and one that names the host only in its subject's common name.
TEST(SocketTransportTls, RefusesAnUntrustedOrAnotherHostsCertificate) {
  SecureServer trusted;
  SecureServer otherHost({"other.test"});
  SecureServer commonNameOnly({"localhost"}, false);
  SecureServer addressCommonNameOnly({"127.0.0.1"}, false);
  struct Case {
    const char* name;
    std::string url;
    std::string caFile;
    std::string says;
  };
  const Case cases[] = {
      {"untrusted", trusted.front.url("/"), "", "the server's certificate is not trusted"},
      {"another host", otherHost.front.url("/"), otherHost.pki.caFile, "the server's certificate is not trusted"},
      {"the name only in the subject", named(commonNameOnly.front.url("/"), "localhost"), commonNameOnly.pki.caFile,
       "the server's certificate is not trusted"},
      {"the address only in the subject", addressCommonNameOnly.front.url("/"), addressCommonNameOnly.pki.caFile,
       "the server's certificate is not trusted"},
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

// Built ahead on a thread of its own, the context is the one every caller gets, and a connection
// made with it carries requests; a client dropped before its context was asked for waits for the
// build under way.
TEST(TlsClientAhead, EveryCallerGetsTheOneContextBuiltAhead) {
  SecureServer server;
  { TlsClient(server.pki.caFile, envOf({})).prepare(); }
  TlsClient tls(server.pki.caFile, envOf({}));
  tls.prepare();
  tls.prepare();
  std::vector<SSL_CTX*> got(4, nullptr);
  std::vector<std::thread> callers;
  for (auto& g : got)
    callers.emplace_back([&tls, &g] {
      base::FaultPtr fault;
      g = tls.context(fault);
    });
  for (auto& c : callers) c.join();
  ASSERT_NE(got[0], nullptr);
  for (SSL_CTX* g : got) EXPECT_EQ(g, got[0]);

  SocketTransport t = transport({}, server.pki.caFile);
  t.prepare(server.front.url("/"));
  t.prepare("https://svc.test/");
  auto r = get(t, server.front.url("/ahead"));
  EXPECT_EQ(bodyOf(r), "/ahead");
}

TEST(SocketTransportProxy, HttpsGoesThroughATunnelAndHttpInAbsoluteForm) {
  SecureServer server({"svc.test"});
  testing::TestProxy proxy;
  const std::string port = std::to_string(server.front.port());

  SocketTransport secure = transport({{"HTTPS_PROXY", "http://user:secret@" + proxy.url().substr(7)}}, server.pki.caFile);
  auto r = get(secure, named(server.front.url("/through")));
  EXPECT_EQ(bodyOf(r), "/through");

  SocketTransport plain = transport({{"http_proxy", proxy.url()}});
  auto p = get(plain, named(server.plain.url("/forwarded")));
  EXPECT_EQ(bodyOf(p), named(server.plain.url("/forwarded"))) << "the server saw the absolute form";

  ASSERT_EQ(proxy.asked().size(), 2u);
  EXPECT_EQ(proxy.asked()[0], "CONNECT svc.test:" + port + " HTTP/1.1");
  EXPECT_EQ(proxy.authorizations()[0], "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(proxy.asked()[1], "GET " + named(server.plain.url("/forwarded")) + " HTTP/1.1");
  EXPECT_EQ(proxy.authorizations()[1], "");

  // NO_PROXY names the host: the request goes straight to it (where the name leads nowhere).
  SocketOptions o;
  o.environment = envOf({{"HTTPS_PROXY", proxy.url()}, {"NO_PROXY", "localhost,svc.test"}});
  o.caFile = server.pki.caFile;
  o.connectTimeout = std::chrono::milliseconds(3000);
  SocketTransport direct(o);
  auto d = get(direct, named(server.front.url("/direct")));
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(proxy.asked().size(), 2u);
}

// Whatever variable names a proxy, in either spelling, a request to this machine goes straight to
// it: the proxy sees nothing, neither the address nor a token.
TEST(SocketTransportProxy, ALoopbackTargetIsNeverProxied) {
  SecureServer server;
  testing::TestProxy proxy;
  for (const char* variable : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
    SCOPED_TRACE(variable);
    SocketTransport t = transport({{variable, proxy.url()}}, server.pki.caFile);
    for (const std::string& url : {server.plain.url("/plain"), server.front.url("/secure"),
                                   named(server.plain.url("/by-name"), "localhost"),
                                   named(server.front.url("/secure-by-name"), "localhost")}) {
      Request r;
      r.url = url;
      r.headers.add("Authorization", "Bearer secret-token");
      auto got = t.roundTrip(std::move(r));
      EXPECT_EQ(bodyOf(got), url.substr(url.rfind('/'))) << url;
    }
  }
  EXPECT_TRUE(proxy.asked().empty()) << proxy.asked().front();
}

// A proxy that will not open the tunnel: its refusal says so, and nothing is sent.
TEST(SocketTransportProxy, AProxyThatRefusesTheTunnelSaysSo) {
  struct Case {
    const char* name;
    std::string answer;  // to the CONNECT request; then the proxy hangs up
    std::string says;
  };
  const Case cases[] = {
      {"407", "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\nContent-Length: 0\r\n\r\n",
       "the proxy of HTTPS_PROXY refused the connection (HTTP 407); check that proxy and its credentials"},
      {"502", "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n",
       "the proxy of HTTPS_PROXY refused the connection (HTTP 502); check that proxy and its credentials"},
      {"garbage", "SSH-2.0-OpenSSH_9.2\r\n\r\n",
       "the proxy of HTTPS_PROXY refused the connection (its answer is not HTTP); check that proxy and its credentials"},
      {"hang-up", "",
       "the proxy of HTTPS_PROXY refused the connection (it closed the connection without an answer); check that proxy "
       "and its credentials"},
  };
  for (const auto& c : cases) {
    testing::RawServer proxy([&](int conn) {
      std::string pending;
      (void)testing::readTestRequest(conn, pending);
      testing::sendAll(conn, c.answer);
      ::close(conn);
    });
    SocketTransport t = transport({{"HTTPS_PROXY", proxy.url("")}});
    Request r;
    r.url = "https://svc.test:1/";
    bool written = true;
    r.trace.wroteRequest = [&](const base::FaultPtr& f) { written = !f; };
    auto result = t.roundTrip(std::move(r));
    ASSERT_FALSE(result.ok()) << c.name;
    auto refusal = base::findFault(result.fault, [](const base::Fault& f) { return f.kind == FaultKind::ProxyRefused; });
    ASSERT_NE(refusal, nullptr) << c.name << ": " << result.fault->text();
    EXPECT_EQ(refusal->message, c.says);
    EXPECT_FALSE(written) << c.name;
  }
}

}  // namespace
}  // namespace velkin::http
