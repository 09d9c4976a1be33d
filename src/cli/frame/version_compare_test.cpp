#include "cli/frame/version_compare.h"

#include <gtest/gtest.h>

#include "startup/startup.h"

namespace velkin::cli {
namespace {

class VersionCompareTest : public ::testing::Test {
 protected:
  void SetUp() override { startup::buildCatalogues(); }
};

TEST_F(VersionCompareTest, NewerVersionTable) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  };
  const std::string huge = "99999999999999999999999";  // beyond 64 bits
  const Case cases[] = {
      {"0.60.0", "0.60.0", false},
      {"0.60.1", "0.60.0", true},
      {"0.60.0", "0.60.1", false},
      {"0.61.0", "0.60.9", true},
      {"1.0.0", "0.99.99", true},
      {"0.99.99", "1.0.0", false},
      {"0.10.0", "0.9.0", true},  // integers, not text
      {"0.61.2-rc1", "0.60.0", true},
      {"0.60.0+build.7", "0.60.0", false},  // a suffix is ignored
      {"0.60.0", "0.60.0-rc1", false},
      {"000.060.001", "0.60.0", true},
      {"1.2", "1.1.0", false},  // shorter forms do not begin with three numbers
      {"1.2.0", "1.1", false},
      {"1", "0.0.0", false},
      {"v1.2.3", "0.0.0", false},  // anchored at the start
      {" 1.2.3", "0.0.0", false},
      {"1.2.3", "development", false},
      {"development", "1.2.3", false},
      {"", "", false},
      {"1.2.x", "1.2.0", false},
      {"1.-2.3", "1.0.0", false},
      {"١.٢.٣", "0.0.0", false},  // only ASCII digits count
  };
  for (const auto& c : cases) EXPECT_EQ(newerVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;

  // Numbers too large for 64 bits saturate: they compare equal among themselves and above any
  // number that fits.
  EXPECT_TRUE(newerVersion(huge + ".0.0", "18446744073709551614.0.0"));
  EXPECT_FALSE(newerVersion(huge + ".0.0", huge + "9.0.0"));
  EXPECT_FALSE(newerVersion("18446744073709551615.0.0", huge + ".0.0"));
  EXPECT_TRUE(newerVersion("1.0." + huge, "1.0.18446744073709551614"));
}

TEST_F(VersionCompareTest, PrefixIsTheLeadingThreeNumbers) {
  EXPECT_EQ(versionPrefix("0.61.2-rc1"), "0.61.2");
  EXPECT_EQ(versionPrefix("1.2.3.4"), "1.2.3");
  EXPECT_EQ(versionPrefix("10.20.30"), "10.20.30");
  EXPECT_EQ(versionPrefix("v0.61.2"), "");
  EXPECT_EQ(versionPrefix("0.61"), "");
  EXPECT_EQ(versionPrefix(""), "");
}

}  // namespace
}  // namespace velkin::cli
