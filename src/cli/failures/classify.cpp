/*
 * Turns a chain of faults into the one failure record that the command reports, with its exit
 * code, code and message. Each test searches the chain for one kind of fault and the first hit
 * returns, so the order of the tests is the precedence between kinds. A JSON-RPC error is
 * considered only after the transport kinds, and its text is then read either as a tool error or
 * as a plain protocol error.
 */
#include "cli/failures/classify.h"

#include "base/text/text.h"
#include "cli/failures/error_fault.h"
#include "cli/failures/failure_patterns.h"
#include "cli/failures/rate_limit.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {
namespace {

// A JSON-RPC error code that only carries the failure it wraps; the walk looks past it.
constexpr int64_t passedOverRpcCode = -32005;

Error unreachable(std::string message) { return newError(7, "unreachable", std::move(message)); }

// Status 429 must be tested first to keep its retry time. A 503 blames the service, while whatever
// is left, such as 400 or a status of 0, asks for a new sign-in.
Error tokenRefusal(const base::Fault& f, std::chrono::system_clock::time_point now) {
  if (f.httpStatus == 429) return rateLimited(f.retryAfter, now);
  if (f.httpStatus >= 500) return newError(7, "dependency_error", "the sign-in service failed; try again");
  return notSignedIn("session expired or revoked; run velkin login");
}

}  // namespace

// The skipped code rejects just that fault, not its causes: -32005 wrapping -32000 yields -32000.
std::optional<WireError> protocolError(const base::FaultPtr& fault) {
  auto hit = base::findFault(fault, [](const base::Fault& f) {
    return f.kind == base::FaultKind::JsonRpc && f.rpcCode != passedOverRpcCode;
  });
  if (!hit) return std::nullopt;
  return WireError{hit->rpcCode, hit->message, hit->rpcData};
}

std::optional<Error> classify(const base::FaultPtr& fault, const CommandsOf& commandsOf,
                              std::chrono::system_clock::time_point now) {
  using base::FaultKind;
  if (!fault) return std::nullopt;
  if (const Error* e = asError(fault)) return *e;
  if (base::hasFault(fault, FaultKind::Canceled)) return newError(1, "canceled", "the command was canceled");
  if (auto f = base::findFault(fault, [](const base::Fault& x) { return x.kind == FaultKind::TokenRefusal; }))
    return tokenRefusal(*f, now);
  if (auto proxy = base::findFault(fault, [](const base::Fault& x) { return x.kind == FaultKind::ProxyRefused; }))
    return unreachable(proxy->message);
  if (base::hasFault(fault, FaultKind::Tls))
    return unreachable("TLS failed: the endpoint's certificate is not trusted; check --endpoint");
  if (base::hasFault(fault, FaultKind::NameResolution))
    return unreachable("cannot resolve the endpoint's host; check --endpoint and your network");
  if (base::hasFault(fault, FaultKind::Timeout) || base::hasFault(fault, FaultKind::DeadlineExceeded))
    return unreachable("the endpoint did not answer in time; check --endpoint and your network");
  // Tested before the network kind because a cut-off fault can wrap a network fault, and the
  // broader message would hide that the endpoint was reached.
  if (base::hasFault(fault, FaultKind::CutOff)) return unreachable(std::string(brokenBodyMessage));
  if (base::hasFault(fault, FaultKind::Network))
    return unreachable("cannot reach the endpoint; check --endpoint and your network");
  if (auto wire = protocolError(fault)) {
    // A view into wire->message, valid only while wire lives.
    const std::string_view message = text::trimSpace(wire->message);
    if (toolErrorPattern().matchesPart(message))
      return parseToolError(message, commandsOf);
    // Only the number is reported; the server's own text is left out.
    return newError(9, "protocol_error",
                   "the server answered with a protocol error (JSON-RPC " + std::to_string(wire->code) + ")");
  }
  if (auto bad = base::findFault(fault, [](const base::Fault& x) { return x.kind == FaultKind::BadAnswer; }))
    return newError(1, "unexpected", bad->message);
  return newError(1, "unexpected", "the command failed unexpectedly");
}

}  // namespace velkin::cli
