#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

#include "base/panic/panic.h"
#include "store/registry/registry.h"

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
  // Frames are named from the program's symbol table, demangled, with no exported symbols needed.
  EXPECT_NE(report.find("failingBuilder()+0x"), std::string::npos) << report;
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

TEST(StartupTest, TheStoreCatalogueIsCountedNotCopied) {
  bool ok = false;
  EXPECT_EQ(reportOf(buildCatalogues, ok), "");
  ASSERT_TRUE(ok);
  // The program's tables hold the statements; the registry only counts them, and keeping copies
  // can no longer be asked for once they were built.
  const store::CatalogueSize size = store::catalogueSize();
  EXPECT_GT(size.values, 0u);
  EXPECT_GT(size.bytes, size.values);
  EXPECT_THROW((void)store::catalogueValues(), std::logic_error);
  EXPECT_THROW(store::keepCatalogueValues(), std::logic_error);
}

}  // namespace
}  // namespace velkin::startup
