/*
 * Checks the wording format gives an instant, first from RFC 3339 texts and then from raw pairs of
 * seconds and nanoseconds at the edges of the range. Both tests run a table of cases under a trace
 * that names the failing row.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "base/time/timestamp.h"
#include "mail/kind.h"

namespace velkin::mail {
namespace {

// The day is taken after the move to UTC, so 23:30 on March 1 at -02:00 reads as March 2 at 01:30,
// with or without the time. Seconds are cut, not rounded: 00:00:59.999 stays 00:00.
TEST(MailFormat, DatesAndTimesInUTC) {
  const struct {
    std::string instant;
    bool withTime;
    std::string want;
  } cases[] = {
      {"2026-11-12T14:05:00Z", false, "November 12, 2026"},
      {"2026-11-20T09:12:00Z", true, "November 20, 2026 at 09:12 UTC"},
      {"2026-03-01T23:30:00-02:00", true, "March 2, 2026 at 01:30 UTC"},
      {"2026-03-01T23:30:00-02:00", false, "March 2, 2026"},
      {"2026-01-01T00:30:00+01:00", true, "December 31, 2025 at 23:30 UTC"},
      {"2024-02-29T00:00:59.999Z", true, "February 29, 2024 at 00:00 UTC"},
      {"2027-07-04T23:59:00Z", true, "July 4, 2027 at 23:59 UTC"},
      {"0999-05-09T05:06:00Z", true, "May 9, 0999 at 05:06 UTC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instant);
    auto got = format(base::parseRFC3339(c.instant).value(), c.withTime);
    ASSERT_TRUE(got) << got.error().text();
    EXPECT_EQ(got.value(), c.want);
  }
}

// Years 0 to 9999 print with four digits; anything beyond, up to the 64-bit limits, is refused
// rather than wrapped into some other date.
TEST(MailFormat, InstantsOutOfRangeAreRefused) {
  // The last second of 9999 passes even with 999999999 nanoseconds, and one second more is
  // refused. Nanoseconds of -1 or 1000000000 are refused even at second 0.
  constexpr int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
  const struct {
    base::Timestamp instant;
    std::optional<std::string> want;
  } cases[] = {
      {{253402300799, 999999999}, "December 31, 9999 at 23:59 UTC"},
      {{-62167219200, 0}, "January 1, 0000 at 00:00 UTC"},
      {{253402300800, 0}, std::nullopt},
      {{-62167219201, 999999999}, std::nullopt},
      {{max, 0}, std::nullopt},
      {{max - 86400, 0}, std::nullopt},
      {{min, 0}, std::nullopt},
      {{min + 1, 0}, std::nullopt},
      {{0, -1}, std::nullopt},
      {{0, 1000000000}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.instant.seconds) + "." + std::to_string(c.instant.nanos));
    // A refusal must not depend on whether the time is shown.
    for (bool withTime : {false, true}) {
      auto got = format(c.instant, withTime);
      if (c.want) {
        ASSERT_TRUE(got) << got.error().text();
        // The table holds the long form only; the date is what stands before " at ", so "January
        // 1, 0000 at 00:00 UTC" is cut to "January 1, 0000".
        EXPECT_EQ(got.value(), withTime ? *c.want : c.want->substr(0, c.want->find(" at ")));
      } else {
        ASSERT_FALSE(got) << got.value();
        EXPECT_EQ(got.error(), errInstantOutOfRange);
      }
    }
  }
}

}  // namespace
}  // namespace velkin::mail
