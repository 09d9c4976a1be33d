// Times in RFC 3339 form, such as 2026-10-13T07:00:00+02:00.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velkin::base {

// Whole seconds (truncated towards the past) with the local zone's offset; "Z" when the offset
// is zero.
std::string formatLocalRFC3339(std::chrono::system_clock::time_point t);

// YYYY-MM-DDTHH:MM:SS, an optional fraction of a second, then "Z" or an offset +HH:MM or -HH:MM.
// Fields out of range (a 31st of April, a 25th hour, second 60) are refused.
std::optional<std::chrono::system_clock::time_point> parseRFC3339TimePoint(std::string_view s);

}  // namespace velkin::base
