#include "base/time/timestamp.h"

#include <gtest/gtest.h>

namespace velkin::base {
namespace {

TEST(TimestampTest, FormatsUTCWithTheFractionThatIsNotZero) {
  struct Case {
    Timestamp t;
    std::string text;
  } cases[] = {
      {Timestamp{}, "0001-01-01T00:00:00Z"},
      {Timestamp{0, 0}, "1970-01-01T00:00:00Z"},
      {Timestamp{1772357400, 250000000}, "2026-03-01T09:30:00.25Z"},
      {Timestamp{1772357400, 1}, "2026-03-01T09:30:00.000000001Z"},
      {Timestamp{951782400, 0}, "2000-02-29T00:00:00Z"},
      {Timestamp{-1, 999999999}, "1969-12-31T23:59:59.999999999Z"},
      {Timestamp{253402300799, 0}, "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatRFC3339Nano(c.t), c.text) << c.text;
  EXPECT_FALSE(formatRFC3339Nano(Timestamp{253402300800, 0})) << "year 10000";
  EXPECT_FALSE(formatRFC3339Nano(Timestamp{-62167219201, 0})) << "year -1";
}

TEST(TimestampTest, ParsesOffsetsAndFractions) {
  struct Case {
    std::string text;
    Timestamp t;
  } cases[] = {
      {"2026-03-01T09:30:00.25Z", Timestamp{1772357400, 250000000}},
      {"2026-03-01T11:30:00+02:00", Timestamp{1772357400, 0}},
      {"2026-03-01T09:00:00-00:30", Timestamp{1772357400, 0}},
      {"0001-01-01T00:00:00Z", Timestamp{}},
      {"2026-03-01T09:30:00.1234567899Z", Timestamp{1772357400, 123456789}},
      {"2024-02-29T00:00:00Z", Timestamp{1709164800, 0}},
  };
  for (const auto& c : cases) {
    auto t = parseRFC3339(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, c.t) << c.text;
  }
  for (const char* bad : {"", "2026-03-01", "2026-03-01T09:30:00", "2026-03-01 09:30:00Z", "2026-3-01T09:30:00Z",
                          "2026-13-01T09:30:00Z", "2025-02-29T00:00:00Z", "2026-03-01T24:00:00Z",
                          "2026-03-01T09:60:00Z", "2026-03-01T09:30:60Z", "2026-03-01T09:30:00.Z",
                          "2026-03-01T09:30:00+0200", "2026-03-01T09:30:00+24:00", "2026-03-01T09:30:00z",
                          "2026-03-01T09:30:00Zx", "+026-03-01T09:30:00Z"})
    EXPECT_FALSE(parseRFC3339(bad)) << bad;
}

TEST(TimestampTest, SystemClockRoundTripAndZero) {
  auto now = std::chrono::system_clock::now();
  EXPECT_EQ(Timestamp::fromSystem(now).toSystem(), now);
  EXPECT_TRUE(Timestamp{}.isZero());
  EXPECT_FALSE(Timestamp::fromSystem(now).isZero());
  EXPECT_EQ(Timestamp{}.toSystem(), std::chrono::system_clock::time_point::min());
  auto before = Timestamp::fromSystem(std::chrono::system_clock::time_point(std::chrono::nanoseconds(-1)));
  EXPECT_EQ(before, (Timestamp{-1, 999999999}));
}

}  // namespace
}  // namespace velkin::base
