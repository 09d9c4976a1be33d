// Debug events: one JSON line per event on standard error, carrying only allowlisted attributes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/process/context.h"
#include "base/json/json.h"
#include "base/process/stream.h"

namespace velkin::cli {

// The only attribute keys that ever reach the debug output.
inline constexpr std::array<std::string_view, 15> debugKeys = {
    "event",       "command",    "tool",          "exit_code", "duration_ms",
    "http_status", "error_code", "error_reason",  "reference", "request_id",
    "endpoint_host", "events",   "more",          "delay_ms",  "attempt",
};

struct Attr {
  std::string key;
  json::Value value;
};

class DebugLogger {
 public:
  DebugLogger(std::shared_ptr<base::Writer> out, bool on) : out_(std::move(out)), on_(on) {}
  bool enabled() const { return on_ && out_ != nullptr; }
  // Writes one line: "time" (UTC), "level" "INFO", "msg", then the allowlisted attributes in
  // order. Lines from several threads never interleave.
  void info(std::string_view msg, const std::vector<Attr>& attrs) const;

 private:
  std::shared_ptr<base::Writer> out_;
  bool on_;
};

// A logger that discards everything unless on.
std::shared_ptr<DebugLogger> newDebugLogger(std::shared_ptr<base::Writer> out, bool on);

// Writes the event name as the message, then "event" with the name again and the attributes.
void event(const base::Context& ctx, const DebugLogger& logger, std::string_view name,
           const std::vector<Attr>& attrs = {});

// The id when it is 32 lower-case hexadecimal digits, else the empty text.
std::string safeRequestID(std::string_view id);

// Compiles the request-id pattern; part of start-up.
void buildRequestIDPattern();

}  // namespace velkin::cli
