// Failures of libraries, the network and the system as values: a fault may wrap one other or join
// several, so a caller can ask whether any fault in the chain is of a kind.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkin::base {

enum class FaultKind {
  Generic,           // anything without a kind of its own
  Canceled,          // the command's context was canceled (a signal)
  DeadlineExceeded,  // the context's deadline passed
  Timeout,           // an operation that reports itself as timed out
  NameResolution,    // the host name did not resolve (also a lookup time-out)
  Network,           // a failed connect, read or write on a socket (refused, reset)
  Tls,               // certificate not trusted, wrong host, invalid, or not TLS at all
  JsonRpc,           // a JSON-RPC error answer on the wire: rpcCode, message, rpcData
  TokenRefusal,      // the token endpoint refused: httpStatus (0 when there was no response), retryAfter
  Payload,           // carries a value of the caller's (payload), such as a failure record
  SessionGone,       // the MCP server no longer knows the session (a 404 to a request that carried it)
  CutOff,            // an answer that broke off, or ended, before it was complete
  BadAnswer,         // an answer that breaks its protocol; the message says how, for a person
  ProxyRefused,      // the proxy would not open the way to the target; the message says how, for a person
};

struct Fault;
using FaultPtr = std::shared_ptr<const Fault>;

struct Fault {
  FaultKind kind = FaultKind::Generic;
  std::string message;
  int64_t rpcCode = 0;
  std::string rpcData;  // raw JSON text of a JSON-RPC error's data, empty when none
  int httpStatus = 0;
  std::string retryAfter;  // the Retry-After header as sent
  std::any payload;
  bool joined = false;           // causes are a join of several failures, not one wrapped failure
  std::vector<FaultPtr> causes;  // one wrapped failure, or the members of a join

  std::string text() const;  // message, then ": " and the wrapped failure's text
};

[[nodiscard]] FaultPtr makeFault(FaultKind kind, std::string message);
[[nodiscard]] FaultPtr wrapFault(std::string message, FaultPtr cause);
// A wrapper that gives the chain a kind of its own.
[[nodiscard]] FaultPtr wrapFault(FaultKind kind, std::string message, FaultPtr cause);
[[nodiscard]] FaultPtr joinFaults(std::vector<FaultPtr> members);

// Depth-first over the chain, the fault itself first; stops at the first fault for which visit
// returns true and gives it.
[[nodiscard]] FaultPtr findFault(const FaultPtr& fault, const std::function<bool(const Fault&)>& visit);
[[nodiscard]] bool hasFault(const FaultPtr& fault, FaultKind kind);

}  // namespace velkin::base
