/*
 * Sends a request under the client's own time limit and turns the passing of that limit into a
 * Timeout fault naming the stage. The exchange runs under a context derived from the caller's. On
 * success TimedBody takes that context over, so one limit spans both the answer and the reading of
 * its body.
 */
#include <string>

#include "base/http/http.h"

namespace velkin::http {

namespace {

using base::Context;
using base::FaultKind;
using base::FaultPtr;

// 2000 ms gives "2s", 1500 ms gives "1500ms".
std::string limitText(std::chrono::milliseconds limit) {
  auto ms = limit.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + "s";
  return std::to_string(ms) + "ms";
}

// The fault to give when the exchange's own deadline, not the caller's, ended it.
FaultPtr timeLimitFault(const FaultPtr& fault, const Context& caller, const Context& exchange,
                        std::chrono::milliseconds limit, const char* stage) {
  // If the caller's context has ended as well, the fault stays as it is, even when both deadlines
  // have passed.
  if (!fault || caller.err() || !base::hasFault(fault, FaultKind::DeadlineExceeded)) return fault;
  auto own = exchange.err();
  if (!own || own->kind != FaultKind::DeadlineExceeded) return fault;
  return base::makeFault(FaultKind::Timeout, "the client's time limit of " + limitText(limit) +
                                                 " passed while " + stage);
}

// Holds the exchange's context for as long as the body is read.
class TimedBody : public Body {
 public:
  TimedBody(std::unique_ptr<Body> inner, Context caller, Context exchange,
            std::chrono::milliseconds limit)
      : inner_(std::move(inner)), caller_(std::move(caller)), exchange_(std::move(exchange)),
        limit_(limit) {}
  ~TimedBody() override { close(); }

  ReadResult read(char* buf, size_t n) override {
    // The limit holds whatever the transport's body does while bytes keep coming.
    if (base::FaultPtr ended = exchange_.err())
      return {0, timeLimitFault(ended, caller_, exchange_, limit_, "reading the body")};
    auto r = inner_->read(buf, n);
    r.fault = timeLimitFault(r.fault, caller_, exchange_, limit_, "reading the body");
    return r;
  }

  base::FaultPtr close() override {
    auto fault = inner_->close();
    exchange_.cancel();
    return fault;
  }

 private:
  std::unique_ptr<Body> inner_;
  Context caller_;
  Context exchange_;
  std::chrono::milliseconds limit_;
};

}  // namespace

Result Client::send(Request request) const {
  // Zero or less means no limit: the caller's context is used as it is and the body is not
  // wrapped.
  if (limit_.count() <= 0) return transport_->roundTrip(std::move(request));
  // Taken before the request is moved away; timeLimitFault needs both contexts to tell whose
  // deadline passed.
  Context caller = request.context;
  Context exchange = caller.withTimeout(limit_);
  request.context = exchange;
  auto result = transport_->roundTrip(std::move(request));
  if (!result.ok()) {
    result.fault = timeLimitFault(result.fault, caller, exchange, limit_, "awaiting the answer");
    exchange.cancel();
    return result;
  }
  // The exchange is not cancelled on this path, because the body is still read under it; TimedBody
  // cancels it on close.
  result.response.body = std::make_unique<TimedBody>(std::move(result.response.body), caller,
                                                     exchange, limit_);
  return result;
}

}  // namespace velkin::http
