#include "cli/failures/rate_limit.h"

#include <algorithm>
#include <string>

#include "base/flags/flags.h"
#include "base/text/text.h"

namespace velkin::cli {
namespace {

constexpr std::string_view shortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::string_view longDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The three HTTP date forms, tried in this order. %a and %A are a short and a long day name (read,
// not checked against the date), %d a two-digit day, %e a day of two digits or a blank and one
// digit, %b a month name, %Y a four-digit year, %y a two-digit year (69 to 99 of the 1900s, the
// others of the 2000s), %T hh:mm:ss; anything else stands for itself.
constexpr std::string_view layouts[] = {
    "%a, %d %b %Y %T GMT",  // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
    "%A, %d-%b-%y %T GMT",  // RFC 850:     Sunday, 06-Nov-94 08:49:37 GMT
    "%a %b %e %T %Y",       // asctime:     Sun Nov  6 08:49:37 1994
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool atEnd() const { return pos_ == s_.size(); }

  bool literal(char c) {
    if (pos_ >= s_.size() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Exactly n digits.
  bool digits(size_t n, int& out) {
    out = 0;
    for (size_t i = 0; i < n; ++i) {
      if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return false;
      out = out * 10 + (s_[pos_++] - '0');
    }
    return true;
  }

  // The index of the name that comes next (no name of a list is the start of another).
  template <size_t N>
  bool name(const std::string_view (&names)[N], int& out) {
    for (size_t i = 0; i < N; ++i) {
      if (s_.substr(pos_, names[i].size()) == names[i]) {
        pos_ += names[i].size();
        out = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

struct Civil {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool readField(Reader& r, char spec, Civil& c) {
  int ignored = 0;
  switch (spec) {
    case 'a': return r.name(shortDays, ignored);
    case 'A': return r.name(longDays, ignored);
    case 'd': return r.digits(2, c.day);
    case 'e': return r.literal(' ') ? r.digits(1, c.day) : r.digits(2, c.day);
    case 'b':
      if (!r.name(months, c.month)) return false;
      c.month += 1;
      return true;
    case 'Y': return r.digits(4, c.year);
    case 'y':
      if (!r.digits(2, c.year)) return false;
      c.year += c.year >= 69 ? 1900 : 2000;
      return true;
    case 'T':
      return r.digits(2, c.hour) && r.literal(':') && r.digits(2, c.minute) && r.literal(':') &&
             r.digits(2, c.second);
    default: return false;
  }
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::optional<int64_t> parseLayout(std::string_view s, std::string_view layout) {
  Reader r(s);
  Civil c;
  for (size_t i = 0; i < layout.size(); ++i) {
    bool ok = layout[i] == '%' && i + 1 < layout.size() ? readField(r, layout[++i], c) : r.literal(layout[i]);
    if (!ok) return std::nullopt;
  }
  if (!r.atEnd()) return std::nullopt;
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month)) return std::nullopt;
  if (c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
  return daysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

// Whole seconds of a decimal integer that is not negative; beyond the cap (or int64) it is cut to it.
std::optional<int64_t> delaySeconds(std::string_view s) {
  if (auto n = flags::parseInt64(s)) {
    if (*n < 0) return std::nullopt;
    return std::min(*n, maxRetryAfterSeconds);
  }
  // Out of range: a string of digits too long for int64, with at most a plus sign.
  std::string_view digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
  bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  return allDigits ? std::optional<int64_t>(maxRetryAfterSeconds) : std::nullopt;
}

}  // namespace

std::optional<int64_t> parseHTTPDate(std::string_view value) {
  for (std::string_view layout : layouts)
    if (auto t = parseLayout(value, layout)) return t;
  return std::nullopt;
}

Error rateLimited(std::string_view value, std::chrono::system_clock::time_point now) {
  Error e;
  e.exit = 7;
  e.code = "rate_limited";
  e.message = "rate limited; retry later";
  std::optional<int64_t> seconds = delaySeconds(text::trimSpace(value));
  if (!seconds) {
    if (auto t = parseHTTPDate(value)) {
      using namespace std::chrono;
      // Microseconds hold any four-digit year without overflow.
      const int64_t nowMicros = duration_cast<microseconds>(now.time_since_epoch()).count();
      const int64_t untilMicros = *t * 1'000'000 - nowMicros;
      const int64_t s = (untilMicros + 500'000) / 1'000'000;
      seconds = std::clamp<int64_t>(s, 0, maxRetryAfterSeconds);
    }
  }
  if (seconds) {
    e.retryAfter = *seconds;
    e.message = "rate limited; retry after " + std::to_string(*seconds) + " seconds";
  }
  return e;
}

Error rateLimited(std::string_view value) { return rateLimited(value, std::chrono::system_clock::now()); }

}  // namespace velkin::cli
