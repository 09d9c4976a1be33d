/*
 * Turns time points into RFC 3339 text in the local zone and reads such text back. The parser
 * walks the string once with pos: digits() and literal() each take one piece and move pos past it,
 * and a required piece that does not fit ends the parse with nullopt. The ranges of the date and
 * the time of day are checked after the whole text has matched.
 */
#include "base/rfc3339.h"

#include <cstdio>
#include <ctime>

namespace velkin::base {

namespace {

using namespace std::chrono;

// Exactly n decimal digits at s[pos]; advances pos.
std::optional<int> digits(std::string_view s, size_t& pos, size_t n) {
  if (s.size() < pos + n) return std::nullopt;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  pos += n;
  return v;
}

bool literal(std::string_view s, size_t& pos, char c) {
  // On a mismatch pos stays put, so a caller may try one character and then go on to another, as
  // with '.' and 'Z'.
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string formatLocalRFC3339(system_clock::time_point t) {
  // Rounding down, where a plain cast would round towards zero, takes half a second before 1970 to
  // -1 and not to 0.
  auto secs = floor<seconds>(t).time_since_epoch().count();
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) gmtime_r(&tt, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = buf;
  long offset = tm.tm_gmtoff / 60;  // minutes east of UTC
  if (offset == 0) return out + "Z";
  char sign = offset < 0 ? '-' : '+';
  // The sign is split off first, so -150 minutes prints as -02:30 and the remainder is never
  // negative.
  if (offset < 0) offset = -offset;
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, offset / 60, offset % 60);
  return out + buf;
}

std::optional<system_clock::time_point> parseRFC3339TimePoint(std::string_view s) {
  size_t pos = 0;
  auto y = digits(s, pos, 4);
  if (!y || !literal(s, pos, '-')) return std::nullopt;
  auto mo = digits(s, pos, 2);
  if (!mo || !literal(s, pos, '-')) return std::nullopt;
  auto d = digits(s, pos, 2);
  if (!d || !literal(s, pos, 'T')) return std::nullopt;
  auto h = digits(s, pos, 2);
  if (!h || !literal(s, pos, ':')) return std::nullopt;
  auto mi = digits(s, pos, 2);
  if (!mi || !literal(s, pos, ':')) return std::nullopt;
  auto se = digits(s, pos, 2);
  if (!se) return std::nullopt;

  nanoseconds fraction{0};
  if (literal(s, pos, '.')) {
    size_t start = pos;
    // The first digit counts 100 ms, so .5 is 500 ms; after nine digits the scale is 0, and
    // further digits are accepted but add nothing.
    int64_t scale = 100'000'000;
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10)
      fraction += nanoseconds((s[pos] - '0') * scale);
    if (pos == start) return std::nullopt;
  }

  minutes offset{0};
  if (!literal(s, pos, 'Z')) {
    if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return std::nullopt;
    bool west = s[pos++] == '-';
    auto oh = digits(s, pos, 2);
    if (!oh || !literal(s, pos, ':')) return std::nullopt;
    auto om = digits(s, pos, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    offset = minutes(*oh * 60 + *om);
    if (west) offset = -offset;
  }
  if (pos != s.size()) return std::nullopt;

  year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
  if (!date.ok() || *h > 23 || *mi > 59 || *se > 59) return std::nullopt;
  auto local = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*se);
  // An offset east of UTC is taken away: 09:00 at +02:00 is 07:00 UTC.
  return time_point_cast<system_clock::duration>(local - offset + fraction);
}

}  // namespace velkin::base
