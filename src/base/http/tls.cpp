#include "base/http/tls.h"

#include <dirent.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

// OpenSSL's own loaders of its error texts, every library's. Only its static archives (as the program
// links them) hold them; its shared libraries export neither. Once OpenSSL has started without its
// texts, OPENSSL_init_crypto loads them no more, and the public ERR_load_*_strings leave several
// libraries' texts out.
extern "C" int ossl_err_load_crypto_strings(void) __attribute__((weak));
extern "C" int ossl_err_load_SSL_strings(void) __attribute__((weak));

namespace velkin::http {

namespace {

// Whether OpenSSL starts without its error texts, to load them when a failure is first worded.
bool textsLater() { return ossl_err_load_crypto_strings != nullptr && ossl_err_load_SSL_strings != nullptr; }

void loadTexts() {
  static std::once_flag once;
  if (!textsLater()) return;
  std::call_once(once, [] {
    ossl_err_load_crypto_strings();
    ossl_err_load_SSL_strings();
  });
}

base::FaultPtr tlsFault(std::string message) { return base::makeFault(base::FaultKind::Tls, std::move(message)); }

bool hashedName(const char* name) {
  size_t i = 0;
  for (; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  if (name[i++] != '.' || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  while (std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  return name[i] == '\0';
}

// Adds the folders (colon-separated) as a lookup by issuer.
bool addFolders(X509_STORE* store, const std::string& dirs) {
  X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
  return lookup != nullptr && X509_LOOKUP_add_dir(lookup, dirs.c_str(), X509_FILETYPE_PEM) == 1;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const auto ra = std::filesystem::canonical(a, ea), rb = std::filesystem::canonical(b, eb);
  return !ea && !eb && ra == rb;
}

}  // namespace

bool hashedFolder(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return false;
  while (dirent* e = ::readdir(d.get()))
    if (hashedName(e->d_name)) return true;
  return false;
}

std::string tlsErrorText(const char* fallback) {
  loadTexts();
  unsigned long code = ERR_peek_last_error();
  std::string text = fallback;
  if (code != 0) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    text = buf;
  }
  ERR_clear_error();
  return text;
}

TlsClient::TlsClient(std::string caFile, Environment env) : caFile_(std::move(caFile)), env_(std::move(env)) {}

TlsClient::~TlsClient() {
  if (builder_.joinable()) builder_.join();
  if (ctx_) SSL_CTX_free(ctx_);
}

void TlsClient::buildOnce() {
  std::call_once(once_, [this] { build(); });
}

void TlsClient::prepare() {
  std::lock_guard<std::mutex> lock(startMu_);
  if (started_) return;
  started_ = true;
  try {
    builder_ = std::thread([this] {
      try {
        buildOnce();
      } catch (...) {
        // The once stays unspent: the first context() builds it again and meets the failure there.
      }
    });
  } catch (const std::system_error&) {
    // Without a thread, the first context() builds it.
  }
}

SSL_CTX* TlsClient::context(base::FaultPtr& fault) {
  {
    std::lock_guard<std::mutex> lock(startMu_);
    started_ = true;
  }
  // A build under way on the builder is waited for; else this thread builds.
  buildOnce();
  fault = fault_;
  return ctx_;
}

void TlsClient::build() {
  // Loading the error texts is a million instructions of the start, and a connection that does not
  // fail never reads them. Nor does OpenSSL free its tables at exit (another 1.4 million): the
  // process's end takes them back.
  uint64_t options = OPENSSL_INIT_NO_ATEXIT;
  if (textsLater()) options |= OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS;
  if (OPENSSL_init_ssl(options, nullptr) != 1) {
    fault_ = tlsFault("OpenSSL cannot start: " + tlsErrorText("no reason given"));
    return;
  }
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) {
    fault_ = tlsFault("no TLS context: " + tlsErrorText("no reason given"));
    return;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  // An answer's own framing tells a whole answer from a cut one.
  SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  if (!caFile_.empty()) {
    if (X509_STORE_load_file(store, caFile_.c_str()) != 1) {
      fault_ = tlsFault("cannot read the trusted certificates in " + caFile_ + ": " + tlsErrorText("no reason given"));
      SSL_CTX_free(ctx);
      return;
    }
  } else {
    // As OpenSSL's default paths: the file of SSL_CERT_FILE or the system's bundle, and the folders of
    // SSL_CERT_DIR or the system's folder; a file or folder that cannot be read adds nothing.
    const std::string file = env_(X509_get_default_cert_file_env()).value_or("");
    const std::string dirs = env_(X509_get_default_cert_dir_env()).value_or("");
    const std::string systemDir = X509_get_default_cert_dir();
    const std::string folders = dirs.empty() ? systemDir : dirs;
    // A file that is the system's own bundle is read as the bundle is.
    if (!file.empty() && !sameFile(file, X509_get_default_cert_file())) {
      X509_STORE_load_file(store, file.c_str());
    } else if (hashedFolder(systemDir)) {
      // The system's folder holds the bundle's certificates, each under its issuer's hash.
      if (folders != systemDir) addFolders(store, systemDir);
    } else {
      X509_STORE_load_file(store, X509_get_default_cert_file());
    }
    addFolders(store, folders);
    ERR_clear_error();
  }
  ctx_ = ctx;
}

}  // namespace velkin::http
