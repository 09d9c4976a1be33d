#include "cli/catalogue/verb_spec.h"

#include <gtest/gtest.h>

#include "cli/catalogue/own_records.h"

namespace velkin::cli {
namespace {

using namespace option;

TEST(VerbSpec, OptionsApplyInOrderAndLaterOnesReplace) {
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
  ASSERT_EQ(v.fixed.size(), 2u);
  EXPECT_EQ(v.fixed.at("meaning").asString(), "done");
  EXPECT_TRUE(v.fixed.at("archived").asBool());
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
  two.noun = "workspace";
  EXPECT_EQ(two.command(), "workspace hook remove");
}

TEST(VerbSpec, NounFindsOneAndTwoWordNames) {
  verbSpec add = verb(noInput, "hook add", "t", "s");
  verbSpec list = verb(noInput, "list", "t", "s");
  nounSpec n{"workspace", "summary", 2, {&list, &add}};
  EXPECT_EQ(n.find("hook add"), &add);
  EXPECT_EQ(n.find("list"), &list);
  EXPECT_EQ(n.find("hook"), nullptr);
}

}  // namespace
}  // namespace velkin::cli
