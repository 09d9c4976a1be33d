/*
 * Turns a refusal the server put into words into the Error that the CLI reports. parseToolError
 * splits a tool error's text and hands the parts to serverError, which takes the exit from the
 * code table and the hint from the reason, the data and the message. Text that does not fit ends
 * in a fixed exit 9 failure instead.
 */
#include "cli/failures/server_error.h"

#include <re2/re2.h>

#include "base/text/text.h"
#include "cli/failures/failure_patterns.h"
#include "cli/failures/hints.h"

namespace velkin::cli {
namespace {

constexpr ServerCodeExit codeExits[] = {
    {"invalid_input", 2}, {"malformed_request", 2},  {"request_rejected", 2}, {"unknown_method", 2},
    {"not_found", 3},     {"conflict", 4},           {"unauthorized", 5},     {"forbidden", 6},
    {"insufficient_scope", 6}, {"terms_required", 6}, {"rate_limited", 7},   {"workspace_busy", 7},
    {"not_possible", 8},
};

// Counted in bytes of the captured reason; a longer one makes the whole text unreadable even
// though the pattern matched.
constexpr size_t maxReasonLength = 40;
constexpr size_t maxToolMessageLength = 500;

}  // namespace

std::span<const ServerCodeExit> serverCodeExits() { return codeExits; }

int serverCodeExit(std::string_view code) {
  for (const ServerCodeExit& row : codeExits)
    if (row.code == code) return row.exit;
  return 9;
}

// The static is built once, on the first call, and later calls return the same object.
const Error& errUnknownResult() {
  static const Error e = [] {
    Error u;
    u.exit = 9;
    u.code = "unknown";
    u.message = "the server returned a result this CLI cannot read";
    return u;
  }();
  return e;
}

Error notSignedIn(std::string message) {
  Error e;
  e.exit = 5;
  e.code = "unauthenticated";
  e.message = std::move(message);
  return e;
}

Error serverError(std::string code, std::string reason, std::string message, std::string reference,
                  std::optional<json::Object> data, const CommandsOf& commandsOf) {
  Error e;
  // Read before the next line moves the code away.
  e.exit = serverCodeExit(code);
  e.code = std::move(code);
  e.reason = std::move(reason);
  e.message = std::move(message);
  e.reference = std::move(reference);
  e.data = std::move(data);
  std::string_view hint = reasonHint(e.reason);
  // Owns the text that hint may view, so it must live until withToolCommands has read it.
  std::string staleHint;
  if (e.reason == "stale_revision") {
    // Stays empty when the data is missing or its kind is not a string.
    std::string_view kind;
    if (e.data) {
      const json::Value* k = e.data->find("kind");
      if (k && k->isString()) kind = k->asString();
    }
    std::string_view reread = rereadHint(kind);
    if (!reread.empty()) {
      staleHint = std::string(reread) + ", then send the command with the new revision";
      hint = staleHint;
    }
  }
  // Must run before the message is replaced below, because the tools are looked up in the server's
  // own words.
  e.hint = withToolCommands(hint, e.message, commandsOf);
  if (e.code == "write_unknown") e.message = "the write may have committed; read saved state before retrying";
  return e;
}

Error parseToolError(std::string_view text, const CommandsOf& commandsOf) {
  const std::string_view trimmed = text::trimSpace(text);
  std::string message, code, reason, reference;
  if (re2::RE2::PartialMatch(re2::StringPiece(trimmed.data(), trimmed.size()), toolErrorPattern(), &message, &code,
                             &reason, &reference) &&
      reason.size() <= maxReasonLength) {
    return serverError(std::move(code), std::move(reason), text::bounded(message, maxToolMessageLength),
                       std::move(reference), std::nullopt, commandsOf);
  }
  Error e;
  e.exit = 9;
  e.code = "unknown";
  e.message = "the server returned an error in a format this CLI cannot read";
  return e;
}

}  // namespace velkin::cli
