/*
 * Checks decodeStreamPage on a full page, on one with absent or null parts, and on texts it must
 * refuse. The raw strings matter character by character, since events are compared as text.
 */
#include "cli/follow/stream_page.h"

#include <gtest/gtest.h>

namespace velkin::cli {
namespace {

TEST(StreamPageTest, DecodesEveryPartAndKeepsEventTexts) {
  auto page = decodeStreamPage(R"({"events":[{"z":1, "a":"<b>","n":1.50},null],"position":"p2","more":true,)"
                               R"("due":[{"kind":"k","step_id":"s","date":"d"}],)"
                               R"("subscriptions":[{"state":"watching"}],)"
                               R"("restart":{"type":"server_restart","retry_after_seconds":5},"unknown":[1]})");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Events.size(), 2u);
  // The space after the comma and the final zero of 1.50 must survive.
  EXPECT_EQ(page->Events[0], R"({"z":1, "a":"<b>","n":1.50})");
  // A null element is kept as the text "null", so the count still matches the page.
  EXPECT_EQ(page->Events[1], "null");
  EXPECT_EQ(page->Position, "p2");
  EXPECT_TRUE(page->More);
  ASSERT_EQ(page->Due.size(), 1u);
  EXPECT_EQ(page->Due[0].StepID, "s");
  ASSERT_EQ(page->Subscriptions.size(), 1u);
  EXPECT_EQ(page->Subscriptions[0].State, "watching");
  ASSERT_TRUE(page->Restart);
  EXPECT_EQ(page->Restart->RetryAfterSeconds, 5);
}

TEST(StreamPageTest, MissingPartsAreEmpty) {
  auto page = decodeStreamPage(R"({"position":"p","events":null,"restart":null})");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->Restart);
  EXPECT_TRUE(page->Events.empty() && page->Due.empty() && page->Subscriptions.empty());
  EXPECT_FALSE(page->More);
}

TEST(StreamPageTest, RefusesPagesOfAnotherShape) {
  // The due case is a proper array that fails inside its element; the final "{" is not complete
  // JSON.
  for (const char* text : {"[]", "null", R"({"events":{}})", R"({"more":"yes"})", R"({"due":[{"round":"x"}]})",
                           R"({"subscriptions":{}})", R"({"restart":1})", R"({"position":1})", "{"}) {
    EXPECT_FALSE(decodeStreamPage(text)) << text;
  }
}

}  // namespace
}  // namespace velkin::cli
