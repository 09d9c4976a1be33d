/*
 * Writes an instant as an English date in UTC, with hours and minutes on request, such as
 * "November 12, 2026 at 14:05 UTC". Instants that fail the range check yield an error instead of
 * text.
 */
#include <array>
#include <chrono>
#include <string>

#include "mail/instant_range.h"
#include "mail/kind.h"

namespace velkin::mail {

namespace {

constexpr std::array<std::string_view, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

void appendPadded(std::string& out, unsigned value, int width) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

}  // namespace

Result<std::string> format(base::Timestamp instant, bool withTime) {
  // Comes before the casts below, where a negative year would wrap to a huge unsigned number.
  if (!shownInstant(instant)) return errInstantOutOfRange;
  using namespace std::chrono;
  const sys_seconds at{seconds{instant.seconds}};
  // Rounds down even before 1970, keeping the clock non-negative: -60 seconds gives December 31,
  // 1969 at 23:59.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{at - day};

  std::string out;
  out.reserve(40);
  out += monthNames[static_cast<unsigned>(date.month()) - 1];
  out += ' ';
  out += std::to_string(static_cast<unsigned>(date.day()));
  out += ", ";
  appendPadded(out, static_cast<unsigned>(static_cast<int>(date.year())), 4);
  if (withTime) {
    out += " at ";
    appendPadded(out, static_cast<unsigned>(clock.hours().count()), 2);
    out += ':';
    // Seconds are dropped, not rounded: 14:05:59 shows as 14:05.
    appendPadded(out, static_cast<unsigned>(clock.minutes().count()), 2);
    out += " UTC";
  }
  return out;
}

}  // namespace velkin::mail
