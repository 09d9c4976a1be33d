#include <gtest/gtest.h>

#include "base/time/timestamp.h"
#include "mail/kind.h"

namespace velkin::mail {
namespace {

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
    EXPECT_EQ(format(base::parseRFC3339(c.instant).value(), c.withTime), c.want);
  }
}

}  // namespace
}  // namespace velkin::mail
