/*
 * Sends HTTP requests on to the real transport and turns some answers and faults into failure
 * records. roundTrip splits them by address: endpoint requests are numbered and held back after a
 * sticky failure, while requests to other addresses go out regardless. Two records are kept apart:
 * failure_ holds the first final failure for good, while netFailure_ is cleared by the next
 * endpoint request or by forget(). Answers handed up as they are get a watched body, so a read
 * that breaks later is still recorded. mu_ covers the changing state and is not recursive, so no
 * method may lock it while calling another that does.
 */
#include "cli/connection/guard.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "base/text/text.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/failures/rate_limit.h"

namespace velkin::cli {

namespace {

// Other 3xx codes, such as 304, are not matched and go up as ordinary answers.
bool redirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

http::Result failWith(const Error& e) { return {http::Response(), errorFault(e)}; }

// The answer's body, reporting a failed read that its reader did not cause by closing it.
class watchedBody : public http::Body {
 public:
  watchedBody(std::unique_ptr<http::Body> body, std::function<void(const base::FaultPtr&)> broke)
      : body_(std::move(body)), broke_(std::move(broke)) {}
  // After an explicit close this closes body_ a second time.
  ~watchedBody() override { close(); }

  http::ReadResult read(char* buf, size_t n) override {
    http::ReadResult r = body_->read(buf, n);
    // The reader still gets the fault after its own close; only the report to broke_ is left out.
    if (r.fault && !closed_.load()) broke_(r.fault);
    return r;
  }

  base::FaultPtr close() override {
    // Set before the inner close, so that a read on another thread which fails because of that
    // close already finds the flag set.
    closed_.store(true);
    return body_->close();
  }

 private:
  std::unique_ptr<http::Body> body_;
  std::atomic<bool> closed_{false};
  std::function<void(const base::FaultPtr&)> broke_;
};

}  // namespace

const Error& errRedirect() {
  // Built once on the first call; the reference stays valid until the program ends.
  static const Error e = newError(
      7, "unreachable", "the server answered with a redirect, which velkin does not follow; check --endpoint");
  return e;
}

const Error& errHostRefused() {
  static const Error e =
      newError(7, "unrecognized_host", "the server does not recognize this host name; check --endpoint");
  return e;
}

void drain(http::Response& response) {
  if (!response.body) return;
  char buf[8192];
  size_t left = drainLimit;
  // At 8192 bytes a read, the limit of 65536 is used up after eight full reads. A read of no bytes
  // ends the loop early, be it the end of the body or a fault.
  while (left > 0) {
    http::ReadResult r = response.body->read(buf, std::min(left, sizeof buf));
    if (r.n == 0) break;
    left -= r.n;
  }
  (void)response.body->close();  // nothing of the body is wanted, so a failed close loses nothing
}

std::shared_ptr<guard> guard::make(guardSettings settings) {
  // The constructor is private, which std::make_shared cannot reach. The guard has to be owned by
  // a shared_ptr, because watch() relies on weak_from_this().
  return std::shared_ptr<guard>(new guard(std::move(settings)));
}

void guard::fail(const Error& e) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!failure_) failure_ = e;
}

std::optional<Error> guard::failed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return failure_;
}

void guard::expectAuthorize() {
  std::lock_guard<std::mutex> lock(mu_);
  handled_ = true;
}

void guard::markAuthorized() {
  std::lock_guard<std::mutex> lock(mu_);
  authorized_ = true;
}

bool guard::authorized() const {
  std::lock_guard<std::mutex> lock(mu_);
  return authorized_;
}

bool guard::isEndpoint(std::string_view address) const {
  // An address that does not parse yields false, so roundTrip treats it as another address.
  auto u = base::parseUrl(address);
  return u && http::equalFold(u->scheme, settings_.endpoint.scheme) &&
         http::equalFold(u->hostPort(), settings_.endpoint.hostPort()) && u->path == settings_.endpoint.path;
}

bool guard::sameOrigin(std::string_view address) const {
  auto u = base::parseUrl(address);
  return u && http::equalFold(u->scheme, settings_.endpoint.scheme) &&
         http::equalFold(u->hostPort(), settings_.endpoint.hostPort());
}

int64_t guard::sentCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return sent_;
}

int64_t guard::requestCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

bool guard::refused() const {
  std::lock_guard<std::mutex> lock(mu_);
  return lastStatus_ >= 300 && lastStatus_ <= 499;
}

int guard::lastStatus() const {
  std::lock_guard<std::mutex> lock(mu_);
  return lastStatus_;
}

void guard::forget() {
  std::lock_guard<std::mutex> lock(mu_);
  netFailure_.reset();
  // Zero stands for no status, and refused() is false for it.
  lastStatus_ = 0;
}

std::optional<Error> guard::broken() const {
  std::lock_guard<std::mutex> lock(mu_);
  return netFailure_;
}

guard::seenState guard::seen() const {
  std::lock_guard<std::mutex> lock(mu_);
  return {netFailure_, lastStatus_};
}

void guard::closeIdle() {
  if (settings_.next) settings_.next->closeIdle();
}

Error guard::transportFailure(const base::Context& ctx, const base::FaultPtr& fault) {
  Error e = classifyTransport(ctx, fault, transportMessage, settings_.now());
  std::lock_guard<std::mutex> lock(mu_);
  netFailure_ = e;
  return e;
}

void guard::brokenResponse(const base::Context& ctx, int64_t requestNumber, const base::FaultPtr& fault) {
  Error e = classifyTransport(ctx, fault, brokenBodyMessage, settings_.now());
  // A cancellation has another exit code and leaves no record here.
  if (e.exit != 7) return;
  std::lock_guard<std::mutex> lock(mu_);
  // If request 1's body breaks after request 2 has started, requests_ is 2 and the late fault is
  // dropped instead of being blamed on request 2.
  if (requestNumber == requests_) netFailure_ = e;
}

void guard::watch(const base::Context& ctx, http::Response& response, int64_t requestNumber) {
  // A missing body becomes an empty one, so whoever gets the answer can read it without a null
  // check.
  if (!response.body) response.body = http::stringBody("");
  // The body may outlive the guard. A weak pointer neither keeps the guard alive nor dangles; once
  // it is gone, a broken read goes unrecorded.
  std::weak_ptr<guard> self = weak_from_this();
  response.body = std::make_unique<watchedBody>(
      std::move(response.body), [self, ctx, requestNumber](const base::FaultPtr& fault) {
        if (auto g = self.lock()) g->brokenResponse(ctx, requestNumber, fault);
      });
}

http::Result guard::roundTrip(http::Request request) {
  if (!isEndpoint(request.url)) return otherAddress(std::move(request));
  return endpointRequest(std::move(request));
}

http::Result guard::otherAddress(http::Request request) {
  // Copied first, because the request is moved away before both are needed again.
  const std::string url = request.url;
  const base::Context ctx = request.context;
  http::Result r = settings_.next->roundTrip(std::move(request));
  if (!r.ok()) {
    transportFailure(ctx, r.fault);
    return r;
  }
  const int status = r.response.status;
  if (redirectStatus(status)) {
    drain(r.response);
    // Only netFailure_ is set, not failure_, so endpoint requests can still be sent after this
    // redirect.
    std::lock_guard<std::mutex> lock(mu_);
    netFailure_ = errRedirect();
    return failWith(errRedirect());
  }
  // A 429 from the endpoint's own server is sticky and stops later endpoint requests; one from
  // another origin goes up as a plain answer. Of the remaining statuses here only 5xx is recorded,
  // so a 404 leaves lastStatus_ alone.
  if (sameOrigin(url)) {
    if (status == 429) {
      auto retryAfter = r.response.headers.get("Retry-After");
      drain(r.response);
      Error e = rateLimited(retryAfter.value_or(""), settings_.now());
      fail(e);
      return failWith(e);
    }
    if (status >= 500) {
      std::lock_guard<std::mutex> lock(mu_);
      lastStatus_ = status;
    }
  }
  // These requests have no number of their own, so they borrow the current count: a broken read is
  // recorded until the next endpoint request starts.
  watch(ctx, r.response, requestCount());
  return r;
}

http::Result guard::endpointRequest(http::Request request) {
  // Checked before counting, so a request held back here changes neither requests_ nor
  // netFailure_.
  if (auto sticky = failed()) return failWith(*sticky);
  int64_t number = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    number = ++requests_;
    netFailure_.reset();
  }
  const auto start = std::chrono::steady_clock::now();
  const base::Context ctx = request.context;

  // Shared with the callback, which may be kept longer than this call runs. A callback the caller
  // had already set is still called.
  auto written = std::make_shared<std::atomic<bool>>(false);
  auto previous = std::move(request.trace.wroteRequest);
  request.trace.wroteRequest = [written, previous](const base::FaultPtr& fault) {
    if (!fault) written->store(true);
    if (previous) previous(fault);
  };
  // Counts on leaving the block, so a request that was written but then failed is included. The
  // destructor locks mu_, which must therefore be free at that point.
  struct countSent {
    guard& g;
    std::shared_ptr<std::atomic<bool>> written;
    ~countSent() {
      if (!written->load()) return;
      std::lock_guard<std::mutex> lock(g.mu_);
      ++g.sent_;
    }
  };
  http::Result r;
  {
    countSent counter{*this, written};
    r = settings_.next->roundTrip(std::move(request));
  }

  if (!r.ok()) {
    Error e = transportFailure(ctx, r.fault);
    // Only exit 7 becomes sticky. The caller gets the transport's own fault, not the record made
    // from it.
    if (e.exit == 7) fail(e);
    return r;
  }
  const int status = r.response.status;
  {
    std::lock_guard<std::mutex> lock(mu_);
    lastStatus_ = status;
  }
  auto elapsed = std::chrono::steady_clock::now() - start;
  // Without debug events the event is not made: reading its request id compiles a pattern.
  if (settings_.logger && settings_.logger->enabled())
    event(ctx, *settings_.logger, "http.response",
          {
              {"endpoint_host", json::Value(settings_.endpoint.hostPort())},
              {"http_status", json::Value::integer(status)},
              {"request_id", json::Value(safeRequestID(r.response.headers.get("X-Request-ID").value_or("")))},
              {"duration_ms",
               json::Value::integer(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count())},
          });

  if (redirectStatus(status)) {
    drain(r.response);
    fail(errRedirect());
    return failWith(errRedirect());
  }
  if (status == 401 || status == 403) {
    std::string kept;
    if (r.response.body) {
      // Reading uses up the body, so the kept part is put back as a string for authFailure or the
      // handler above. A body of 5000 bytes goes on as its first 4096.
      kept = http::readAll(*r.response.body, refusalBodyLimit).data;
      (void)r.response.body->close();  // what the refusal says is kept; the rest is not wanted
    }
    r.response.body = http::stringBody(kept);
    if (status == 403 && text::trimSpace(kept).starts_with("unrecognized host")) {
      fail(errHostRefused());
      return failWith(errHostRefused());
    }
    // Before the first authorization the handler gets the 401 or 403 to act on; afterwards the
    // same answer is final. The inner block frees mu_ before fail() locks it.
    bool passUp = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      passUp = handled_ && !authorized_;
    }
    if (!passUp) {
      Error e = authFailure(r.response, *this);
      fail(e);
      return failWith(e);
    }
  } else if (status == 429) {
    auto retryAfter = r.response.headers.get("Retry-After");
    drain(r.response);
    Error e = rateLimited(retryAfter.value_or(""), settings_.now());
    fail(e);
    return failWith(e);
  }
  watch(ctx, r.response, number);
  return r;
}

}  // namespace velkin::cli
