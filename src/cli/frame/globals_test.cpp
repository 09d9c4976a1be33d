/*
 * Checks the names, order and help texts of the global flags, and that two flag sets registered on
 * one Globals share its values. The second case matches a command line whose flags are parsed once
 * before the command and once after it.
 */
#include "cli/frame/globals.h"

#include <gtest/gtest.h>

namespace velkin::cli {
namespace {

TEST(GlobalsTest, SevenFlagsInOrderWithTheirUsage) {
  Globals g;
  flags::FlagSet fs("velkin");
  g.registerOn(fs);
  std::vector<std::pair<std::string, std::string>> want = {
      {"endpoint", "MCP endpoint URL"},
      {"client-id", "OAuth client id for login"},
      {"work-session", "the work session this call's saves belong to"},
      {"no-auth", "talk to an unauthenticated demo server"},
      {"json", "machine mode"},
      {"pretty", "indent the JSON output"},
      {"debug", "allowlisted debug events on stderr"},
  };
  ASSERT_EQ(fs.flags().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(fs.flags()[i].name, want[i].first);
    EXPECT_EQ(fs.flags()[i].usage, want[i].second);
  }
  // A boolean flag can stand without a value; a text flag cannot.
  EXPECT_TRUE(fs.lookup("json")->value->isBoolFlag());
  EXPECT_FALSE(fs.lookup("endpoint")->value->isBoolFlag());
}

TEST(GlobalsTest, ASecondFlagSetKeepsEarlierValues) {
  Globals g;
  flags::FlagSet first("velkin");
  g.registerOn(first);
  // "--endpoint=" gives an empty value but still sets isSet, which tells it from a flag that was
  // not given, such as client-id.
  ASSERT_FALSE(first.parse({"--endpoint=", "--json", "--work-session", "w1", "version"}));
  EXPECT_TRUE(g.endpoint.isSet);
  EXPECT_EQ(g.endpoint.value, "");
  EXPECT_FALSE(g.clientID.isSet);

  flags::FlagSet second("version");
  g.registerOn(second);
  // json survives from the first parse, while w2 replaces w1.
  ASSERT_FALSE(second.parse({"--work-session=w2", "--pretty"}));
  EXPECT_TRUE(g.json);
  EXPECT_TRUE(g.pretty);
  EXPECT_EQ(g.workSession.value, "w2");
  EXPECT_EQ(second.lookup("work-session")->value->str(), "w2");
}

}  // namespace
}  // namespace velkin::cli
