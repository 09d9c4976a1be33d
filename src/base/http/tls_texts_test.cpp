// The words of TLS failures, OpenSSL's error texts among them, whether OpenSSL loaded its texts as it
// started or loads them for the first failure, and whether the context was built ahead or not. Each
// test starts OpenSSL through the client before anything else uses it, so that the client's own start
// is the one in force.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "base/files/temp_dir_testing.h"
#include "base/http/socket_transport.h"
#include "base/http/test_server.h"
#include "base/http/tls.h"
#include "base/http/tls_test_server.h"

namespace velkin::http {
namespace {

using base::FaultKind;

Environment noEnvironment() {
  return [](const char*) -> std::optional<std::string> { return std::nullopt; };
}

// Starts OpenSSL the client's way; the context trusts what the system trusts.
void startOpenSsl() {
  TlsClient tls("", noEnvironment());
  base::FaultPtr fault;
  ASSERT_NE(tls.context(fault), nullptr) << (fault ? fault->text() : "");
}

// Whether OpenSSL holds the text of one of its own reasons.
bool textsLoaded() { return ERR_reason_error_string(ERR_PACK(ERR_LIB_SSL, 0, SSL_R_WRONG_VERSION_NUMBER)) != nullptr; }

// The message of the TLS fault in the chain, or what the chain says instead.
std::string tlsMessage(const base::FaultPtr& fault) {
  if (!fault) return "no fault";
  auto tls = base::findFault(fault, [](const base::Fault& f) { return f.kind == FaultKind::Tls; });
  return tls ? tls->message : "not a TLS fault: " + fault->text();
}

// A peer on 127.0.0.1 that reads what the client sends first, answers with the bytes and closes.
class RawPeer {
 public:
  explicit RawPeer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("raw peer: cannot listen");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      int conn = ::accept(fd_, nullptr, nullptr);
      if (conn < 0) return;
      char buf[4096];
      (void)::read(conn, buf, sizeof buf);
      (void)::write(conn, answer_.data(), answer_.size());
      ::close(conn);
    });
  }
  ~RawPeer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

base::FaultPtr fetch(const std::string& url, const std::string& caFile) {
  SocketOptions o;
  o.environment = noEnvironment();
  o.caFile = caFile;
  o.connectTimeout = std::chrono::milliseconds(5000);
  SocketTransport t(o);
  Request r;
  r.url = url;
  return t.roundTrip(std::move(r)).fault;
}

// A peer that answers the hello with an alert, with plain HTTP, or not at all. The file's first test:
// alone in its process (as CTest runs each) or first in it, nothing has worded a failure before.
TEST(TlsTexts, ARefusedHandshakeIsWordedAsOpenSslWordsIt) {
  startOpenSsl();
#ifdef VELKIN_OPENSSL_STATIC
  // Linked as the program is: OpenSSL started without its texts.
  EXPECT_FALSE(textsLoaded());
#endif
  struct Case {
    const char* name;
    std::string answer;
    std::string says;
  };
  const Case cases[] = {
      {"an alert", std::string("\x15\x03\x03\x00\x02\x02\x28", 7),
       "the TLS handshake failed: error:0A000410:SSL routines::sslv3 alert handshake failure"},
      {"plain HTTP", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n",
       "the TLS handshake failed: error:0A00010B:SSL routines::wrong version number"},
      {"nothing", "", "the TLS handshake failed: the peer does not speak TLS"},
  };
  for (const auto& c : cases) {
    RawPeer peer(c.answer);
    EXPECT_EQ(tlsMessage(fetch(peer.url(), "")), c.says) << c.name;
  }
  EXPECT_TRUE(textsLoaded());
}

TEST(TlsTexts, ATrustFileThatCannotBeReadIsNamedWithOpenSslsReason) {
  base::testing::TempDir dir;
  const std::string garbage = dir.path() + "/garbage.pem";
  std::ofstream(garbage) << "no certificate here\n";
  const std::string missing = dir.path() + "/missing.pem";
  struct Case {
    std::string file;
    std::string says;
  };
  const Case cases[] = {
      {missing, "cannot read the trusted certificates in " + missing +
                    ": error:05880002:x509 certificate routines::system lib"},
      {garbage, "cannot read the trusted certificates in " + garbage +
                    ": error:05800088:x509 certificate routines::no certificate or crl found"},
  };
  for (const auto& c : cases) {
    for (bool ahead : {false, true}) {
      // Built ahead on the client's thread, the failure waits for the context to be asked for.
      TlsClient tls(c.file, noEnvironment());
      if (ahead) tls.prepare();
      base::FaultPtr fault;
      EXPECT_EQ(tls.context(fault), nullptr) << c.file;
      EXPECT_EQ(tlsMessage(fault), c.says) << (ahead ? "built ahead" : "built when asked for");
      EXPECT_TRUE(base::hasFault(fault, FaultKind::Tls));
    }
  }
}

TEST(TlsTexts, AnUntrustedCertificateOrAnotherHostsIsNamed) {
  startOpenSsl();
  testing::TestPki pki({"127.0.0.1"});
  testing::TestPki other({"other.test"});
  testing::TestHttpServer plain([](const testing::TestRequest&, testing::Reply& reply) { reply.send(200, {}, "ok"); });
  testing::TlsFront front(plain.port(), pki.certFile, pki.keyFile);
  testing::TlsFront otherFront(plain.port(), other.certFile, other.keyFile);
  EXPECT_EQ(tlsMessage(fetch(front.url("/"), "")),
            "the server's certificate is not trusted: unable to get local issuer certificate");
  EXPECT_EQ(tlsMessage(fetch(otherFront.url("/"), other.caFile)),
            "the server's certificate is not trusted: IP address mismatch");
  EXPECT_EQ(tlsMessage(fetch(front.url("/"), pki.caFile)), "no fault");
}

}  // namespace
}  // namespace velkin::http
