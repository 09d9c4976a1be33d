// TLS for the client: one OpenSSL context, built on first use, that trusts what OpenSSL's own tools
// trust: the file of SSL_CERT_FILE, else the system's bundle, and the folders of SSL_CERT_DIR, else
// the system's certificate folder. The system's bundle is read through its hashed folder, which is
// looked up by issuer, instead of being parsed whole at every start (also when SSL_CERT_FILE names
// that bundle); it is parsed only when the folder holds no hashed names. The context can be built
// ahead on a thread of its own, so that OpenSSL starts while the caller works towards the connection.
#pragma once

#include <openssl/ssl.h>

#include <mutex>
#include <string>
#include <thread>

#include "base/fault/fault.h"
#include "base/http/proxy.h"

namespace velkin::http {

class TlsClient {
 public:
  // caFile, when set, is the only source of trusted roots.
  TlsClient(std::string caFile, Environment env);
  // Waits for a build under way: no thread stays inside OpenSSL after this.
  ~TlsClient();
  TlsClient(const TlsClient&) = delete;
  TlsClient& operator=(const TlsClient&) = delete;

  // Starts building the context on a thread of its own; does nothing once asked before or once the
  // context is built. A failure is kept for context() to give.
  void prepare();
  // The context, built once (waiting for a build under way); nullptr with a Tls fault when it cannot
  // be built.
  SSL_CTX* context(base::FaultPtr& fault);

 private:
  void build();
  void buildOnce();

  std::string caFile_;
  Environment env_;
  std::once_flag once_;
  std::mutex startMu_;
  bool started_ = false;  // prepare() ran or the context was asked for
  std::thread builder_;
  SSL_CTX* ctx_ = nullptr;
  base::FaultPtr fault_;
};

// Whether a folder holds a certificate under a hashed name (8 hexadecimal digits, ".", a digit).
bool hashedFolder(const std::string& dir);

// The newest OpenSSL error as text, or fallback when there is none; the error queue is cleared. Where
// OpenSSL started without its error texts, they are loaded first, so the text is the same.
std::string tlsErrorText(const char* fallback);

}  // namespace velkin::http
