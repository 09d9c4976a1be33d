#include "records/event_records.h"

#include <gtest/gtest.h>

#include <set>

namespace velkin::core {
namespace {

json::Value parsed(std::string_view text) { return *json::parse(text).value; }

TEST(EventRecordsTest, DueEncodesWithRoundLeftOutAtZeroAndNullMatches) {
  RoutineDue due{"routine_step", "s1", "2024-05-01", 0, std::nullopt};
  EXPECT_EQ(json::write(encode(due)), R"({"kind":"routine_step","step_id":"s1","date":"2024-05-01","matches":null})");
  due.Round = 2;
  due.Matches = std::vector<int64_t>{};
  EXPECT_EQ(json::write(encode(due)),
            R"({"kind":"routine_step","step_id":"s1","date":"2024-05-01","round":2,"matches":[]})");
  due.Matches = std::vector<int64_t>{3, -4};
  EXPECT_EQ(json::write(encode(due)),
            R"({"kind":"routine_step","step_id":"s1","date":"2024-05-01","round":2,"matches":[3,-4]})");
}

TEST(EventRecordsTest, SubscriptionStateLeavesOutEmptyFields) {
  SubscriptionState s;
  s.State = "watching";
  EXPECT_EQ(json::write(encode(s)), R"({"state":"watching"})");
  s = {"idle", "ready", 3, "t<1>", 4, 5};
  EXPECT_EQ(json::write(encode(s), {.escapeHTML = true}),
            R"({"dispatcher_state":"idle","state":"ready","revision":3,"task_id":"t\u003c1\u003e",)"
            R"("route_revision":4,"task_revision":5})");
  SubscriptionState back;
  ASSERT_TRUE(decode(encode(s), back));
  EXPECT_EQ(back, s);
  SubscriptionState other = s;
  other.RouteRevision = 9;
  EXPECT_NE(other, s) << "the route revision counts";
}

TEST(EventRecordsTest, DueKeyIgnoresKindAndMatches) {
  RoutineDue a{"x", "s", "d", 1, std::vector<int64_t>{1}};
  RoutineDue b{"y", "s", "d", 1, std::nullopt};
  EXPECT_EQ(keyOf(a), keyOf(b));
  b.Round = 2;
  EXPECT_NE(keyOf(a), keyOf(b));
  std::set<dueKey> keys{keyOf(a), keyOf(b), keyOf(a)};
  EXPECT_EQ(keys.size(), 2u);
}

TEST(EventRecordsTest, DecodingFollowsTheReadersRules) {
  RoutineDue due;
  ASSERT_TRUE(decode(parsed(R"({"Step_ID":"s","date":null,"round":2,"matches":[1,null],"extra":{}})"), due));
  EXPECT_EQ(due.StepID, "s") << "keys match ignoring case";
  EXPECT_EQ(due.Round, 2);
  EXPECT_EQ(due.Matches, (std::vector<int64_t>{1, 0}));

  struct Bad {
    std::string text;
  } bad[] = {{R"({"round":1.5})"}, {R"({"round":"1"})"}, {R"({"matches":{}})"}, {R"({"step_id":3})"},
             {R"({"round":9223372036854775808})"}, {"[]"}};
  for (const auto& c : bad) {
    RoutineDue d;
    EXPECT_FALSE(decode(parsed(c.text), d)) << c.text;
  }
  EventRestart restart;
  ASSERT_TRUE(decode(parsed(R"({"type":"server_restart","retry_after_seconds":30})"), restart));
  EXPECT_EQ(json::write(encode(restart)), R"({"type":"server_restart","retry_after_seconds":30})");
}

}  // namespace
}  // namespace velkin::core
