// Any failure of a library, the network or the system as a failure record.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fault/fault.h"
#include "cli/failures/error.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {

// A JSON-RPC error answer found in a failure chain.
struct WireError {
  int64_t code = 0;
  std::string message;
  std::string data;  // raw JSON text, empty when none
};

// The message of a response that was cut off: the endpoint was reached.
inline constexpr std::string_view brokenBodyMessage =
    "the connection failed before the response was complete; check your network";

// The first JSON-RPC wire error in the chain, depth-first; errors with code -32005 are passed over.
[[nodiscard]] std::optional<WireError> protocolError(const base::FaultPtr& fault);

// The failure as a record, nothing for no failure. The first test that holds anywhere in the chain
// decides, in this order: a failure record (returned unchanged), cancellation, a token-endpoint
// refusal, TLS, name resolution, a time-out or passed deadline, an answer cut off, the network, a
// JSON-RPC error; anything else is "unexpected", in the words of a malformed answer when the chain
// holds one. now dates a Retry-After of a token refusal.
[[nodiscard]] std::optional<Error> classify(const base::FaultPtr& fault, const CommandsOf& commandsOf,
                                            std::chrono::system_clock::time_point now);

}  // namespace velkin::cli
