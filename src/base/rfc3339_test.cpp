/*
 * Checks parsing against known Unix seconds, the refusal of malformed or out-of-range text, and
 * formatting under several zones. inZone() changes TZ for the whole process, so its body must not
 * run beside other threads that use local time.
 */
#include "base/rfc3339.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velkin::base {
namespace {

using namespace std::chrono;

system_clock::time_point at(int64_t unixSeconds) { return system_clock::time_point(seconds(unixSeconds)); }

// Runs body with TZ set to zone, then puts the old zone back.
template <class F>
void inZone(const char* zone, F body) {
  const char* old = std::getenv("TZ");
  // The old value is copied because setenv() may overwrite or free the text that getenv() pointed
  // to.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TZ", zone, 1);
  ::tzset();
  body();
  if (saved)
    ::setenv("TZ", saved->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(RFC3339Test, ParsesTimesWithOffsets) {
  struct Case {
    const char* text;
    int64_t unix;
  };
  // The three cases of October 2026 are one instant: 09:00 less 2 hours and 01:30 plus 5 hours 30
  // minutes are both 07:00 UTC.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-10-13T07:00:00Z", 1791874800},
      {"2026-10-13T09:00:00+02:00", 1791874800},
      {"2026-10-13T01:30:00-05:30", 1791874800},
      {"2024-02-29T12:00:00Z", 1709208000},
      {"1969-12-31T23:59:59Z", -1},
  };
  for (const auto& c : cases) {
    auto t = parseRFC3339TimePoint(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, at(c.unix)) << c.text;
  }
  EXPECT_EQ(parseRFC3339TimePoint("2026-10-13T07:00:00.5Z"), at(1791874800) + milliseconds(500));
}

TEST(RFC3339Test, RefusesWhatIsNotOneTime) {
  // The 29th of February is refused for 2026, while the same day of 2024, a leap year, parses in
  // the test above.
  for (const char* text :
       {"", "garbage", "2026-10-13", "2026-10-13T07:00:00", "2026-10-13 07:00:00Z", "2026-10-13t07:00:00Z",
        "2026-02-29T07:00:00Z", "2026-04-31T07:00:00Z", "2026-13-01T07:00:00Z", "2026-10-13T24:00:00Z",
        "2026-10-13T07:60:00Z", "2026-10-13T07:00:60Z", "2026-10-13T07:00:00+24:00", "2026-10-13T07:00:00+02",
        "2026-10-13T07:00:00.Z", "2026-10-13T07:00:00Z\n", " 2026-10-13T07:00:00Z", "2026-1-13T07:00:00Z"})
    EXPECT_FALSE(parseRFC3339TimePoint(text)) << text;
}

TEST(RFC3339Test, FormatsWholeSecondsInTheLocalZone) {
  auto t = at(1791874800) + milliseconds(999);
  inZone("UTC0", [&] { EXPECT_EQ(formatLocalRFC3339(t), "2026-10-13T07:00:00Z"); });
  // A TZ string counts offsets west of UTC as positive, so XST-02:30 lies east and gives +02:30,
  // while YST05 lies west and gives -05:00.
  inZone("XST-02:30", [&] { EXPECT_EQ(formatLocalRFC3339(t), "2026-10-13T09:30:00+02:30"); });
  inZone("YST05", [&] { EXPECT_EQ(formatLocalRFC3339(t), "2026-10-13T02:00:00-05:00"); });
  // Formatting drops the 999 ms, so the round trip gives back the whole second.
  inZone("YST05", [&] { EXPECT_EQ(parseRFC3339TimePoint(formatLocalRFC3339(t)), at(1791874800)); });
}

}  // namespace
}  // namespace velkin::base
