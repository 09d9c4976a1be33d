// Certificates made for one test, a TLS front that serves a plain local server over https, and a
// proxy that tunnels CONNECT requests and forwards requests in absolute form, all on 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/http/test_server.h"

namespace velkin::http::testing {

// A certificate authority and a server certificate it signed for the names (DNS names or IP
// addresses), as PEM files in a folder of their own; hashedDir holds the authority under its hash.
// The first name is also the certificate's common name; without subjectAltName it is the only place
// a name stands.
class TestPki {
 public:
  explicit TestPki(const std::vector<std::string>& names = {"localhost", "127.0.0.1"}, bool subjectAltName = true) {
    char pattern[] = "/tmp/velkin-pki-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no folder for the test certificates");
    dir = pattern;
    caFile = dir + "/ca.pem";
    certFile = dir + "/server.pem";
    keyFile = dir + "/server-key.pem";
    hashedDir = dir + "/hashed";
    std::filesystem::create_directory(hashedDir);

    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    X509* ca = certificate(caKey, "velkin test authority", nullptr, caKey, {});
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = certificate(key, names.empty() ? "server" : names[0], ca, caKey,
                             subjectAltName ? names : std::vector<std::string>());
    writeCert(caFile, ca);
    writeCert(certFile, cert);
    char hashName[32];
    std::snprintf(hashName, sizeof hashName, "/%08lx.0", X509_subject_name_hash(ca));
    writeCert(hashedDir + hashName, ca);
    FILE* f = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
  }
  ~TestPki() { std::filesystem::remove_all(dir); }
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::string dir, caFile, certFile, keyFile, hashedDir;

 private:
  static X509* certificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                           const std::vector<std::string>& names) {
    static std::atomic<long> serial{1};
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    const auto extend = [&](int nid, const std::string& value) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
      X509_add_ext(x, e, -1);
      X509_EXTENSION_free(e);
    };
    if (!issuer) {
      extend(NID_basic_constraints, "critical,CA:TRUE");
      extend(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      std::string alt;
      for (const std::string& n : names) {
        in6_addr a{};
        const bool ip = inet_pton(AF_INET, n.c_str(), &a) == 1 || inet_pton(AF_INET6, n.c_str(), &a) == 1;
        if (!alt.empty()) alt += ',';
        alt += ip ? "IP:" : "DNS:";
        alt += n;
      }
      extend(NID_basic_constraints, "CA:FALSE");
      if (!alt.empty()) extend(NID_subject_alt_name, alt);
    }
    X509_sign(x, issuerKey, EVP_sha256());
    return x;
  }

  static void writeCert(const std::string& path, X509* x) {
    FILE* f = std::fopen(path.c_str(), "w");
    PEM_write_X509(f, x);
    std::fclose(f);
  }
};

// Carries bytes both ways between two sockets until either side ends; ssl, when given, is the
// session over a.
inline void splice(int a, int b, SSL* ssl, const std::atomic<bool>& stopping) {
  char buf[16384];
  while (!stopping) {
    if (!ssl || SSL_pending(ssl) == 0) {
      pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
      if (::poll(p, 2, 100) <= 0) continue;
      if (p[1].revents) {
        ssize_t n = ::recv(b, buf, sizeof buf, 0);
        if (n <= 0) return;
        if (ssl ? SSL_write(ssl, buf, static_cast<int>(n)) <= 0 : !sendAll(a, std::string_view(buf, static_cast<size_t>(n))))
          return;
      }
      if (!p[0].revents) continue;
    }
    ssize_t n = ssl ? SSL_read(ssl, buf, sizeof buf) : ::recv(a, buf, sizeof buf, 0);
    if (n <= 0 || !sendAll(b, std::string_view(buf, static_cast<size_t>(n)))) return;
  }
}

// Small writes go out at once, so that a relay adds no delay of its own.
inline void noDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

inline int connectLocal(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  noDelay(fd);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Serves a plain local server on another port over TLS with the certificate and key.
class TlsFront {
 public:
  TlsFront(int backendPort, const std::string& certFile, const std::string& keyFile)
      : ctx_(SSL_CTX_new(TLS_server_method())), server_([this, backendPort](int conn, const std::atomic<bool>& stopping) {
          noDelay(conn);
          SSL* ssl = SSL_new(ctx_);
          SSL_set_fd(ssl, conn);
          if (SSL_accept(ssl) == 1) {
            int backend = connectLocal(backendPort);
            if (backend >= 0) {
              splice(conn, backend, ssl, stopping);
              ::close(backend);
            }
            SSL_shutdown(ssl);
          }
          SSL_free(ssl);
          ERR_clear_error();
        }) {
    // OpenSSL writes to the socket itself: a client that went away must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    if (SSL_CTX_use_certificate_chain_file(ctx_, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("the TLS front cannot load its certificate");
  }
  ~TlsFront() = default;

  std::string url(const std::string& path) const { return server_.url(path, "https"); }
  int port() const { return server_.port(); }

 private:
  struct ContextHolder {
    SSL_CTX* ctx;
    ContextHolder(SSL_CTX* c) : ctx(c) {}
    ~ContextHolder() { SSL_CTX_free(ctx); }
    operator SSL_CTX*() const { return ctx; }
  };
  ContextHolder ctx_;
  ConnectionServer server_;
};

// An HTTP proxy for local targets: CONNECT opens a tunnel, a request in absolute form is passed on
// as it came. It keeps the first line and the Proxy-Authorization field of what it was asked.
class TestProxy {
 public:
  TestProxy()
      : server_([this](int conn, const std::atomic<bool>& stopping) {
          noDelay(conn);
          std::string head;
          char c;
          while (head.find("\r\n\r\n") == std::string::npos && ::recv(conn, &c, 1, 0) == 1) head += c;
          const std::string line = head.substr(0, head.find("\r\n"));
          std::string authorization;
          if (auto at = head.find("Proxy-Authorization: "); at != std::string::npos)
            authorization = head.substr(at + 21, head.find("\r\n", at) - at - 21);
          {
            std::lock_guard<std::mutex> lock(mu_);
            asked_.push_back(line);
            authorizations_.push_back(authorization);
          }
          // The target's port: after the last ":" of the authority.
          std::string authority = line.substr(line.find(' ') + 1);
          authority = authority.substr(0, authority.find(' '));
          if (authority.starts_with("http://")) authority = authority.substr(7, authority.find('/', 7) - 7);
          int backend = connectLocal(std::stoi(authority.substr(authority.rfind(':') + 1)));
          if (backend < 0) return;
          if (line.starts_with("CONNECT ")) {
            sendAll(conn, "HTTP/1.1 200 Connection established\r\n\r\n");
          } else {
            sendAll(backend, head);
          }
          splice(conn, backend, nullptr, stopping);
          ::close(backend);
        }) {}

  std::string url() const { return server_.url("", "http"); }
  std::vector<std::string> asked() const {
    std::lock_guard<std::mutex> lock(mu_);
    return asked_;
  }
  std::vector<std::string> authorizations() const {
    std::lock_guard<std::mutex> lock(mu_);
    return authorizations_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::string> asked_;
  std::vector<std::string> authorizations_;
  ConnectionServer server_;
};

}  // namespace velkin::http::testing
