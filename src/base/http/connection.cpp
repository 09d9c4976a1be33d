/*
 * Opens a TCP connection, can run TLS over it, and moves bytes with waits that a context, a
 * deadline or shutdown() can end. The socket is non-blocking: sendAll() and receive() try the call
 * first and go to wait() only when it would block. The TLS session never touches the socket; it
 * works on two memory buffers, which feedTls() fills from the socket and flushTls() empties into
 * it. Output must therefore be flushed before waiting for input, or the peer may be waiting for
 * bytes that never left.
 */
#include "base/http/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/http/tls.h"

namespace velkin::http {

namespace {

using base::Context;
using base::FaultKind;
using base::FaultPtr;
using namespace std::chrono_literals;

// How often a wait looks at its context while the socket stays quiet.
constexpr auto pollStep = 50ms;

FaultPtr fault(FaultKind kind, std::string message) { return base::makeFault(kind, std::move(message)); }

std::string errnoText(int e) { return std::strerror(e); }

// A name lookup on a thread of its own, so that the wait for it can end; an abandoned lookup frees
// its answer when it finishes.
struct Lookup {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  // Written under mu, like done, so the list has one owner: the waiter if done was set first, the
  // lookup thread if the waiter gave up first.
  bool abandoned = false;
  int error = 0;
  addrinfo* list = nullptr;
};

struct AddressList {
  addrinfo* list = nullptr;
  ~AddressList() {
    if (list) freeaddrinfo(list);
  }
};

// Tries the host as a numeric address, then as localhost, and only then as a name on a detached
// thread. Null means success, with out owning the list. The deadline bounds the wait and not the
// lookup, which may run on after this returns.
FaultPtr resolve(const std::string& host, const std::string& port, const Context& ctx, Connection::Clock::time_point deadline,
                 AddressList& out) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  // With these flags getaddrinfo only converts text and refuses names, so this call can't block on
  // the network.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &out.list) == 0) return nullptr;
  // As curl does, localhost is always this machine.
  if (equalFold(host, "localhost")) {
    if (getaddrinfo("127.0.0.1", port.c_str(), &hints, &out.list) == 0) return nullptr;
  }
  // Shared, and host and port are copied into the thread, because the thread may outlive this
  // call.
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, port] {
      addrinfo want{};
      want.ai_socktype = SOCK_STREAM;
      want.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
      addrinfo* list = nullptr;
      int error = getaddrinfo(host.c_str(), port.c_str(), &want, &list);
      // Locked only after getaddrinfo has returned; held during the lookup, it would keep the
      // waiter from looking at its context.
      std::lock_guard<std::mutex> lock(lookup->mu);
      if (lookup->abandoned) {
        if (list) freeaddrinfo(list);
        return;
      }
      lookup->done = true;
      lookup->error = error;
      lookup->list = list;
      lookup->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return fault(FaultKind::NameResolution, "cannot resolve " + host + ": no thread for the lookup");
  }
  std::unique_lock<std::mutex> lock(lookup->mu);
  for (;;) {
    // wait_for returns with mu held and done just looked at, so setting abandoned below can't miss
    // an answer that has already come.
    if (lookup->cv.wait_for(lock, pollStep, [&] { return lookup->done; })) break;
    FaultPtr ended = ctx.err();
    if (ended || Connection::Clock::now() >= deadline) {
      lookup->abandoned = true;
      if (ended) return ended;
      return fault(FaultKind::NameResolution, "resolving " + host + " timed out");
    }
  }
  if (lookup->error != 0) {
    return fault(FaultKind::NameResolution, "could not resolve host " + host + ": " + gai_strerror(lookup->error));
  }
  out.list = lookup->list;
  return nullptr;
}

}  // namespace

// Tries the addresses in list order and returns the first that connects, with result null. An
// address that fails gives way to the next, but a wait that fails ends the whole attempt, since
// the context and deadline are shared by all the addresses.
std::unique_ptr<Connection> Connection::open(const std::string& host, const std::string& port, const Context& ctx,
                                             Clock::time_point deadline, FaultPtr& result) {
  AddressList addresses;
  if ((result = resolve(host, port, ctx, deadline, addresses))) return nullptr;
  // Reported only if no address gives an error of its own; otherwise the last one's error is.
  int lastError = ECONNREFUSED;
  for (addrinfo* a = addresses.list; a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    // Owns fd from here on, so every "continue" and return below closes it.
    std::unique_ptr<Connection> conn(new Connection(fd));
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        lastError = errno;
        continue;
      }
      if (FaultPtr waited = conn->wait(POLLOUT, ctx, deadline, "connecting")) {
        result = waited;
        return nullptr;
      }
      // The socket turns writable when the attempt ends, whether it worked or not; only SO_ERROR
      // tells which.
      int error = 0;
      socklen_t len = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
      if (error != 0) {
        lastError = error;
        continue;
      }
    }
    return conn;
  }
  result = fault(FaultKind::Network, "failed to connect to " + host + " port " + port + ": " + errnoText(lastError));
  return nullptr;
}

Connection::~Connection() {
  if (ssl_) SSL_free(ssl_);  // frees both memory buffers
  if (fd_ >= 0) ::close(fd_);
}

void Connection::shutdown() {
  // shut_ is set before the socket call, so a thread woken by it sees its own side's close and not
  // the peer's end. The descriptor stays open until the destructor, so such a thread can't meet a
  // reused number.
  if (!shut_.exchange(true)) ::shutdown(fd_, SHUT_RDWR);
}

// Null means that poll reported something, an error or hang-up included; the caller's next socket
// call finds out what. Quiet steps and EINTR go round again, so shutdown() and the context are
// looked at about every pollStep.
FaultPtr Connection::wait(short events, const Context& ctx, std::optional<Clock::time_point> deadline,
                          const char* what) {
  for (;;) {
    if (shut_.load()) return fault(FaultKind::Generic, "the connection was closed");
    if (FaultPtr ended = ctx.err()) return ended;
    auto slice = std::chrono::duration_cast<std::chrono::milliseconds>(pollStep);
    const auto now = Clock::now();
    if (deadline) {
      if (now >= *deadline) return fault(FaultKind::Timeout, std::string(what) + " timed out");
      // Rounded up: with 0.4 ms left, rounding down would give 0 and spin until the deadline.
      slice = std::min(slice, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now));
    }
    // The context's deadline may have passed since err() was asked. Without the lower bound poll
    // could get a negative timeout, which means waiting for ever.
    if (auto end = ctx.deadline()) slice = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*end - now), 0ms, slice);
    pollfd p{fd_, events, 0};
    int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    if (r > 0) return nullptr;
    if (r < 0 && errno != EINTR) return fault(FaultKind::Network, std::string(what) + ": " + errnoText(errno));
  }
}

FaultPtr Connection::sendAll(std::string_view data, const Context& ctx, std::optional<Clock::time_point> deadline) {
  while (!data.empty()) {
    // May take only part of the data, hence the loop. MSG_NOSIGNAL makes a vanished peer an EPIPE
    // error instead of a SIGPIPE, which by default ends the process.
    ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (FaultPtr waited = wait(POLLOUT, ctx, deadline, "sending")) return waited;
      continue;
    }
    if (shut_.load()) return fault(FaultKind::Generic, "the connection was closed");
    return fault(FaultKind::Network, "sending failed: " + errnoText(errno));
  }
  return nullptr;
}

ReadResult Connection::receive(char* buf, size_t n, const Context& ctx, std::optional<Clock::time_point> deadline) {
  for (;;) {
    // Looked at before every read, not only before a wait: a peer that never stops sending must not
    // outlast the deadline or the caller's end.
    if (FaultPtr ended = ctx.err()) return {0, ended};
    if (deadline && Clock::now() >= *deadline) return {0, fault(FaultKind::Timeout, "receiving timed out")};
    ssize_t got = ::recv(fd_, buf, n, 0);
    if (got > 0) return {static_cast<size_t>(got), nullptr};
    if (got == 0) {
      // recv gives 0 after this side's shutdown() as well as after the peer's end. Only the latter
      // is returned as a plain end, zero bytes without a fault.
      if (shut_.load()) return {0, fault(FaultKind::Generic, "the connection was closed")};
      return {0, nullptr};
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (FaultPtr waited = wait(POLLIN, ctx, deadline, "receiving")) return {0, waited};
      continue;
    }
    if (shut_.load()) return {0, fault(FaultKind::Generic, "the connection was closed")};
    return {0, fault(FaultKind::Network, "receiving failed: " + errnoText(errno))};
  }
}

// Bytes leave out_ before they are sent, so after a fault part of the TLS stream may be lost and
// the session can't be carried on.
FaultPtr Connection::flushTls(const Context& ctx, std::optional<Clock::time_point> deadline) {
  char buf[16384];
  while (BIO_ctrl_pending(out_) > 0) {
    int n = BIO_read(out_, buf, sizeof buf);
    if (n <= 0) break;
    if (FaultPtr sent = sendAll(std::string_view(buf, static_cast<size_t>(n)), ctx, deadline)) return sent;
  }
  return nullptr;
}

// Null means either that in_ got new bytes or that the peer ended the stream. Callers tell the two
// apart by peerClosed_.
FaultPtr Connection::feedTls(const Context& ctx, std::optional<Clock::time_point> deadline) {
  char buf[16384];
  ReadResult r = receive(buf, sizeof buf, ctx, deadline);
  if (r.fault) return r.fault;
  if (r.end()) {
    peerClosed_ = true;
    BIO_set_mem_eof_return(in_, 0);  // the session reads the end of the stream
    return nullptr;
  }
  BIO_write(in_, buf, static_cast<int>(r.n));
  return nullptr;
}

FaultPtr Connection::startTls(SSL_CTX* tls, const std::string& host, const Context& ctx, Clock::time_point deadline) {
  ssl_ = SSL_new(tls);
  in_ = BIO_new(BIO_s_mem());
  out_ = BIO_new(BIO_s_mem());
  if (!ssl_ || !in_ || !out_) {
    if (in_ && !ssl_) BIO_free(in_);
    if (out_ && !ssl_) BIO_free(out_);
    return fault(FaultKind::Tls, "no TLS session: " + tlsErrorText("no reason given"));
  }
  // The session owns both buffers from here on; in_ and out_ are only borrowed and must not be
  // freed on their own.
  SSL_set_bio(ssl_, in_, out_);
  SSL_set_connect_state(ssl_);
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
  // The name must stand in the certificate's subjectAltName; its subject's common name never counts.
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
  in6_addr address{};
  // An address is set as an IP to match and a name as a host name. Only a name goes into the
  // server-name extension, which does not carry addresses.
  const bool literal = inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
  if (literal) {
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  } else {
    SSL_set1_host(ssl_, host.c_str());
    SSL_set_tlsext_host_name(ssl_, host.c_str());
  }
  for (;;) {
    int r = SSL_do_handshake(ssl_);
    // Flushed before the result is looked at: a finished handshake may leave its last message in
    // out_, and a failed one its alert to the peer.
    if (FaultPtr sent = flushTls(ctx, deadline)) return sent;
    if (r == 1) return nullptr;
    int error = SSL_get_error(ssl_, r);
    if (error == SSL_ERROR_WANT_READ) {
      if (peerClosed_) return fault(FaultKind::Tls, "the server closed the connection during the TLS handshake");
      if (FaultPtr fed = feedTls(ctx, deadline)) {
        // A wait that ended is the wait's fault; a connection that failed is a failed handshake.
        if (fed->kind == FaultKind::Network) return fault(FaultKind::Tls, "the TLS handshake failed: " + fed->message);
        return fed;
      }
      continue;
    }
    if (long verified = SSL_get_verify_result(ssl_); verified != X509_V_OK) {
      // SSL_get_error looks at the thread's error queue, so entries left here could distort the
      // result of a later TLS call on this thread.
      ERR_clear_error();
      return fault(FaultKind::Tls, std::string("the server's certificate is not trusted: ") +
                                       X509_verify_cert_error_string(verified));
    }
    return fault(FaultKind::Tls, "the TLS handshake failed: " + tlsErrorText("the peer does not speak TLS"));
  }
}

FaultPtr Connection::write(std::string_view data, const Context& ctx) {
  // Without a deadline, only the context, shutdown() or a socket error ends a stalled send.
  if (!ssl_) return sendAll(data, ctx, std::nullopt);
  while (!data.empty()) {
    // out_ takes whatever it is given, so the piece size bounds how much encrypted data piles up
    // before a flush: 3 MiB goes out in three rounds of 1 MiB.
    const int chunk = static_cast<int>(std::min<size_t>(data.size(), 1 << 20));
    int n = SSL_write(ssl_, data.data(), chunk);
    if (n <= 0) return fault(FaultKind::Network, "sending over TLS failed: " + tlsErrorText("no reason given"));
    data.remove_prefix(static_cast<size_t>(n));
    if (FaultPtr sent = flushTls(ctx, std::nullopt)) return sent;
  }
  return nullptr;
}

ReadResult Connection::read(char* buf, size_t n, const Context& ctx) {
  if (!ssl_) return receive(buf, n, ctx, std::nullopt);
  for (;;) {
    if (FaultPtr ended = ctx.err()) return {0, ended};
    // SSL_read takes an int, so a larger n is cut to 2^30, which fits.
    int r = SSL_read(ssl_, buf, static_cast<int>(std::min<size_t>(n, 1 << 30)));
    if (r > 0) return {static_cast<size_t>(r), nullptr};
    int error = SSL_get_error(ssl_, r);
    // The peer closed the TLS session in due form, which is the normal end of the stream.
    if (error == SSL_ERROR_ZERO_RETURN) return {0, nullptr};
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      // Reading can also produce output, such as the reply to a key update, which must go out
      // before the wait for more input.
      if (FaultPtr sent = flushTls(ctx, std::nullopt)) return {0, sent};
      if (error == SSL_ERROR_WANT_READ) {
        if (peerClosed_) return {0, nullptr};
        if (FaultPtr fed = feedTls(ctx, std::nullopt)) return {0, fed};
      }
      continue;
    }
    if (shut_.load()) return {0, fault(FaultKind::Generic, "the connection was closed")};
    return {0, fault(FaultKind::Network, "receiving over TLS failed: " + tlsErrorText("no reason given"))};
  }
}

// True only if the connection is open and nothing waits at any level: unread bytes in pending,
// decrypted bytes in the session, raw bytes in in_, or input on the socket. A failed poll gives -1
// and so counts as not idle.
bool Connection::idle() const {
  if (shut_.load() || peerClosed_ || pos < pending.size()) return false;
  // A zero-timeout look: the peer's end (or anything it sent unasked) makes the connection unfit.
  if (ssl_ && (SSL_pending(ssl_) > 0 || BIO_ctrl_pending(in_) > 0)) return false;
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

}  // namespace velkin::http
