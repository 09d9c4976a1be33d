#include "base/time/timestamp.h"

#include <limits>

namespace velkin::base {

namespace {

constexpr int64_t secondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Civil{yoe + era * 400 + (month <= 2), month, day};
}

bool leapYear(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int daysIn(int month, int64_t year) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

void appendDigits(std::string& out, int64_t value, int width) {
  std::string digits(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; i--, value /= 10) digits[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
  out += digits;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number in text when it is all digits and within [lo, hi].
std::optional<int> number(std::string_view text, int lo, int hi) {
  int value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (text.empty() || value < lo || value > hi) return std::nullopt;
  return value;
}

}  // namespace

Timestamp Timestamp::fromSystem(std::chrono::system_clock::time_point t) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  int64_t sec = ns / 1000000000;
  int64_t rem = ns % 1000000000;
  if (rem < 0) {
    rem += 1000000000;
    sec--;
  }
  return Timestamp{sec, static_cast<int32_t>(rem)};
}

std::chrono::system_clock::time_point Timestamp::toSystem() const {
  using Clock = std::chrono::system_clock;
  using Rep = Clock::duration::rep;
  constexpr int64_t perSecond = Clock::duration::period::den / Clock::duration::period::num;
  constexpr int64_t limit = std::numeric_limits<Rep>::max() / perSecond - 1;
  if (seconds > limit) return Clock::time_point::max();
  if (seconds < -limit) return Clock::time_point::min();
  auto since = std::chrono::seconds(seconds) +
               std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanos));
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
}

std::optional<std::string> formatRFC3339Nano(Timestamp t) {
  int64_t days = t.seconds / secondsPerDay;
  int64_t rest = t.seconds % secondsPerDay;
  if (rest < 0) {
    rest += secondsPerDay;
    days--;
  }
  Civil c = civilFromDays(days);
  if (c.year < 0 || c.year > 9999 || t.nanos < 0 || t.nanos > 999999999) return std::nullopt;
  std::string out;
  out.reserve(30);
  appendDigits(out, c.year, 4);
  out += '-';
  appendDigits(out, c.month, 2);
  out += '-';
  appendDigits(out, c.day, 2);
  out += 'T';
  appendDigits(out, rest / 3600, 2);
  out += ':';
  appendDigits(out, rest / 60 % 60, 2);
  out += ':';
  appendDigits(out, rest % 60, 2);
  if (t.nanos != 0) {
    out += '.';
    std::string fraction;
    appendDigits(fraction, t.nanos, 9);
    while (fraction.back() == '0') fraction.pop_back();
    out += fraction;
  }
  out += 'Z';
  return out;
}

std::optional<Timestamp> parseRFC3339(std::string_view s) {
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  auto year = number(s.substr(0, 4), 0, 9999);
  auto month = number(s.substr(5, 2), 1, 12);
  if (!year || !month) return std::nullopt;
  auto day = number(s.substr(8, 2), 1, daysIn(*month, *year));
  auto hour = number(s.substr(11, 2), 0, 23);
  auto minute = number(s.substr(14, 2), 0, 59);
  auto second = number(s.substr(17, 2), 0, 59);
  if (!day || !hour || !minute || !second) return std::nullopt;
  s.remove_prefix(19);

  int32_t nanos = 0;
  if (s.size() >= 2 && s[0] == '.' && isDigit(s[1])) {
    size_t n = 1;
    int digits = 0;
    for (; n < s.size() && isDigit(s[n]); n++) {
      if (digits < 9) {
        nanos = nanos * 10 + (s[n] - '0');
        digits++;
      }
    }
    for (; digits < 9; digits++) nanos *= 10;
    s.remove_prefix(n);
  }

  int64_t offset = 0;
  if (s != "Z") {
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return std::nullopt;
    auto oh = number(s.substr(1, 2), 0, 23);
    auto om = number(s.substr(4, 2), 0, 59);
    if (!oh || !om) return std::nullopt;
    offset = (*oh * 3600 + *om * 60) * (s[0] == '-' ? -1 : 1);
  }
  int64_t seconds = daysFromCivil(*year, *month, *day) * secondsPerDay + *hour * 3600 + *minute * 60 + *second;
  return Timestamp{seconds - offset, nanos};
}

}  // namespace velkin::base
