/*
 * Holds the registered values against three separate views of them: a table of expected counts,
 * the running totals of catalogueSize(), and the output of the catalogue-dump program. One more
 * test fixes the SQL that checkingSQL() wraps around each kind of value. The other tests read
 * catalogueValues(), so keepCatalogueValues() has to run in the test process before the catalogue
 * is built. The dump is matched to the values by position, so both processes must register them in
 * the same order.
 */
#include "store/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "base/json/json.h"

namespace velkin::store {
namespace {

// How many values each name holds (one per map key). A value missing from the catalogue shows here.
const std::map<std::string, size_t> accessAndRefusalValues = {
    {"aliasPattern", 1},     {"actorPattern", 1},  {"errInvalidInput", 1},  {"errNotFound", 1},
    {"errConflict", 1},      {"errNotPossible", 1}, {"errNotAllowed", 1},   {"errWorkspaceBusy", 1},
    {"refusalListLimits", 2}, {"reasonClasses", 100},
};

TEST(Registry, HoldsEveryValueOfTheAccessRulesAndTheRefusals) {
  std::map<std::string, size_t> counts;
  for (const CatalogueValue& v : catalogueValues()) ++counts[v.name];
  // A name that was never registered gets a zero from operator[] and fails against its expected
  // count. Names outside the table are not looked at, so an unrelated value needs no change here,
  // while one more reason class moves the 100.
  for (const auto& [name, count] : accessAndRefusalValues) EXPECT_EQ(counts[name], count) << name;
}

// What is counted is what is kept: a value registered in the program is in the tests and the dump.
TEST(Registry, KeepsEveryValueItCounts) {
  size_t bytes = 0;
  for (const CatalogueValue& v : catalogueValues()) bytes += v.text.size();
  EXPECT_EQ(catalogueSize().values, catalogueValues().size());
  EXPECT_EQ(catalogueSize().bytes, bytes);
}

TEST(Registry, Wrapping) {
  EXPECT_EQ(checkingSQL({"s", std::nullopt, ValueKind::statement, "SELECT 1", ""}), "SELECT 1");
  EXPECT_EQ(checkingSQL({"c", std::nullopt, ValueKind::condition, "t.private", ""}), "SELECT 1 FROM tasks t WHERE t.private");
  EXPECT_EQ(checkingSQL({"c", std::nullopt, ValueKind::condition, "p.restricted", "projects p"}),
            "SELECT 1 FROM projects p WHERE p.restricted");
  // A tail begins with its own AND, so the wrapper puts true before it to give that AND a left
  // side.
  EXPECT_EQ(checkingSQL({"c", std::nullopt, ValueKind::conditionTail, " AND p.restricted", "projects p"}),
            "SELECT 1 FROM projects p WHERE true AND p.restricted");
  EXPECT_EQ(checkingSQL({"l", std::nullopt, ValueKind::selectList, "t.id", "FROM tasks t"}), "SELECT t.id FROM tasks t");
  EXPECT_EQ(checkingSQL({"f", std::nullopt, ValueKind::from, "FROM tasks t", ""}), "SELECT 1 FROM tasks t");
  EXPECT_EQ(checkingSQL({"j", std::nullopt, ValueKind::from, " JOIN projects p ON true", "FROM tasks t"}),
            "SELECT 1 FROM tasks t JOIN projects p ON true");
  EXPECT_EQ(checkingSQL({"w", std::nullopt, ValueKind::ctes, "x AS (SELECT 1)", ""}), "WITH x AS (SELECT 1) SELECT 1");
  EXPECT_EQ(checkingSQL({"e", std::nullopt, ValueKind::expression, "now()", ""}), "SELECT now()");
  EXPECT_EQ(checkingSQL({"p", std::nullopt, ValueKind::pattern, "^x$", ""}), std::nullopt);
  EXPECT_EQ(checkingSQL({"t", std::nullopt, ValueKind::text, "x", ""}), std::nullopt);
}

// catalogue-dump prints every value of every start-up catalogue, one JSON object a line; the
// store's lines hold every registry value.
TEST(Registry, CatalogueDumpPrintsEveryValue) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(CATALOGUE_DUMP, "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
  size_t lines = 0, at = 0;
  bool sawPattern = false, sawKeyed = false;
  std::vector<std::string> catalogues;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    // The last object needs its newline too; output cut off in mid-line stops the test here.
    ASSERT_NE(end, std::string::npos);
    auto parsed = json::parse(out.substr(at, end - at));
    ASSERT_TRUE(parsed) << out.substr(at, end - at);
    const json::Object& o = parsed.value->asObject();
    ASSERT_FALSE(o.members().empty());
    ASSERT_EQ(o.members().front().first, "catalogue");
    const std::string catalogue = o.find("catalogue")->asString();
    // Only a change of catalogue adds an entry, so a run of lines counts once, yet a catalogue
    // that comes back later is listed again, as patterns is in the expected order.
    if (catalogues.empty() || catalogues.back() != catalogue) catalogues.push_back(catalogue);
    at = end + 1;
    if (catalogue != "store") continue;
    std::vector<std::string> keys;
    for (const auto& m : o.members()) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"catalogue", "name", "key", "kind", "text", "sql"}));
    // lines counts store lines only, which makes it the index of the matching value; at() throws
    // if the dump prints more of them than are registered.
    const CatalogueValue& v = catalogueValues().at(lines);
    EXPECT_EQ(o.find("name")->asString(), v.name);
    EXPECT_EQ(o.find("text")->asString(), v.text);
    EXPECT_EQ(o.find("kind")->asString(), kindName(v.kind));
    if (v.name == "aliasPattern") {
      sawPattern = true;
      // The members are printed as null, not left out: this value has no map key, and a pattern
      // has no checking SQL.
      EXPECT_TRUE(o.find("key")->isNull());
      EXPECT_TRUE(o.find("sql")->isNull());
    }
    if (v.name == "reasonClasses" && v.key == "stale_revision") {
      sawKeyed = true;
      EXPECT_EQ(o.find("key")->asString(), "stale_revision");
      EXPECT_EQ(o.find("text")->asString(), "conflict");
    }
    ++lines;
  }
  // Catches a dump that stops short, which the comparisons inside the loop cannot see.
  EXPECT_EQ(lines, catalogueValues().size());
  // In the start-up order, the store after the service texts.
  EXPECT_EQ(catalogues, (std::vector<std::string>{"tool texts", "identifier patterns", "patterns", "guidance",
                                                  "install script", "patterns", "e-mail kinds", "identifier patterns",
                                                  "store"}));
  EXPECT_TRUE(sawPattern);
  EXPECT_TRUE(sawKeyed);
}

}  // namespace
}  // namespace velkin::store
