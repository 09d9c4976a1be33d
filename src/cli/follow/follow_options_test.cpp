/*
 * Checks how follow flags become filters, how filters become list_events arguments and the saved
 * form, and how that form reads back. The JSON cases compare whole strings, so they pin key order
 * and omitted keys as well as values. Everything runs in memory on plain option structs.
 */
#include "cli/follow/follow_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace velkin::cli {
namespace {

std::string inputText(const followFilters& f, std::string_view position) { return json::write(f.input(position)); }

TEST(FollowOptionsTest, RepeatedFlagKeepsEveryValueAsGiven) {
  repeatedFlag r;
  EXPECT_EQ(r.str(), "");
  // set returns an error text or nothing, so a false result means the value was accepted; here
  // commas and empty text pass too.
  EXPECT_FALSE(r.set(" a, b "));
  EXPECT_FALSE(r.set(""));
  EXPECT_FALSE(r.set("c"));
  EXPECT_EQ(r.items, (std::vector<std::string>{" a, b ", "", "c"}));
  EXPECT_EQ(r.str(), " a, b ,,c");
}

TEST(FollowOptionsTest, ReachDefaultsToMineAndKeepsItsCase) {
  struct Case {
    std::optional<std::string> given;
    std::string reach;
  } cases[] = {{std::nullopt, "mine"}, {" \t ", "mine"}, {"", "mine"}, {" ALL ", "ALL"}, {"all", "all"}};
  for (const auto& c : cases) {
    followOptions o;
    // A nullopt case leaves the flag unset, which must give the same default as an empty or blank
    // value.
    if (c.given) o.reach.set(*c.given);
    EXPECT_EQ(o.filters().Reach, c.reach) << c.given.value_or("<none>");
  }
}

TEST(FollowOptionsTest, ListsAreTrimmedSortedAndDeduplicated) {
  followOptions o;
  // The third value opens with a no-break space, so trimming must reach beyond ASCII for the three
  // spellings of abc to merge.
  for (const char* w : {" ABC ", "abc", "\u00a0Abc", "b9"}) o.workspaces.set(w);
  for (const char* k : {"task.done", " Task.done", "task.done "}) o.kinds.set(k);
  for (const char* t : {"b", "a", "b"}) o.watch.set(t);
  followFilters f = o.filters();
  EXPECT_EQ(f.WorkspaceIDs, (std::vector<std::string>{"abc", "b9"}));
  EXPECT_EQ(f.Kinds, (std::vector<std::string>{"Task.done", "task.done"})) << "capitals first, by bytes";
  EXPECT_EQ(f.Subscriptions, (std::vector<std::string>{"b", "a", "b"})) << "targets stay as given";
}

TEST(FollowOptionsTest, IdentifiersAreLowerCasedAndTheAgentKeepsItsCase) {
  followOptions o;
  // Non-ASCII capitals must be lowered too; the sigma stands before another letter, so it takes
  // its mid-word form.
  o.project.set(" P-\u00c4\u03a3X ");
  o.category.set("CAT");
  o.area.set(" Area ");
  o.agent.set(" Agent-One ");
  followFilters f = o.filters();
  EXPECT_EQ(f.ProjectID, "p-\u00e4\u03c3x");
  EXPECT_EQ(f.CategoryID, "cat");
  EXPECT_EQ(f.LifeAreaID, "area");
  EXPECT_EQ(f.ExcludeAgent, "Agent-One");
}

TEST(FollowOptionsTest, GivenByAnyFollowFlag) {
  followOptions none;
  EXPECT_FALSE(none.given());
  // Each entry sets one flag alone, so an option left out of given() fails under its own name.
  // Several use an empty value to show that setting the flag is what counts.
  std::vector<std::pair<std::string, std::function<void(followOptions&)>>> cases = {
      {"watch-file", [](followOptions& o) { o.watchFile.set(""); }},
      {"watch", [](followOptions& o) { o.watch.set("x"); }},
      {"name (empty)", [](followOptions& o) { o.name.set(""); }},
      {"reach", [](followOptions& o) { o.reach.set(""); }},
      {"project", [](followOptions& o) { o.project.set("p"); }},
      {"category", [](followOptions& o) { o.category.set("c"); }},
      {"life-area", [](followOptions& o) { o.area.set("a"); }},
      {"exclude-agent", [](followOptions& o) { o.agent.set("a"); }},
      {"workspace", [](followOptions& o) { o.workspaces.set(""); }},
      {"kind", [](followOptions& o) { o.kinds.set("k"); }},
      {"once", [](followOptions& o) { o.once = true; }},
      {"heartbeat", [](followOptions& o) { o.heartbeat = true; }},
  };
  for (auto& [name, give] : cases) {
    followOptions o;
    give(o);
    EXPECT_TRUE(o.given()) << name;
  }
}

TEST(FollowOptionsTest, InputWithoutPositionStartsFromNow) {
  followOptions o;
  EXPECT_EQ(inputText(o.filters(), ""), R"({"reach":"mine","wait_seconds":0,"limit":100})");
  EXPECT_EQ(inputText(o.filters(), "p-7"), R"({"reach":"mine","wait_seconds":20,"limit":100,"after":"p-7"})");
}

TEST(FollowOptionsTest, InputCarriesEveryGivenFilter) {
  followOptions o;
  o.watch.set("queue:q1");
  // An empty value still makes the list non-empty, so it is sent as [""] rather than left out.
  o.workspaces.set("");
  o.kinds.set("k");
  o.project.set("P");
  o.category.set("c");
  o.area.set("a");
  o.agent.set("bot");
  o.reach.set("all");
  EXPECT_EQ(inputText(o.filters(), "x"),
            R"({"reach":"all","wait_seconds":20,"limit":100,"after":"x","subscriptions":["queue:q1"],)"
            R"("workspace_ids":[""],"kinds":["k"],"project_id":"p","category_id":"c","life_area_id":"a",)"
            R"("exclude_agent":"bot"})");
}

TEST(FollowOptionsTest, EqualComparesListsInOrderAndAbsentAsEmpty) {
  followFilters a, b;
  a.Reach = b.Reach = "mine";
  EXPECT_TRUE(a.equal(b));
  a.Subscriptions = {"x", "y"};
  b.Subscriptions = {"y", "x"};
  EXPECT_FALSE(a.equal(b));
  b.Subscriptions = {"x", "y"};
  EXPECT_TRUE(a.equal(b));
  b.ExcludeAgent = "z";
  EXPECT_FALSE(a.equal(b));

  followFilters decoded;
  // Six of the eight keys are missing; the empty project_id must equal one that was never set.
  ASSERT_TRUE(decoded.decode(*json::parse(R"({"reach":"mine","project_id":""})").value));
  followFilters plain;
  plain.Reach = "mine";
  EXPECT_TRUE(decoded.equal(plain));
}

TEST(FollowOptionsTest, SavedFormWritesEmptyListsAndDecodesBack) {
  followOptions o;
  followFilters f = o.filters();
  EXPECT_EQ(json::write(f.encode()),
            R"({"reach":"mine","workspace_ids":[],"kinds":[],"project_id":"","category_id":"","life_area_id":"",)"
            R"("exclude_agent":""})");
  // Set straight on the filters, in unsorted order, so the round trip shows that decode does not
  // reorder.
  f.Subscriptions = {"b", "a"};
  f.Kinds = {"k"};
  followFilters back;
  ASSERT_TRUE(back.decode(f.encode()));
  EXPECT_TRUE(back.equal(f));
  // A bare text where a list belongs must be refused, not taken as a list of one.
  EXPECT_FALSE(back.decode(*json::parse(R"({"kinds":"k"})").value));
}

TEST(FollowOptionsTest, FlagNamesByKey) {
  EXPECT_EQ(followFlagName("subscriptions"), "watch");
  EXPECT_EQ(followFlagName("life_area_id"), "life-area");
  EXPECT_EQ(followFlagName("workspace_ids"), "workspace");
  // The position is saved beside the filters and is not one of them, so it has no flag.
  EXPECT_EQ(followFlagName("position"), "");
}

}  // namespace
}  // namespace velkin::cli
