/*
 * Pins down how a Retry-After value becomes the rate-limit failure and which date texts are read
 * at all. Both tests walk a table of texts and expected numbers. The first hands a fixed current
 * time to rateLimited and checks exit, code, wait and message together; the second calls
 * parseHTTPDate alone, so no result hangs on the machine's clock. In both tables an empty optional
 * means that the text gives no number.
 */
#include "cli/failures/rate_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace velkin::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

// Rows dated 08:51:37 on the same day lie 120 seconds ahead of this time, so moving it means
// working out the waits of the dated rows again.
const system_clock::time_point now{seconds(784111777)};  // Sun, 06 Nov 1994 08:49:37 GMT

TEST(RateLimited, Values) {
  struct Case {
    std::string value;
    system_clock::time_point now;
    // Empty when the value gives no wait, which must also switch the message to its form without a
    // number.
    std::optional<int64_t> want;
  };
  // A plus sign is read, but a minus sign gives no wait rather than 0. Digits too long for int64_t
  // are cut to the maximum, not refused. Rounding works on the distance to the date: with now 400
  // ms later 119.6 s becomes 120, with now 600 ms later 119.4 s becomes 119, and with now 500 ms
  // earlier 0.5 s becomes 1.
  const Case cases[] = {
      {"120", now, 120},
      {" 7\t", now, 7},
      {"+3", now, 3},
      {"0", now, 0},
      {"1", now, 1},
      {"99999999999999999999999999", now, maxRetryAfterSeconds},
      {"1000000001", now, maxRetryAfterSeconds},
      {"-5", now, std::nullopt},
      {"-99999999999999999999999999", now, std::nullopt},
      {"1.5", now, std::nullopt},
      {"soon", now, std::nullopt},
      {"", now, std::nullopt},
      {"Sun, 06 Nov 1994 08:51:37 GMT", now, 120},
      {"Sunday, 06-Nov-94 08:51:37 GMT", now, 120},
      {"Sun Nov  6 08:51:37 1994", now, 120},
      {"Sun Nov 16 08:49:37 1994", now, 10 * 86400},
      // half a second rounds up, less rounds down
      {"Sun, 06 Nov 1994 08:51:37 GMT", now + milliseconds(400), 120},
      {"Sun, 06 Nov 1994 08:51:37 GMT", now + milliseconds(600), 119},
      {"Sun, 06 Nov 1994 08:49:37 GMT", now - milliseconds(500), 1},
      // a date now or past gives 0
      {"Sun, 06 Nov 1994 08:49:37 GMT", now, 0},
      {"Sun, 06 Nov 1994 08:00:00 GMT", now, 0},
      {"Thu, 01 Jan 1970 00:00:00 GMT", now, 0},
      {"Fri, 31 Dec 9999 23:59:59 GMT", now, maxRetryAfterSeconds},
      // a date is read as it came, untrimmed
      {" Sun, 06 Nov 1994 08:51:37 GMT", now, std::nullopt},
      {"Sun, 06 Nov 1994 08:51:37 GMT ", now, std::nullopt},
      {"Sun, 06 Nov 1994 08:51:37 UTC", now, std::nullopt},
      {"Sun, 31 Nov 1994 08:51:37 GMT", now, std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", now, std::nullopt},
      {"Sun, 6 Nov 1994 08:51:37 GMT", now, std::nullopt},
  };
  for (const auto& c : cases) {
    Error e = rateLimited(c.value, c.now);
    EXPECT_EQ(e.exit, 7) << c.value;
    EXPECT_EQ(e.code, "rate_limited") << c.value;
    EXPECT_EQ(e.retryAfter, c.want) << c.value;
    // The message names the wait after the cut, so the row for 1000000001 must read 1000000000
    // here.
    EXPECT_EQ(e.message, c.want ? "rate limited; retry after " + std::to_string(*c.want) + " seconds"
                                : "rate limited; retry later")
        << c.value;
  }
}

TEST(RateLimited, HTTPDates) {
  struct Case {
    std::string value;
    // A negative number is a real time before 1970 and not a failure; only the empty optional is.
    std::optional<int64_t> want;
  };
  // The leap day of 2024 must give one number in all three forms. 1900 has no 29 February and 2000
  // has one, as a century year is a leap year only when 400 divides it. The two-digit year 68 is
  // read as 2068.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Thu, 29 Feb 2024 00:00:00 GMT", 1709164800},
      {"Thursday, 29-Feb-24 00:00:00 GMT", 1709164800},
      {"Thu Feb 29 00:00:00 2024", 1709164800},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Wednesday, 31-Dec-69 23:59:59 GMT", -1},  // two-digit years from 69 are of the 1900s
      {"Sunday, 01-Jan-68 00:00:00 GMT", 3092601600},
      {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
      {"Wed, 29 Feb 2023 00:00:00 GMT", std::nullopt},
      {"Mon, 29 Feb 1900 00:00:00 GMT", std::nullopt},
      {"Tue, 29 Feb 2000 00:00:00 GMT", 951782400},
      {"Sun, 06 Nov 1994 08:49:60 GMT", std::nullopt},
      {"Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},  // RFC 850 takes the full day name
      {"Sun Nov 6 08:49:37 1994", std::nullopt},
      {"Sun Nov  6 08:49:37 94", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseHTTPDate(c.value), c.want) << c.value;
}

}  // namespace
}  // namespace velkin::cli
