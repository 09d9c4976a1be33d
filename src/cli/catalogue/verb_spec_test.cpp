/*
 * Pins down how a verb declaration becomes a verbSpec and how the small containers inside it
 * behave. The tests build verbs through verb() and the option functions, then read the members
 * back. They cover replacement by later options, command names, noun lookup, splitting at blanks,
 * and the limits at which a table refuses a key or verb() panics.
 */
#include "cli/catalogue/verb_spec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/panic/panic.h"

#include "cli/catalogue/own_records.h"

namespace velkin::cli {
namespace {

using namespace option;

TEST(VerbSpec, OptionsApplyInOrderAndLaterOnesReplace) {
  // Fixed, omits and requires_ appear more than once, so the checks below can tell replacing from
  // adding up.
  verbSpec v = verb(taskIDInput, "done", "set_task_status", "Mark",
                    {fixed("meaning", "started"), fixed("meaning", "done"), fixed("archived", true),
                     omits({"a"}), omits("b c"), requires_({"x"}), requires_({"y"}),
                     flagName("item_id", "task-id"), today("date"), remark("r"), commaList({"l"}),
                     textFromFile("content", {"drew_on"}), confirms("Sure?")});
  EXPECT_EQ(v.name, "done");
  EXPECT_EQ(v.tool, "set_task_status");
  EXPECT_EQ(v.summary, "Mark");
  EXPECT_EQ(v.input, &taskIDInput);
  EXPECT_TRUE(v.noun.empty());
  // Three fixed options but two keys: the second "meaning" overwrites the first.
  ASSERT_EQ(v.fixed.size(), 2u);
  EXPECT_EQ(v.fixed.at("meaning").text, "done");
  EXPECT_TRUE(v.fixed.at("archived").truth);
  EXPECT_EQ(v.omit, (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(v.omitted("c"));
  EXPECT_FALSE(v.omitted("a"));
  EXPECT_TRUE(v.requires_("y"));
  EXPECT_FALSE(v.requires_("x"));
  EXPECT_EQ(v.flags.at("item_id"), "task-id");
  EXPECT_EQ(v.today, "date");
  EXPECT_EQ(v.remark, "r");
  EXPECT_EQ(v.commas, (std::vector<std::string>{"l"}));
  EXPECT_EQ(v.text, "content");
  EXPECT_EQ(v.cleared, (std::vector<std::string>{"drew_on"}));
  EXPECT_EQ(v.confirm, "Sure?");
}

TEST(VerbSpec, CommandJoinsNounAndName) {
  verbSpec top = verb(noInput, "morning", "get_morning_context", "s");
  EXPECT_EQ(top.command(), "morning");
  verbSpec two = verb(noInput, "hook remove", "set_workspace_hook", "s");
  // verb() leaves the noun empty; it is set here by hand, as building the catalogue would do.
  two.noun = "workspace";
  EXPECT_EQ(two.command(), "workspace hook remove");
}

TEST(VerbSpec, NounFindsOneAndTwoWordNames) {
  verbSpec add = verb(noInput, "hook add", "t", "s");
  verbSpec list = verb(noInput, "list", "t", "s");
  nounSpec n{"workspace", "summary", 2, {&list, &add}};
  EXPECT_EQ(n.find("hook add"), &add);
  EXPECT_EQ(n.find("list"), &list);
  // "hook" is only the group word of "hook add", and lookup compares the full name.
  EXPECT_EQ(n.find("hook"), nullptr);
}

TEST(VerbSpec, KeyListsSplitAtBlanks) {
  const keyList keys = "a bb c";
  EXPECT_EQ(std::vector<std::string_view>(keys.begin(), keys.end()), (std::vector<std::string_view>{"a", "bb", "c"}));
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys.contains("bb"));
  EXPECT_FALSE(keys.contains("b"));
  EXPECT_FALSE(keys.contains("a bb"));
  const keyList none;
  EXPECT_TRUE(none.empty());
  // A default list has a null view; begin and end still agree because both hold the same pointer
  // and length zero.
  EXPECT_EQ(none.begin(), none.end());
  EXPECT_EQ(keyList("one").size(), 1u);
}

// Fixed values are sent and shown in byte order of their keys, whatever the declaration's order.
TEST(VerbSpec, KeyedValuesKeepByteOrderAndRefuseOneTooMany) {
  keyedValues<int, 3> values;
  EXPECT_TRUE(values.set("b", 1));
  EXPECT_TRUE(values.set("B", 2));
  EXPECT_TRUE(values.set("a1", 3));
  // The table already holds three keys, its maximum, yet this succeeds because "b" is present and
  // only its value changes.
  EXPECT_TRUE(values.set("b", 4));
  std::vector<std::string_view> order;
  for (const auto& [key, value] : values) order.push_back(key);
  // Byte order puts the capital "B" before the lower-case letters, and "a1" before "b".
  EXPECT_EQ(order, (std::vector<std::string_view>{"B", "a1", "b"}));
  EXPECT_EQ(values.at("b"), 4);
  EXPECT_FALSE(values.set("c", 5));
  EXPECT_EQ(values.size(), 3u);
  EXPECT_THROW((void)values.at("c"), std::out_of_range);

  // Five distinct keys against a maximum of four; repeated keys would not reach the panic.
  EXPECT_THROW(verb(noInput, "x", "t", "s",
                    {fixed("a", true), fixed("b", true), fixed("c", true), fixed("d", true), fixed("e", true)}),
               base::Panic);
  // The limit for renames is two, so the third key panics.
  EXPECT_THROW(verb(noInput, "x", "t", "s", {flagName("a", "x"), flagName("b", "y"), flagName("c", "z")}),
               base::Panic);
}

}  // namespace
}  // namespace velkin::cli
