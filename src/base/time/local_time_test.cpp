#include "base/time/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/time/timestamp.h"

namespace velkin::base {
namespace {

using namespace std::chrono;

// Runs body with TZ set to zone, then puts the old zone back.
template <class F>
void inZone(const char* zone, F body) {
  const char* old = std::getenv("TZ");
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

TEST(LocalTimeTest, WholeSecondsWithTheLocalOffset) {
  const auto t = system_clock::time_point(seconds(1791874800)) + milliseconds(999);  // 2026-10-13T07:00:00.999Z
  struct Case {
    const char* zone;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", "2026-10-13T07:00:00Z"},
      {"XST-02:30", "2026-10-13T09:30:00+02:30"},
      {"YST05", "2026-10-13T02:00:00-05:00"},
      {"ZST10", "2026-10-12T21:00:00-10:00"},
  };
  for (const auto& c : cases)
    inZone(c.zone, [&] {
      std::string text = formatLocalRFC3339(t);
      EXPECT_EQ(text, c.text) << c.zone;
      auto back = parseRFC3339(text);
      ASSERT_TRUE(back) << text;
      EXPECT_EQ(back->toSystem(), system_clock::time_point(seconds(1791874800))) << text;
    });
  inZone("UTC0", [] {
    EXPECT_EQ(formatLocalRFC3339(system_clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59Z");
  });
}

}  // namespace
}  // namespace velkin::base
