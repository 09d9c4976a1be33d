#include "startup/compiled/compiled_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "startup/compiled/program.h"
#include "startup/startup.h"
#include "store/registry.h"

namespace velkin::startup::compiled {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The compiled-in catalogue is what the builders compose today, value for value, byte for byte.
TEST(CompiledStore, HoldsAFreshComposition) {
  store::keepCatalogueValues();
  buildCatalogues();
  const auto& fresh = store::catalogueValues();
  ASSERT_EQ(storeValueCount(), fresh.size());
  size_t bytes = 0;
  for (size_t i = 0; i < fresh.size(); ++i) {
    const store::CatalogueValue& want = fresh[i];
    const storeValue got = storeValueAt(i);
    EXPECT_EQ(got.name, want.name) << i;
    EXPECT_EQ(got.key, want.key) << want.name;
    EXPECT_EQ(got.kind, want.kind) << want.name;
    EXPECT_EQ(got.text, want.text) << want.name;
    EXPECT_EQ(got.context, want.context) << want.name;
    bytes += want.text.size();
  }
  EXPECT_EQ(storeTextBytes, bytes);
  EXPECT_EQ(store::catalogueSize().values, fresh.size());
  EXPECT_THROW(storeValueAt(fresh.size()), std::out_of_range);
}

// The program's start runs every step but composes none of the store's values.
TEST(CompiledStore, TheProgramStartComposesNoStoreValue) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool ok = startProgram(2) && startProgram(2);
        std::_Exit(ok && store::catalogueSize().values == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The generator writes the source the program was built from again, and leaves an unchanged
// output untouched so that nothing downstream is rebuilt.
TEST(CompiledStore, TheGeneratorWritesTheSameSourceAndLeavesItUntouched) {
  char dir[] = "/tmp/compiled-store-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/data.cpp";
  const std::string run = std::string(CATALOGUE_GENERATOR) + " " + out;
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(fileText(out), fileText(COMPILED_STORE_SOURCE));
  struct timespec old[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, out.c_str(), old, 0), 0);
  ASSERT_EQ(std::system(run.c_str()), 0);
  struct stat again {};
  ASSERT_EQ(::stat(out.c_str(), &again), 0);
  EXPECT_EQ(again.st_mtim.tv_sec, 1);
  // A different file is replaced.
  std::ofstream(out, std::ios::trunc) << "stale";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(fileText(out), fileText(COMPILED_STORE_SOURCE));
  std::remove(out.c_str());
  ::rmdir(dir);
}

}  // namespace
}  // namespace velkin::startup::compiled
