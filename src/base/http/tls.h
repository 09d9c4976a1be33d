// TLS for the client: one OpenSSL context, built on first use, that trusts what OpenSSL's own tools
// trust: the file of SSL_CERT_FILE, else the system's bundle, and the folders of SSL_CERT_DIR, else
// the system's certificate folder. The system's bundle is read through its hashed folder, which is
// looked up by issuer, instead of being parsed whole at every start (also when SSL_CERT_FILE names
// that bundle); it is parsed only when the folder holds no hashed names.
#pragma once

#include <openssl/ssl.h>

#include <mutex>
#include <string>

#include "base/fault/fault.h"
#include "base/http/proxy.h"

namespace velkin::http {

class TlsClient {
 public:
  // caFile, when set, is the only source of trusted roots.
  TlsClient(std::string caFile, Environment env);
  ~TlsClient();
  TlsClient(const TlsClient&) = delete;
  TlsClient& operator=(const TlsClient&) = delete;

  // The context; nullptr with a Tls fault when it cannot be built.
  SSL_CTX* context(base::FaultPtr& fault);

 private:
  void build();

  std::string caFile_;
  Environment env_;
  std::once_flag once_;
  SSL_CTX* ctx_ = nullptr;
  base::FaultPtr fault_;
};

// Whether a folder holds a certificate under a hashed name (8 hexadecimal digits, ".", a digit).
bool hashedFolder(const std::string& dir);

// The newest OpenSSL error as text, or fallback when there is none; the error queue is cleared. Where
// OpenSSL started without its error texts, they are loaded first, so the text is the same.
std::string tlsErrorText(const char* fallback);

}  // namespace velkin::http
