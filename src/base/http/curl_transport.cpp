#include "base/http/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/http/wire.h"

namespace velkin::http {

namespace {

using base::Context;
using base::FaultKind;
using base::FaultPtr;

// How often a running transfer looks at its context while nothing else wakes it.
constexpr std::chrono::milliseconds pollStep{50};

// An easy handle with a multi handle of its own; the multi handle keeps the connections that the
// transfers of this lane leave open, so a later request to the same origin reuses them.
struct Lane {
  CURLM* multi = curl_multi_init();
  CURL* easy = curl_easy_init();
  std::string origin;

  Lane() = default;
  Lane(const Lane&) = delete;
  Lane& operator=(const Lane&) = delete;
  ~Lane() {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
  bool valid() const { return multi && easy; }
};

FaultPtr generic(std::string message) { return base::makeFault(FaultKind::Generic, std::move(message)); }

struct UrlParts {
  std::string shown;   // without user name and password, for messages
  std::string origin;  // scheme://host:port, empty when the text does not parse
};

UrlParts urlParts(const std::string& url) {
  UrlParts parts{url, ""};
  CURLU* u = curl_url();
  if (!u) return parts;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    curl_url_set(u, CURLUPART_USER, nullptr, 0);
    curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
    char* text = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK) parts.shown = text;
    curl_free(text);
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      parts.origin = std::string(scheme) + "://" + host + ":" + port;
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return parts;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

struct CurlTransport::Pool {
  std::mutex mu;
  std::vector<std::unique_ptr<Lane>> idle;  // most recently used last
  size_t limit = 4;

  std::unique_ptr<Lane> take(const std::string& origin) {
    std::unique_ptr<Lane> lane;
    {
      std::lock_guard<std::mutex> lock(mu);
      auto it = std::find_if(idle.rbegin(), idle.rend(),
                             [&](const auto& l) { return !origin.empty() && l->origin == origin; });
      if (it == idle.rend() && !idle.empty()) it = idle.rbegin();
      if (it != idle.rend()) {
        lane = std::move(*it);
        idle.erase(std::next(it).base());
      }
    }
    if (!lane) lane = std::make_unique<Lane>();
    return lane;
  }

  void give(std::unique_ptr<Lane> lane) {
    std::unique_ptr<Lane> dropped;
    std::lock_guard<std::mutex> lock(mu);
    if (limit == 0) return;
    if (idle.size() >= limit) {
      dropped = std::move(idle.front());
      idle.erase(idle.begin());
    }
    idle.push_back(std::move(lane));
  }

  void clear() {
    std::vector<std::unique_ptr<Lane>> old;
    std::lock_guard<std::mutex> lock(mu);
    old.swap(idle);
  }
};

namespace {

using Pool = CurlTransport::Pool;

// One request in flight, shared by the worker thread that drives it and the body that reads it.
struct Exchange {
  Request request;
  std::string describe;  // method and shown URL, the start of every fault message
  std::shared_ptr<Pool> pool;
  std::unique_ptr<Lane> lane;
  size_t bufferLimit = 0;
  curl_slist* headerList = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};

  // Touched by the worker thread only.
  bool inHead = false;
  bool headFinal = false;
  std::vector<Header> pending;  // fields of the head being received
  bool headerOut = false;
  size_t dataOut = 0;
  size_t bodyRead = 0;  // body bytes handed to libcurl
  bool traced = false;

  std::mutex mu;
  std::condition_variable cv;
  bool headReady = false;
  bool finished = false;
  bool closed = false;
  bool paused = false;
  CURLM* wake = nullptr;  // set while the transfer runs
  int status = 0;
  Headers headers;
  std::string buffer;
  size_t pos = 0;
  FaultPtr fault;

  ~Exchange() {
    if (headerList) curl_slist_free_all(headerList);
  }

  void trace(const FaultPtr& fault) {
    if (traced) return;
    traced = true;
    if (request.trace.wroteRequest) request.trace.wroteRequest(fault);
  }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  size_t len = size * count;
  if (ex->headFinal) return len;  // trailers
  std::string_view line(data, len);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (!ex->inHead) {
    // The status line starts each head; an interim answer has a head of its own.
    ex->inHead = true;
    ex->pending.clear();
    return len;
  }
  if (line.empty()) {
    ex->inHead = false;
    long code = 0;
    curl_easy_getinfo(ex->lane->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200) return len;
    ex->headFinal = true;
    {
      std::lock_guard<std::mutex> lock(ex->mu);
      ex->status = static_cast<int>(code);
      for (auto& h : ex->pending) ex->headers.add(std::move(h.name), std::move(h.value));
      ex->headReady = true;
    }
    ex->cv.notify_all();
    return len;
  }
  if (line.front() == ' ' || line.front() == '\t') {
    // An obsolete folded line continues the previous field.
    auto& fields = ex->pending;
    if (!fields.empty()) {
      auto more = trimBlanks(line);
      if (!more.empty()) {
        if (!fields.back().value.empty()) fields.back().value += ' ';
        fields.back().value.append(more);
      }
    }
    return len;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return len;
  ex->pending.push_back({std::string(line.substr(0, colon)), std::string(trimBlanks(line.substr(colon + 1)))});
  return len;
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  size_t len = size * count;
  {
    std::lock_guard<std::mutex> lock(ex->mu);
    if (ex->closed) return len == 0 ? 1 : 0;  // anything but len ends the transfer
    if (ex->buffer.size() - ex->pos >= ex->bufferLimit) {
      ex->paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    if (ex->pos > 0 && ex->pos * 2 >= ex->buffer.size()) {
      ex->buffer.erase(0, ex->pos);
      ex->pos = 0;
    }
    ex->buffer.append(data, len);
  }
  ex->cv.notify_all();
  return len;
}

// Knows the request as written once the head and every body byte went to the socket.
int onDebug(CURL*, curl_infotype type, char*, size_t size, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  if (type == CURLINFO_HEADER_OUT)
    ex->headerOut = true;
  else if (type == CURLINFO_DATA_OUT)
    ex->dataOut += size;
  else
    return 0;
  if (ex->headerOut && ex->dataOut >= ex->request.body.size()) ex->trace(nullptr);
  return 0;
}

size_t onRead(char* buf, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const std::string& body = ex->request.body;
  size_t n = std::min(size * count, body.size() - ex->bodyRead);
  std::memcpy(buf, body.data() + ex->bodyRead, n);
  ex->bodyRead += n;
  return n;
}

// libcurl rewinds the body to send the request again over a fresh connection when a reused one
// closes without an answer. The server may have acted on the first copy, so a body that was handed
// out once is never sent again: the transfer fails instead.
int onSeek(void* user, curl_off_t offset, int origin) {
  auto* ex = static_cast<Exchange*>(user);
  if (origin != SEEK_SET || offset != 0 || ex->bodyRead > 0) return CURL_SEEKFUNC_FAIL;
  return CURL_SEEKFUNC_OK;
}

FaultPtr curlFault(const Exchange& ex, CURLcode code) {
  std::string text = ex.errbuf[0] ? std::string(ex.errbuf) : std::string(curl_easy_strerror(code));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return base::makeFault(curlFaultKind(code, text), ex.describe + ": " + text);
}

// Sets every option of one transfer; false when libcurl refused one.
bool configure(Exchange& ex, const CurlOptions& options) {
  CURL* easy = ex.lane->easy;
  const Request& req = ex.request;
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_ERRORBUFFER, ex.errbuf);
  set(CURLOPT_URL, req.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
  if (!options.environmentProxy) set(CURLOPT_PROXY, "");
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  set(CURLOPT_TCP_KEEPALIVE, 1L);
  set(CURLOPT_HEADERFUNCTION, onHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&ex));
  set(CURLOPT_WRITEFUNCTION, onWrite);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&ex));
  set(CURLOPT_DEBUGFUNCTION, onDebug);
  set(CURLOPT_DEBUGDATA, static_cast<void*>(&ex));
  set(CURLOPT_VERBOSE, 1L);

  const std::string& m = req.method;
  bool sendsBody = !req.body.empty() || m == "POST" || m == "PUT" || m == "PATCH";
  if (m == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (sendsBody) {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    set(CURLOPT_READFUNCTION, onRead);
    set(CURLOPT_READDATA, static_cast<void*>(&ex));
    set(CURLOPT_SEEKFUNCTION, onSeek);
    set(CURLOPT_SEEKDATA, static_cast<void*>(&ex));
    if (m != "POST") set(CURLOPT_CUSTOMREQUEST, m.c_str());
  } else {
    set(CURLOPT_HTTPGET, 1L);
    if (m != "GET") set(CURLOPT_CUSTOMREQUEST, m.c_str());
  }

  // "Name;" sends a field with an empty value, "Name:" drops one that libcurl would add.
  auto append = [&](const std::string& line) {
    if (curl_slist* next = curl_slist_append(ex.headerList, line.c_str()))
      ex.headerList = next;
    else if (rc == CURLE_OK)
      rc = CURLE_OUT_OF_MEMORY;
  };
  for (const auto& h : req.headers.fields()) {
    if (equalFold(h.name, "Expect") || equalFold(h.name, "Content-Length") ||
        equalFold(h.name, "Transfer-Encoding"))
      continue;
    append(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  append("Expect:");
  if (!req.headers.has("Accept")) append("Accept:");
  if (sendsBody && !req.headers.has("Content-Type")) append("Content-Type:");
  set(CURLOPT_HTTPHEADER, ex.headerList);
  return rc == CURLE_OK;
}

int pollMillis(const Context& ctx) {
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(pollStep);
  if (auto deadline = ctx.deadline()) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Context::Clock::now());
    if (left < wait) wait = std::max(left, std::chrono::milliseconds(0));
  }
  return static_cast<int>(wait.count());
}

// Drives one transfer to its end, an abort by the context, or the reader's close.
void run(const std::shared_ptr<Exchange>& ex) {
  CURLM* multi = ex->lane->multi;
  CURL* easy = ex->lane->easy;
  const Context& ctx = ex->request.context;
  FaultPtr fault;
  if (CURLMcode mc = curl_multi_add_handle(multi, easy); mc != CURLM_OK) {
    fault = generic(ex->describe + ": " + curl_multi_strerror(mc));
  } else {
    for (;;) {
      if (ctx.done()) {
        fault = base::wrapFault(ex->describe, ctx.err());
        break;
      }
      bool resume = false;
      {
        std::lock_guard<std::mutex> lock(ex->mu);
        if (ex->closed) break;
        if (ex->paused && ex->buffer.size() - ex->pos < ex->bufferLimit) {
          ex->paused = false;
          resume = true;
        }
      }
      if (resume) curl_easy_pause(easy, CURLPAUSE_CONT);
      int running = 0;
      if (CURLMcode mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
        fault = generic(ex->describe + ": " + curl_multi_strerror(mc));
        break;
      }
      bool done = false;
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        done = true;
        if (msg->data.result != CURLE_OK) fault = curlFault(*ex, msg->data.result);
      }
      if (done) break;
      curl_multi_poll(multi, nullptr, 0, pollMillis(ctx), nullptr);
    }
  }
  ex->trace(fault ? fault : generic(ex->describe + ": the answer came before the request was written"));
  bool closed = false;
  {
    std::lock_guard<std::mutex> lock(ex->mu);
    closed = ex->closed;
    ex->finished = true;
    ex->wake = nullptr;
    ex->fault = closed ? nullptr : fault;
    // After the head, a failure cuts the answer off.
    if (ex->fault && ex->headReady) ex->fault = base::wrapFault(FaultKind::CutOff, "the answer broke off", ex->fault);
    if (!ex->fault && !ex->headReady) ex->fault = generic(ex->describe + ": no answer came");
  }
  ex->cv.notify_all();
  curl_multi_remove_handle(multi, easy);
  curl_easy_reset(easy);
  ex->pool->give(std::move(ex->lane));
}

class CurlBody : public Body {
 public:
  CurlBody(std::shared_ptr<Exchange> ex, std::thread worker)
      : ex_(std::move(ex)), worker_(std::move(worker)) {}
  ~CurlBody() override { close(); }

  ReadResult read(char* buf, size_t n) override {
    std::unique_lock<std::mutex> lock(ex_->mu);
    for (;;) {
      if (ex_->closed) return {0, generic(ex_->describe + ": read on a closed body")};
      if (ex_->pos < ex_->buffer.size()) {
        size_t take = std::min(n, ex_->buffer.size() - ex_->pos);
        std::memcpy(buf, ex_->buffer.data() + ex_->pos, take);
        ex_->pos += take;
        if (ex_->paused && ex_->wake) curl_multi_wakeup(ex_->wake);
        return {take, nullptr};
      }
      if (ex_->finished) return {0, ex_->fault};
      ex_->cv.wait(lock);
    }
  }

  base::FaultPtr close() override {
    {
      std::lock_guard<std::mutex> lock(ex_->mu);
      if (!ex_->closed) {
        ex_->closed = true;
        ex_->buffer.clear();
        ex_->pos = 0;
        if (ex_->wake) curl_multi_wakeup(ex_->wake);
      }
    }
    ex_->cv.notify_all();
    std::lock_guard<std::mutex> lock(joinMu_);
    if (worker_.joinable()) worker_.join();
    return nullptr;
  }

 private:
  std::shared_ptr<Exchange> ex_;
  std::mutex joinMu_;
  std::thread worker_;
};

Result failBeforeSending(Request& request, FaultPtr fault) {
  if (request.trace.wroteRequest) request.trace.wroteRequest(fault);
  return {Response(), std::move(fault)};
}

}  // namespace

CurlTransport::CurlTransport(CurlOptions options)
    : options_(std::move(options)), pool_(std::make_shared<Pool>()) {
  pool_->limit = options_.idleLimit;
  if (options_.bufferLimit == 0) options_.bufferLimit = 1;
}

CurlTransport::~CurlTransport() { pool_->clear(); }

void CurlTransport::closeIdle() { pool_->clear(); }

Result CurlTransport::roundTrip(Request request) {
  if (auto fault = initHttp()) return failBeforeSending(request, fault);
  if (auto fault = wire::checkRequest(request)) return failBeforeSending(request, fault);
  auto parts = urlParts(request.url);
  std::string describe = request.method + " " + parts.shown;
  if (auto ended = request.context.err()) return failBeforeSending(request, base::wrapFault(describe, ended));
  auto ex = std::make_shared<Exchange>();
  ex->describe = std::move(describe);
  ex->request = std::move(request);
  ex->pool = pool_;
  ex->bufferLimit = options_.bufferLimit;
  ex->lane = pool_->take(parts.origin);
  if (!ex->lane->valid())
    return failBeforeSending(ex->request, generic(ex->describe + ": libcurl could not make a handle"));
  ex->lane->origin = parts.origin;
  if (!configure(*ex, options_)) {
    curl_easy_reset(ex->lane->easy);
    return failBeforeSending(ex->request, generic(ex->describe + ": libcurl refused an option"));
  }
  ex->wake = ex->lane->multi;

  std::thread worker;
  try {
    worker = std::thread([ex] { run(ex); });
  } catch (const std::system_error& e) {
    curl_easy_reset(ex->lane->easy);
    return failBeforeSending(ex->request, generic(ex->describe + ": no thread for the transfer: " + e.what()));
  }
  std::unique_lock<std::mutex> lock(ex->mu);
  ex->cv.wait(lock, [&] { return ex->headReady || ex->finished; });
  if (!ex->headReady) {
    FaultPtr fault = ex->fault;
    lock.unlock();
    worker.join();
    return {Response(), fault};
  }
  Result result;
  result.response.status = ex->status;
  result.response.headers = std::move(ex->headers);
  lock.unlock();
  result.response.body = std::make_unique<CurlBody>(ex, std::move(worker));
  return result;
}

}  // namespace velkin::http
