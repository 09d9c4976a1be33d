#include "startup/compiled/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/panic/panic.h"
#include "mail/kind.h"
#include "store/registry/registry.h"

namespace velkin::startup {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's start runs every step but composes none of the catalogues the build composed: the
// store registered no value and the mail package was never built.
TEST(ProgramStart, ComposesNoneOfTheCompiledCatalogues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool ok = startProgram(2) && startProgram(2);
        bool mailBuilt = true;
        try {
          (void)mail::mailKinds();
        } catch (const base::Panic&) {
          mailBuilt = false;
        }
        std::_Exit(ok && store::catalogueSize().values == 0 && !mailBuilt ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The generator writes the source the program was built from again, and leaves an unchanged
// output untouched so that nothing downstream is rebuilt.
TEST(ProgramStart, TheGeneratorWritesTheSameSourceAndLeavesItUntouched) {
  char dir[] = "/tmp/compiled-catalogues-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/data.cpp";
  const std::string run = std::string(CATALOGUE_GENERATOR) + " " + out;
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(fileText(out), fileText(COMPILED_SOURCE));
  struct timespec old[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, out.c_str(), old, 0), 0);
  ASSERT_EQ(std::system(run.c_str()), 0);
  struct stat again {};
  ASSERT_EQ(::stat(out.c_str(), &again), 0);
  EXPECT_EQ(again.st_mtim.tv_sec, 1);
  // A different file is replaced.
  std::ofstream(out, std::ios::trunc) << "stale";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(fileText(out), fileText(COMPILED_SOURCE));
  std::remove(out.c_str());
  ::rmdir(dir);
}

}  // namespace
}  // namespace velkin::startup
