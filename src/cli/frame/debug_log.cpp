/*
 * Writes debug events as single JSON lines and drops attributes whose key is not in debugKeys.
 * event puts the name in front of the attributes and calls info, which filters, encodes and writes
 * under a lock. Apart from that, buildRequestIDPattern fills a shared pointer that safeRequestID
 * needs, so it has to run first.
 */
#include "cli/frame/debug_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include <re2/re2.h>

#include "base/panic/panic.h"

namespace velkin::cli {

namespace {

// One mutex serves every logger, because applyGlobals can build another logger for the same stream
// and a mutex in each would not keep their lines apart.
std::mutex& lineMutex() {
  static std::mutex mu;
  return mu;
}

// Read and written without a lock, so it must be set before other threads use it.
const RE2* requestIDPattern = nullptr;

bool allowed(std::string_view key) {
  return std::find(debugKeys.begin(), debugKeys.end(), key) != debugKeys.end();
}

// RFC 3339 in UTC with milliseconds, such as 2024-05-01T09:30:00.125Z.
std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // 1714555800125 ms splits into 1714555800 seconds and the fraction 125.
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace

void DebugLogger::info(std::string_view msg, const std::vector<Attr>& attrs) const {
  if (!enabled()) return;
  json::Object line = json::Object::record();
  line.set("time", utcNow());
  line.set("level", "INFO");
  line.set("msg", msg);
  // "time", "level" and "msg" are not in debugKeys, so an attribute cannot replace the fields set
  // above.
  for (const auto& a : attrs)
    if (allowed(a.key)) line.set(a.key, a.value);
  std::string text = json::write(json::Value(std::move(line)));
  text += '\n';
  // The line is complete by now, so the lock covers just one write.
  std::lock_guard<std::mutex> lock(lineMutex());
  out_->write(text);
}

std::shared_ptr<DebugLogger> newDebugLogger(std::shared_ptr<base::Writer> out, bool on) {
  return std::make_shared<DebugLogger>(std::move(out), on);
}

void event(const base::Context&, const DebugLogger& logger, std::string_view name,
           const std::vector<Attr>& attrs) {
  if (!logger.enabled()) return;
  std::vector<Attr> all;
  all.reserve(attrs.size() + 1);
  all.push_back({"event", json::Value(name)});
  all.insert(all.end(), attrs.begin(), attrs.end());
  logger.info(name, all);
}

void buildRequestIDPattern() {
  // A repeated call keeps the first pattern.
  if (requestIDPattern) return;
  auto* re = new RE2("^[0-9a-f]{32}$");
  if (!re->ok()) {
    std::string why = re->error();
    delete re;
    base::panic("cli: the request id pattern: " + why);
  }
  requestIDPattern = re;
}

std::string safeRequestID(std::string_view id) {
  if (!requestIDPattern) throw std::logic_error("safeRequestID before start-up");
  return RE2::FullMatch(id, *requestIDPattern) ? std::string(id) : std::string();
}

}  // namespace velkin::cli
