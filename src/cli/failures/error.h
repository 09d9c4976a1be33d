// The failure record every operation returns; Run alone writes it as the envelope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json/json.h"

namespace velkin::cli {

struct Error {
  int exit = 1;                         // process exit code, 0 to 9
  std::string code;                     // lower-case snake case, or the server's code
  std::string message;                  // one sentence for a person
  std::string reference;                // server support reference (32 lower-case hex digits)
  std::string requestKey;               // the request key of the call that failed
  std::optional<int64_t> retryAfter;    // seconds; absent and 0 differ
  std::string reason;                   // the server's reason of a refusal
  std::optional<json::Object> data;     // refusal details; absent when none
  std::string hint;                     // the command to run next

  // Reason when set, else Code.
  const std::string& reasonOrCode() const { return reason.empty() ? code : reason; }
};

// Failure or none. A caller that drops one unread is refused by the compiler; where dropping is right,
// the caller says so with a cast to void and the reason beside it.
class [[nodiscard]] Result : public std::optional<Error> {
 public:
  using std::optional<Error>::optional;
  Result(std::optional<Error> failure) : std::optional<Error>(std::move(failure)) {}
};

inline Error newError(int exit, std::string code, std::string message) {
  Error e;
  e.exit = exit;
  e.code = std::move(code);
  e.message = std::move(message);
  return e;
}

inline Error usageError(std::string message) { return newError(2, "usage", std::move(message)); }

// A fault of the CLI itself, not of the user or the server.
inline Error internalError() { return newError(1, "internal_error", "the CLI failed unexpectedly"); }

}  // namespace velkin::cli
