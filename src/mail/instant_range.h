// The instants the e-mails can show: years 0 to 9999, the years a four-digit date holds.
#pragma once

#include <cstdint>

#include "base/time/timestamp.h"

namespace velkin::mail {

inline constexpr int64_t firstShownSecond = -62167219200;  // 0000-01-01T00:00:00Z
inline constexpr int64_t lastShownSecond = 253402300799;   // 9999-12-31T23:59:59Z

constexpr bool shownInstant(base::Timestamp t) {
  return t.seconds >= firstShownSecond && t.seconds <= lastShownSecond && t.nanos >= 0 && t.nanos <= 999999999;
}

}  // namespace velkin::mail
