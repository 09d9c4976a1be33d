#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "base/panic/panic.h"

namespace velkin::startup {
namespace {

std::string reportOf(const std::function<void()>& build, bool& ok) {
  int fds[2];
  if (::pipe(fds) != 0) return "";
  ok = buildOrReport(build, fds[1]);
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  return text;
}

[[noreturn]] void failingBuilder() { throw base::Panic("workflows: the daily template: bad field"); }

TEST(StartupTest, AFailedCheckIsReportedWithItsStack) {
  bool ok = true;
  std::string report = reportOf(failingBuilder, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(report.rfind("workflows: the daily template: bad field\n", 0), 0u) << report;
  // The stack follows the text, one frame a line, each naming the program it is in.
  EXPECT_NE(report.find(std::string(program_invocation_short_name) + "("), std::string::npos) << report;
}

TEST(StartupTest, AnyExceptionIsReported) {
  bool ok = true;
  std::string report = reportOf([] { throw std::runtime_error("cli: broken"); }, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(report.rfind("cli: broken\n", 0), 0u);
}

TEST(StartupTest, BuildingTwiceIsHarmless) {
  bool ok = false;
  EXPECT_EQ(reportOf(buildCatalogues, ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(reportOf(buildCatalogues, ok), "");
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace velkin::startup
