/*
 * Sends one request over a kept or newly dialled connection and hands back the answer's head with
 * a body that reads the rest on demand. Ownership of the connection follows that path: roundTrip
 * takes it from the pool or from dial, moves it into the SocketBody, and the body gives it back to
 * the pool or shuts it down. Bytes read past a head stay in the connection's pending buffer, with
 * pos marking the first unused one, and every later step must use them up before it reads the
 * socket. The pool and each body have a mutex of their own.
 */
#include "base/http/socket_transport.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/http/connection.h"
#include "base/http/tls.h"
#include "base/http/url.h"
#include "base/http/wire.h"

namespace velkin::http {

namespace {

using base::Context;
using base::FaultKind;
using base::FaultPtr;
using Clock = Connection::Clock;
using namespace std::chrono_literals;

constexpr size_t headLimit = 256 * 1024;   // of an answer's head
constexpr size_t lineLimit = 64 * 1024;    // of a chunk's size line or a trailer
constexpr auto idleAge = 60s;              // a kept connection older than this is not used again
constexpr size_t joinedBodyLimit = 65536;  // a body this small goes out with its head in one write

FaultPtr generic(std::string message) { return base::makeFault(FaultKind::Generic, std::move(message)); }

// Tells the trace that the request did not go out whole. A write that fails in roundTrip ends here
// too, so a trace callback, if set, runs once for each request, with a fault or with nullptr.
Result failBeforeSending(Request& request, FaultPtr fault) {
  if (request.trace.wroteRequest) request.trace.wroteRequest(fault);
  return {Response(), std::move(fault)};
}

// Reads more into the connection's pending bytes.
ReadResult fill(Connection& c, const Context& ctx) {
  // Used bytes are dropped when nothing else is left, or once more than 64 KiB of them have piled
  // up, which avoids moving the rest at each read. Either way pos changes, so a caller must work
  // out its offsets again from c.pos after this call.
  if (c.pos == c.pending.size()) {
    c.pending.clear();
    c.pos = 0;
  } else if (c.pos > 65536) {
    c.pending.erase(0, c.pos);
    c.pos = 0;
  }
  char buf[16384];
  ReadResult r = c.read(buf, sizeof buf, ctx);
  if (r.n > 0) c.pending.append(buf, r.n);
  return r;
}

// The text of the next head, up to its blank line; nothing, and no fault, when the connection
// ended before any byte of it.
struct HeadText {
  std::optional<std::string> text;
  FaultPtr fault;
};

HeadText readHead(Connection& c, const Context& ctx) {
  size_t from = c.pos;
  for (;;) {
    size_t end = c.pending.find("\r\n\r\n", from);
    if (end != std::string::npos) {
      HeadText h{c.pending.substr(c.pos, end - c.pos), nullptr};
      c.pos = end + 4;
      return h;
    }
    // Tested only after the search has failed, so it bounds a head whose blank line has not come
    // yet.
    if (c.pending.size() - c.pos > headLimit) return {std::nullopt, generic("the answer's head is larger than 256 KiB")};
    const size_t had = c.pending.size() - c.pos;
    ReadResult r = fill(c, ctx);
    if (r.fault) return {std::nullopt, r.fault};
    if (r.end()) {
      if (had == 0) return {std::nullopt, nullptr};
      return {std::nullopt, base::makeFault(FaultKind::Network, "the connection closed in the middle of the answer's head")};
    }
    // The blank line may be split between two reads, so the search backs up by up to three bytes.
    // With 20 bytes held that end in CR LF CR, it resumes at the 17th byte after pos and finds the
    // mark once the last LF arrives.
    from = c.pos + (had >= 3 ? had - 3 : 0);
  }
}

// The next line (without its CR LF) of a chunked body.
FaultPtr readLine(Connection& c, const Context& ctx, std::string& line) {
  size_t from = c.pos;
  for (;;) {
    size_t end = c.pending.find("\r\n", from);
    if (end != std::string::npos) {
      line = c.pending.substr(c.pos, end - c.pos);
      c.pos = end + 2;
      return nullptr;
    }
    if (c.pending.size() - c.pos > lineLimit) return generic("a line of the chunked answer is too long");
    const size_t had = c.pending.size() - c.pos;
    ReadResult r = fill(c, ctx);
    if (r.fault) return r.fault;
    if (r.end()) return base::makeFault(FaultKind::Network, "the connection closed before the end of the answer");
    // One byte back, for a CR that came without its LF.
    from = c.pos + (had >= 1 ? had - 1 : 0);
  }
}

// The address for messages: scheme, host and port, path; never a user name or password.
std::string shown(const base::Url& url) {
  std::string out = url.scheme + "://" + url.hostPort() + url.path;
  if (url.query) out += "?" + *url.query;
  return out;
}

}  // namespace

struct SocketTransport::Pool {
  struct Kept {
    std::string key;
    std::unique_ptr<Connection> conn;
    Clock::time_point since;
  };
  std::mutex mu;
  std::vector<Kept> kept;  // most recently kept last
  size_t limit = 4;

  // Searches from the newest to the oldest, so the connection least likely to have been closed by
  // the server is tried first. Going downwards also keeps the index valid after an erase. Those of
  // the same key found too old or no longer idle are removed on the way; nullptr means the caller
  // has to dial.
  std::unique_ptr<Connection> take(const std::string& key) {
    std::vector<std::unique_ptr<Connection>> stale;  // closed after the lock
    std::lock_guard<std::mutex> lock(mu);
    for (size_t i = kept.size(); i-- > 0;) {
      if (kept[i].key != key) continue;
      std::unique_ptr<Connection> conn = std::move(kept[i].conn);
      const bool fresh = Clock::now() - kept[i].since < idleAge;
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      if (fresh && conn->idle()) return conn;
      stale.push_back(std::move(conn));
    }
    return nullptr;
  }

  // Takes ownership in every case: with a limit of 0 the connection is simply destroyed. A full
  // pool gives up its oldest entry, whatever its key. The dropped one is declared before the lock,
  // so it is closed after the lock is released.
  void give(std::string key, std::unique_ptr<Connection> conn) {
    std::unique_ptr<Connection> dropped;
    std::lock_guard<std::mutex> lock(mu);
    if (limit == 0) return;
    if (kept.size() >= limit) {
      dropped = std::move(kept.front().conn);
      kept.erase(kept.begin());
    }
    conn->reused = true;
    kept.push_back({std::move(key), std::move(conn), Clock::now()});
  }

  void clear() {
    // Declared before the lock, so the connections are closed once the mutex is free again.
    std::vector<Kept> old;
    std::lock_guard<std::mutex> lock(mu);
    old.swap(kept);
  }
};

namespace {

using Pool = SocketTransport::Pool;

// An answer's body, read from its connection as the reader asks; the connection goes back to the
// pool once the whole body is read.
class SocketBody : public Body {
 public:
  // An answer without body bytes is finished here, so its connection can serve another request
  // even if the reader never calls read.
  SocketBody(std::shared_ptr<Pool> pool, std::string key, std::unique_ptr<Connection> conn, wire::BodyFraming framing,
             Context ctx, std::string describe)
      : pool_(std::move(pool)), key_(std::move(key)), conn_(std::move(conn)), framing_(framing),
        ctx_(std::move(ctx)), describe_(std::move(describe)), left_(framing.length) {
    if (framing_.kind == wire::Framing::none || (framing_.kind == wire::Framing::length && left_ == 0)) finish();
  }
  ~SocketBody() override { close(); }

  // The lock is held only to look at the state, not while waiting for bytes; otherwise close()
  // from another thread could not interrupt a read. The plain pointer stays good meanwhile,
  // because close() shuts the connection down without destroying it. A fault is kept and returned
  // again by later reads.
  ReadResult read(char* buf, size_t n) override {
    Connection* c = nullptr;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (closed_) return {0, generic(describe_ + ": read on a closed body")};
      if (fault_) return {0, fault_};
      if (done_) return {0, nullptr};
      c = conn_.get();
    }
    ReadResult r = next(*c, buf, n);
    if (r.fault) {
      // After the head, a failure cuts the answer off.
      r.fault = base::wrapFault(FaultKind::CutOff, "the answer broke off", base::wrapFault(describe_, r.fault));
      std::lock_guard<std::mutex> lock(mu_);
      fault_ = r.fault;
      return r;
    }
    // Only a read that returns the end releases the connection. For a body of 5 bytes, the read
    // that delivers them does not; the next one, which returns 0, does.
    if (r.end()) finish();
    return r;
  }

  // A body closed before its end leaves unread bytes on the wire, so its connection is shut down
  // and not kept. After finish() has given the connection away, conn_ is null and this does not
  // touch it.
  FaultPtr close() override {
    std::lock_guard<std::mutex> lock(mu_);
    closed_ = true;
    if (conn_) conn_->shutdown();
    return nullptr;
  }

 private:
  enum class Chunk { size, data, dataEnd, trailers };

  // Bytes still pending after the end belong to no request, and the next answer on this connection
  // would be misread from them, so such a connection is not kept. The pool's mutex is taken inside
  // this one; the pool never calls a body, so the order cannot reverse.
  void finish() {
    std::lock_guard<std::mutex> lock(mu_);
    done_ = true;
    if (framing_.keepAlive && !closed_ && conn_ && conn_->pos == conn_->pending.size())
      pool_->give(key_, std::move(conn_));
  }

  // Bytes the connection holds already, at most n.
  static size_t fromPending(Connection& c, char* buf, size_t n) {
    const size_t take = std::min(n, c.pending.size() - c.pos);
    std::memcpy(buf, c.pending.data() + c.pos, take);
    c.pos += take;
    return take;
  }

  // At most n bytes of a run of the body that has left_ bytes to go.
  ReadResult counted(Connection& c, char* buf, size_t n) {
    // The smaller value is chosen in 64 bits before the cast, since left_ may exceed what size_t
    // holds. The cap also keeps the read from running into the next chunk's size line.
    n = static_cast<size_t>(std::min<uint64_t>(n, left_));
    size_t got = fromPending(c, buf, n);
    if (got == 0) {
      ReadResult r = c.read(buf, n, ctx_);
      if (r.fault) return r;
      if (r.end())
        return {0, base::makeFault(FaultKind::Network, "the connection closed " + std::to_string(left_) +
                                                           " bytes before the end of the answer")};
      got = r.n;
    }
    left_ -= got;
    return {got, nullptr};
  }

  ReadResult next(Connection& c, char* buf, size_t n) {
    switch (framing_.kind) {
      case wire::Framing::none: return {0, nullptr};
      case wire::Framing::length: return left_ == 0 ? ReadResult{0, nullptr} : counted(c, buf, n);
      case wire::Framing::close: {
        if (size_t got = fromPending(c, buf, n); got > 0) return {got, nullptr};
        return c.read(buf, n, ctx_);
      }
      case wire::Framing::chunked: break;
    }
    // The state lives in chunk_ between calls. For "4 CR LF Wiki CR LF 0 CR LF CR LF", size sets
    // left_ to 4, data returns the four bytes, and the next call checks the empty line after them,
    // reads size 0 and ends at the empty trailer line. Data is returned before the line after it
    // is awaited, so the reader is not held up.
    for (;;) {
      std::string line;
      switch (chunk_) {
        case Chunk::data: {
          ReadResult r = counted(c, buf, n);
          if (!r.fault && left_ == 0) chunk_ = Chunk::dataEnd;
          return r;
        }
        case Chunk::size: {
          if (FaultPtr f = readLine(c, ctx_, line)) return {0, f};
          auto size = wire::chunkSize(line);
          if (!size) return {0, generic("the answer's chunk size is malformed")};
          left_ = *size;
          chunk_ = *size == 0 ? Chunk::trailers : Chunk::data;
          continue;
        }
        case Chunk::dataEnd:
          if (FaultPtr f = readLine(c, ctx_, line)) return {0, f};
          if (!line.empty()) return {0, generic("the answer's chunk is longer than its size")};
          chunk_ = Chunk::size;
          continue;
        case Chunk::trailers:
          // Trailers are read and dropped. Lines already pending need no wait on the socket, so
          // the context is looked at here for each one.
          if (FaultPtr ended = ctx_.err()) return {0, ended};
          if (FaultPtr f = readLine(c, ctx_, line)) return {0, f};
          if (line.empty()) return {0, nullptr};
          continue;
      }
    }
  }

  std::shared_ptr<Pool> pool_;
  std::string key_;
  std::unique_ptr<Connection> conn_;
  wire::BodyFraming framing_;
  Context ctx_;
  std::string describe_;
  uint64_t left_;  // of the body or of the current chunk
  Chunk chunk_ = Chunk::size;

  std::mutex mu_;
  bool closed_ = false;
  bool done_ = false;
  FaultPtr fault_;
};

// Opens a connection to the target, through the proxy's tunnel for https, with TLS for https; the
// connect timeout covers all of it.
std::unique_ptr<Connection> dial(const base::Url& url, const std::string& port, const std::optional<Proxy>& proxy,
                                 TlsClient& tls, const Context& caller, std::chrono::milliseconds timeout,
                                 FaultPtr& fault) {
  // One deadline is set at the start and shared by connect, the CONNECT exchange and the
  // handshake, so a slow step leaves less time for the next.
  const auto deadline = Clock::now() + timeout;
  Context ctx = caller.withDeadline(deadline);
  base::CancelOnExit ended(ctx);
  const bool secure = url.scheme == "https";
  std::unique_ptr<Connection> conn =
      proxy ? Connection::open(proxy->host, proxy->port, ctx, deadline, fault) : Connection::open(url.host, port, ctx, deadline, fault);
  if (!conn) return nullptr;
  if (proxy && secure) {
    // An IPv6 host gets its brackets back, as in [2001:db8::1]:443, or its colons would run into
    // the port.
    const std::string target = (url.bracketed ? "[" + url.host + "]" : url.host) + ":" + port;
    std::string connect = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!proxy->authorization.empty()) connect += "Proxy-Authorization: " + proxy->authorization + "\r\n";
    connect += "\r\n";
    if ((fault = conn->write(connect, ctx))) return nullptr;
    // The proxy's refusal, worded for a person: it is no failure of the target.
    const auto refused = [&](const std::string& how) {
      return base::makeFault(FaultKind::ProxyRefused, "the proxy of " + proxy->variable +
                                                         " refused the connection (" + how +
                                                         "); check that proxy and its credentials");
    };
    HeadText head = readHead(*conn, ctx);
    // A timeout or a cancellation is passed on as it is; it must not be reported as a refusal by
    // the proxy.
    if (head.fault && (base::hasFault(head.fault, FaultKind::Timeout) || base::hasFault(head.fault, FaultKind::Canceled) ||
                       base::hasFault(head.fault, FaultKind::DeadlineExceeded))) {
      fault = head.fault;  // the wait ended
      return nullptr;
    }
    if (head.fault || !head.text) {
      const bool garbage = head.fault && !base::hasFault(head.fault, FaultKind::Network);
      fault = refused(garbage ? "its answer is not HTTP" : "it closed the connection without an answer");
      return nullptr;
    }
    std::string error;
    auto parsed = wire::parseHead(*head.text, error);
    if (!parsed) {
      fault = refused("its answer is not HTTP");
      return nullptr;
    }
    if (parsed->status < 200 || parsed->status > 299) {
      fault = refused("HTTP " + std::to_string(parsed->status));
      return nullptr;
    }
    // Within the tunnel the client speaks first, so nothing that followed the proxy's head is part
    // of the target's answer. Left in place, such bytes would be taken by readHead for the start
    // of that answer.
    conn->pending.clear();
    conn->pos = 0;
  }
  if (secure) {
    SSL_CTX* context = tls.context(fault);
    // The handshake is given the target's host, not the proxy's. A null return must come with a
    // fault, as roundTrip wraps and returns it.
    if (!context || (fault = conn->startTls(context, url.host, ctx, deadline))) {
      if (!fault) fault = base::makeFault(FaultKind::Tls, "no TLS context");
      return nullptr;
    }
  }
  return conn;
}

}  // namespace

// The TLS client is built from options_, which the class declares first and so initialises first.
SocketTransport::SocketTransport(SocketOptions options)
    : options_(std::move(options)), pool_(std::make_shared<Pool>()),
      tls_(std::make_shared<TlsClient>(options_.caFile, options_.environment)) {
  pool_->limit = options_.idleLimit;
}

// A body still being read shares ownership of the pool, so it can finish after the transport is
// gone.
SocketTransport::~SocketTransport() { pool_->clear(); }

void SocketTransport::closeIdle() { pool_->clear(); }

void SocketTransport::prepare(std::string_view url) {
  auto parsed = base::parseUrl(url);
  // This machine is reached at once, with no name to look up: there a thread would cost more than
  // the little it overlaps.
  if (parsed && parsed->scheme == "https" && !base::loopbackHost(parsed->host)) tls_->prepare();
}

Result SocketTransport::roundTrip(Request request) {
  if (FaultPtr refused = wire::checkRequest(request)) return failBeforeSending(request, refused);
  auto url = base::parseUrl(request.url);
  if (!url || url->host.empty()) return failBeforeSending(request, generic("invalid URL " + request.url));
  if (url->scheme != "http" && url->scheme != "https")
    return failBeforeSending(request, generic("unsupported scheme " + url->scheme + " in " + shown(*url)));
  // The target goes into the request line as it is: a blank or a byte beyond ASCII would change it.
  const auto breaksLine = [](std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7f; });
  };
  if (breaksLine(url->path) || (url->query && breaksLine(*url->query)))
    return failBeforeSending(request, generic("the address holds a byte that a request target may not carry"));
  const std::string describe = request.method + " " + shown(*url);
  if (FaultPtr ended = request.context.err()) return failBeforeSending(request, base::wrapFault(describe, ended));

  std::optional<Proxy> proxy;
  if (options_.environmentProxy) {
    std::string error;
    proxy = proxyFor(*url, options_.environment, error);
    if (!error.empty()) return failBeforeSending(request, generic(describe + ": " + error));
  }
  const bool secure = url->scheme == "https";
  const std::string port = !url->port.empty() ? url->port : secure ? "443" : "80";
  const std::string key = url->scheme + "://" + url->host + ":" + port + (proxy ? " via " + proxy->hostPort() : "");

  std::unique_ptr<Connection> conn = pool_->take(key);
  if (!conn) {
    FaultPtr fault;
    conn = dial(*url, port, proxy, *tls_, request.context, options_.connectTimeout, fault);
    if (!conn) return failBeforeSending(request, base::wrapFault(describe, fault));
  }

  std::string target = (url->path.empty() ? "/" : url->path) + (url->query ? "?" + *url->query : "");
  Headers extra;
  // A proxy that forwards plain http needs the whole address in the request line, and its
  // credentials in this request. For https they went out with CONNECT, and are not added here,
  // where the target would receive them.
  if (proxy && !secure) {
    target = "http://" + url->hostPort() + target;
    if (!proxy->authorization.empty()) extra.add("Proxy-Authorization", proxy->authorization);
  }
  std::string head = wire::requestHead(request, target, url->hostPort(), extra);
  // A body of 65536 bytes is still appended to the head; one byte more and it goes out in a second
  // write, without being copied.
  const bool joined = request.body.size() <= joinedBodyLimit;
  if (joined) head += request.body;
  FaultPtr unsent = conn->write(head, request.context);
  if (!unsent && !joined) unsent = conn->write(request.body, request.context);
  if (unsent) return failBeforeSending(request, base::wrapFault(describe, unsent));
  if (request.trace.wroteRequest) request.trace.wroteRequest(nullptr);

  for (;;) {
    // Interim heads may come without end; each one is a step that looks at the context.
    if (FaultPtr ended = request.context.err()) return {Response(), base::wrapFault(describe, ended)};
    HeadText text = readHead(*conn, request.context);
    if (text.fault) return {Response(), base::wrapFault(describe, text.fault)};
    if (!text.text) {
      // A connection kept from an earlier answer may have been closed as the request went out; it
      // is not sent again.
      return {Response(), conn->reused ? generic(describe + ": the kept connection closed without an answer")
                                       : base::makeFault(FaultKind::Network, describe + ": the server closed the connection without an answer")};
    }
    std::string error;
    auto parsed = wire::parseHead(*text.text, error);
    if (!parsed) return {Response(), generic(describe + ": " + error)};
    // An interim answer has a head of its own.
    if (parsed->status < 200 && parsed->status != 101) continue;
    auto framing = wire::framing(*parsed, request.method, error);
    if (!framing) return {Response(), generic(describe + ": " + error)};
    Result result;
    result.response.status = parsed->status;
    result.response.headers = std::move(parsed->headers);
    // The body keeps the request's context, so a cancellation or deadline still applies to reads
    // made after this returns.
    result.response.body =
        std::make_unique<SocketBody>(pool_, key, std::move(conn), *framing, request.context, describe);
    return result;
  }
}

}  // namespace velkin::http
