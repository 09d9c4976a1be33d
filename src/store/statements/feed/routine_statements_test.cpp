/*
 * Checks the composed routine values: both patterns against whole strings, the two lookup tables
 * entry by entry, and the accounts named in the work rules. The tests read the shared object
 * through routineStatements() and none of them builds it, so the build has to run before them.
 */
#include "store/statements/feed/routine_statements.h"

#include <gtest/gtest.h>

#include <string>

namespace velkin::store {
namespace {

struct PatternCase {
  const char* text;
  bool matches;
};

// Hours take two digits up to 23 and minutes two digits up to 59: 19:30 passes by the [01] branch,
// while 24:00 fails because a leading 2 may be followed only by 0 to 3. The trailing space in
// "07:30 " must fail too.
TEST(RoutineStatements, TimeOfDay) {
  const PatternCase cases[] = {
      {"00:00", true}, {"23:59", true}, {"09:05", true}, {"19:30", true}, {"24:00", false},
      {"7:30", false}, {"12:60", false}, {"07:3", false}, {"07:30 ", false}, {"", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(routineStatements().timeOfDayPattern.matchesWhole(c.text), c.matches) << c.text;
}

TEST(RoutineStatements, UUIDInEitherCase) {
  const PatternCase cases[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"0f8fad5bd9cb469fa16570867728950e", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(routineStatements().uuidAnyCasePattern.matchesWhole(c.text), c.matches) << c.text;
}

TEST(RoutineStatements, OrdinalWordsAndPeriodLimits) {
  EXPECT_EQ(routineStatements().ordinalWords,
            (std::map<int, std::string>{{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {5, "5th"}}));
  EXPECT_FALSE(routineStatements().ordinalWords.contains(0));
  EXPECT_FALSE(routineStatements().ordinalWords.contains(6));
  const auto& limits = routineStatements().periodLimits;
  EXPECT_EQ(limits.size(), 4u);
  EXPECT_EQ(limits.at("day"), 96);
  EXPECT_EQ(limits.at("week"), 7);
  EXPECT_EQ(limits.at("month"), 28);
  EXPECT_EQ(limits.at("year"), 365);
  EXPECT_FALSE(limits.contains("fortnight"));
  // Keys are compared with case, so "Day" is not the key "day".
  EXPECT_FALSE(limits.contains("Day"));
}

// The second account of the rules is the statement's $5; the assignee rules read hl and hw.
TEST(RoutineStatements, TheRoutineRulesNameTheirAccounts) {
  const workRules& w = routineStatements().routineWorkRules;
  EXPECT_NE(w.otherOpenly.find("NULLIF($5,'')::uuid"), std::string::npos);
  EXPECT_NE(w.otherByRules.find("NULLIF($5,'')::uuid"), std::string::npos);
  EXPECT_NE(w.assigneeOpenly.find("hl.account_id"), std::string::npos);
  EXPECT_NE(w.assigneeByRules.find("hw.account_id"), std::string::npos);
  // The rules for $1 must hold without $5, or they would change with the second account.
  for (const std::string* rule : {&w.openly, &w.byRules, &w.readable}) EXPECT_EQ(rule->find("$5"), std::string::npos);
}

}  // namespace
}  // namespace velkin::store
