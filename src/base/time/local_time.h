// Times written for a person's own zone.
#pragma once

#include <chrono>
#include <string>

namespace velkin::base {

// RFC 3339 with whole seconds (truncated towards the past) and the local zone's offset, such as
// 2026-10-13T09:00:00+02:00; "Z" when the offset is zero.
std::string formatLocalRFC3339(std::chrono::system_clock::time_point t);

}  // namespace velkin::base
