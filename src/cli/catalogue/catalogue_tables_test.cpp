/*
 * Checks that declaring nouns on demand gives the same verb tables as building them all at once.
 * The tests watch verbsMade() to see when verbs come into being, and compare two tables by turning
 * their verbs into lines of text with describeAll. That helper itself calls topLevel() and noun()
 * for each row, which declares whatever is still undeclared, so the counts are checked before it
 * runs.
 */
#include "cli/catalogue/catalogue_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velkin::cli {
namespace {

// Everything a verb holds, as one line.
std::string describe(const verbSpec& v) {
  // A verb without an input record shows "-" in place of the record's name, so a null pointer is
  // not followed.
  std::string out = v.command() + "|" + std::string(v.tool) + "|" + std::string(v.summary) + "|" +
                    (v.input ? std::string(v.input->name) : "-") + "|" + std::string(v.today) + "|" +
                    std::string(v.remark) + "|" + std::string(v.confirm) + "|" + std::string(v.text) + "|";
  for (const auto& [key, value] : v.fixed) out += std::string(key) + "=" + json::write(value.json()) + ",";
  out += "|";
  for (const auto& [key, flag] : v.flags) out += std::string(key) + "=" + std::string(flag) + ",";
  for (const keyList* keys : {&v.require, &v.omit, &v.cleared, &v.commas}) {
    out += "|";
    for (std::string_view key : *keys) out += std::string(key) + ",";
  }
  return out;
}

std::vector<std::string> describeAll(verbTables& t) {
  std::vector<std::string> out;
  for (const verbSpec* v : t.topLevel()) out.push_back(describe(*v));
  for (size_t row = 0; row < nounCount; ++row) {
    const nounSpec& n = t.noun(row);
    out.push_back(std::string(n.name) + ": " + std::string(n.summary));
    for (const verbSpec* v : n.verbs) out.push_back(describe(*v));
  }
  return out;
}

// The 3 top-level verbs plus the 169 verbs under nouns.
constexpr size_t allVerbs = 172;

TEST(VerbTables, ANounAskedForAloneMakesOnlyItsOwnVerbs) {
  verbTables t;
  EXPECT_EQ(t.verbsMade(), 0u);
  ASSERT_EQ(t.nouns().size(), nounCount);
  std::optional<size_t> task = verbTables::rowOf("task");
  ASSERT_TRUE(task);
  const nounSpec& n = t.noun(*task);
  ASSERT_EQ(n.verbs.size(), 13u);
  EXPECT_EQ(t.verbsMade(), 13u);
  for (const verbSpec* v : n.verbs) EXPECT_EQ(v->noun, "task");
  EXPECT_EQ(n.find("list")->tool, "list_tasks");
  // Listing the rows through nouns() must not declare them, so the other nouns still have no verbs
  // here.
  for (size_t row = 0; row < nounCount; ++row) {
    if (row != *task) {
      EXPECT_TRUE(t.nouns()[row].verbs.empty()) << t.nouns()[row].name;
    }
  }
  // Asked again, the noun is not declared again.
  EXPECT_EQ(&t.noun(*task), &n);
  EXPECT_EQ(t.verbsMade(), 13u);
  EXPECT_EQ(t.topLevel().size(), 3u);
  // 13 task verbs plus the 3 that topLevel() makes on its first call.
  EXPECT_EQ(t.verbsMade(), 16u);
  EXPECT_FALSE(verbTables::rowOf("tasks"));
}

TEST(VerbTables, NounsDeclaredOneByOneEqualAWholeBuild) {
  verbTables whole;
  whole.buildAll();
  EXPECT_EQ(whole.verbsMade(), allVerbs);

  verbTables lazy;
  // Some nouns first, out of table order, then the rest with the whole table's checks.
  const nounSpec& document = lazy.noun(*verbTables::rowOf("document"));
  const nounSpec& setup = lazy.noun(*verbTables::rowOf("setup"));
  lazy.noun(*verbTables::rowOf("task"));
  lazy.buildAll();
  EXPECT_EQ(lazy.verbsMade(), allVerbs);
  // Callers hold references to nouns declared earlier, so buildAll() has to leave those nouns
  // where they are.
  EXPECT_EQ(&lazy.noun(*verbTables::rowOf("document")), &document);
  EXPECT_EQ(setup.verbs.size(), 2u);
  EXPECT_EQ(describeAll(lazy), describeAll(whole));
}

TEST(VerbTables, FirstLookupsFromSeveralThreadsDeclareEachNounOnce) {
  verbTables t;
  std::vector<std::thread> threads;
  for (size_t k = 0; k < 8; ++k) {
    threads.emplace_back([&t, k] {
      for (size_t i = 0; i < nounCount; ++i) {
        // The step of 5 shares no factor with the 28 nouns, so each thread visits every noun once:
        // thread 1 takes rows 1, 6, 11 and so on. The different starts let first lookups of one
        // noun meet from several threads.
        const nounSpec& n = t.noun((i * 5 + k) % nounCount);
        EXPECT_EQ(n.verbs.size(), n.verbCount);
      }
      t.topLevel();
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(t.verbsMade(), allVerbs);
  verbTables whole;
  whole.buildAll();
  EXPECT_EQ(describeAll(t), describeAll(whole));
}

}  // namespace
}  // namespace velkin::cli
