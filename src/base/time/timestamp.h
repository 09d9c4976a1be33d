// Points in time from year 0 to 9999 with nanoseconds, and their RFC 3339 text.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkin::base {

// Seconds since 1970-01-01T00:00:00Z and the nanoseconds within the second. The default value is
// the zero time, 0001-01-01T00:00:00Z, which stands for "no time recorded".
struct Timestamp {
  static constexpr int64_t zeroSeconds = -62135596800;  // 0001-01-01T00:00:00Z

  int64_t seconds = zeroSeconds;
  int32_t nanos = 0;  // 0 to 999,999,999

  bool isZero() const { return seconds == zeroSeconds && nanos == 0; }
  static Timestamp fromSystem(std::chrono::system_clock::time_point t);
  // Saturates at the limits of the system clock.
  std::chrono::system_clock::time_point toSystem() const;

  auto operator<=>(const Timestamp&) const = default;
};

// RFC 3339 in UTC with the zone letter Z and the fractional seconds that are not zero (up to nine
// digits, trailing zeros dropped), such as 2026-03-01T09:30:00.25Z. Nothing for a year outside 0 to
// 9999, which the form cannot hold.
std::optional<std::string> formatRFC3339Nano(Timestamp t);

// Reads YYYY-MM-DDTHH:MM:SS, an optional fraction (the first nine digits count), and Z or an offset
// +HH:MM / -HH:MM. Field ranges are checked (the day against its month, no leap second).
std::optional<Timestamp> parseRFC3339(std::string_view text);

}  // namespace velkin::base
