// A scripted transport for guard and session tests: each request gets the answer a function makes.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/http/http.h"
#include "base/http/url.h"
#include "cli/connection/guard.h"

namespace velkin::cli::testing {

class scriptedTransport : public http::Transport {
 public:
  using Answer = std::function<http::Result(http::Request&)>;
  explicit scriptedTransport(Answer answer) : answer_(std::move(answer)) {}

  http::Result roundTrip(http::Request request) override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      urls_.push_back(request.url);
    }
    return answer_(request);
  }
  void closeIdle() override { ++idleCloses; }

  std::vector<std::string> urls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return urls_;
  }
  int idleCloses = 0;

 private:
  Answer answer_;
  mutable std::mutex mu_;
  std::vector<std::string> urls_;
};

// An answer with the status, the headers and the body, after the request was written.
inline http::Result answer(http::Request& request, int status, std::string body = "",
                           std::vector<http::Header> headers = {}) {
  if (request.trace.wroteRequest) request.trace.wroteRequest(nullptr);
  http::Result r;
  r.response.status = status;
  for (auto& h : headers) r.response.headers.add(h.name, h.value);
  r.response.body = http::stringBody(std::move(body));
  return r;
}

// A failure of the transport; written tells whether the request went out whole first.
inline http::Result transportFault(http::Request& request, bool written, base::FaultPtr fault) {
  if (request.trace.wroteRequest) request.trace.wroteRequest(written ? nullptr : fault);
  return {http::Response(), std::move(fault)};
}

inline constexpr const char* testEndpoint = "https://mcp.test:8443/mcp";

inline std::shared_ptr<guard> testGuard(std::shared_ptr<http::Transport> next, guardSettings settings = {}) {
  settings.next = std::move(next);
  settings.endpoint = *base::parseUrl(testEndpoint);
  return guard::make(std::move(settings));
}

}  // namespace velkin::cli::testing
