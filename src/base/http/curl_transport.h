// The libcurl transport: one easy handle per request, driven on a worker thread so the answer's
// body streams to the reader while it arrives.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "base/http/http.h"

namespace velkin::http {

// Initialises libcurl for the whole process; the start-up sequence calls it before any request,
// while only one thread runs. Later calls give the first call's outcome.
[[nodiscard]] base::FaultPtr initHttp();

// The kind of fault a libcurl result code (a CURLcode) stands for; text is libcurl's error text.
base::FaultKind curlFaultKind(int code, std::string_view text);

struct CurlOptions {
  std::chrono::milliseconds connectTimeout{30000};  // name lookup and connect together
  size_t bufferLimit = 256 * 1024;  // body bytes held for the reader before receiving pauses
  size_t idleLimit = 4;             // connection sets kept for reuse
  std::string caFile;               // empty: the system's trusted roots
  bool environmentProxy = true;     // false: ignore the *_proxy variables
};

class CurlTransport : public Transport {
 public:
  explicit CurlTransport(CurlOptions options = {});
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  Result roundTrip(Request request) override;
  void closeIdle() override;

  struct Pool;

 private:
  CurlOptions options_;
  std::shared_ptr<Pool> pool_;
};

}  // namespace velkin::http
