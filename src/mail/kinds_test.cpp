// The kind table as the store reads it, and the sample values of each kind.
#include <gtest/gtest.h>

#include "base/time/timestamp.h"
#include "mail/build.h"
#include "mail/kind.h"

namespace velkin::mail {
namespace {

// Meant for literals that parse; a parse failure is not handled here.
base::Timestamp at(std::string_view text) { return base::parseRFC3339(text).value(); }

class MailKinds : public ::testing::Test {
 protected:
  // Reading the table before buildMail panics, so it is built once ahead of the suite's first
  // test.
  static void SetUpTestSuite() { buildMail(); }
};

TEST_F(MailKinds, TheTableInItsOrder) {
  const struct {
    std::string code, audience, cls;
    bool atPurge;
    std::chrono::seconds after;
    bool switchable;
  } want[] = {
      {"welcome", "account", "on", false, std::chrono::hours(168), true},
      {"setup_work_added", "account", "on", false, std::chrono::hours(168), true},
      {"deletion_requested", "account", "always", true, std::chrono::seconds(0), false},
      {"purge_near", "account", "always", true, std::chrono::seconds(0), false},
      {"account_restored", "account", "always", false, std::chrono::hours(168), false},
      {"interview_finished", "team", "always", false, std::chrono::hours(168), false},
  };
  const auto& kinds = mailKinds();
  // Has to stop the test on a mismatch, because the loop below indexes want by the position in
  // kinds and would run past its end if the table were longer.
  ASSERT_EQ(kinds.size(), std::size(want));
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(want[i].code);
    EXPECT_EQ(kinds[i].Code, want[i].code);
    EXPECT_EQ(kinds[i].Audience, want[i].audience);
    EXPECT_EQ(kinds[i].Class, want[i].cls);
    EXPECT_EQ(kinds[i].SendBy.AtPurge, want[i].atPurge);
    EXPECT_EQ(kinds[i].SendBy.After, want[i].after);
    // The version is the same for each row, so it is not a column.
    EXPECT_EQ(kinds[i].Version, 1);
    EXPECT_EQ(kinds[i].Switchable(), want[i].switchable);
  }
}

// Switchable reads two fields, so an otherwise empty Kind will do. A class other than "always"
// counts as switchable, even "off", which no kind in the table uses; an empty audience does not
// count as "account".
TEST_F(MailKinds, SwitchableByAudienceAndClass) {
  const struct {
    std::string audience, cls;
    bool want;
  } cases[] = {
      {"account", "on", true},   {"account", "always", false}, {"account", "off", true},
      {"team", "on", false},     {"team", "always", false},    {"", "on", false},
  };
  for (const auto& c : cases) {
    Kind k;
    k.Audience = c.audience;
    k.Class = c.cls;
    EXPECT_EQ(k.Switchable(), c.want) << c.audience << "/" << c.cls;
  }
}

TEST_F(MailKinds, SampleValues) {
  // A default Timestamp is the zero instant, which stands for an unset value.
  const base::Timestamp unset;
  const base::Timestamp event = at("2026-11-12T14:05:00Z");
  const struct {
    std::string code;
    base::Timestamp eventAt, purgeAfter;
    std::string accountID;
  } want[] = {
      {"welcome", event, unset, ""},
      {"setup_work_added", event, unset, ""},
      {"deletion_requested", event, at("2026-12-12T14:05:00Z"), ""},
      {"purge_near", event, at("2026-12-12T14:05:00Z"), ""},
      {"account_restored", at("2026-11-20T09:12:00Z"), unset, ""},
      {"interview_finished", event, unset, "00000000-0000-4000-8000-000000000000"},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(want[i].code);
    // Rows are matched by position and not by code, so want must keep the order of the table; the
    // code only labels a failure.
    const Values v = mailKinds()[i].Synthetic();
    EXPECT_EQ(v.EventAt, want[i].eventAt);
    EXPECT_EQ(v.PurgeAfter, want[i].purgeAfter);
    EXPECT_EQ(v.AccountID, want[i].accountID);
  }
}

// The code decides before the send-by, and the send-by before the audience.
TEST_F(MailKinds, SampleValuesTestCodeFirst) {
  // Works on a copy, as the table is const. While the code is account_restored, neither AtPurge
  // nor the team audience has a say, so no purge instant appears. With the code "other", AtPurge
  // comes next and gives one, and the account id stays empty although the audience is "team".
  Kind k = mailKinds()[4];  // account_restored
  k.SendBy.AtPurge = true;
  k.Audience = "team";
  EXPECT_TRUE(k.Synthetic().PurgeAfter.isZero());
  k.Code = "other";
  EXPECT_FALSE(k.Synthetic().PurgeAfter.isZero());
  EXPECT_TRUE(k.Synthetic().AccountID.empty());
}

// mailKinds hands out a reference, so a second build must not move the table or add its kinds
// again: the address stays the same and the size stays 6.
TEST_F(MailKinds, BuildingTwiceKeepsTheTable) {
  const auto* before = &mailKinds();
  const Kind first = mailKinds()[0];
  buildMail();
  EXPECT_EQ(&mailKinds(), before);
  EXPECT_EQ(mailKinds().size(), 6u);
  EXPECT_EQ(mailKinds()[0].Code, first.Code);
  // Rendering also goes through the page template, so this shows that it still works after the
  // second build.
  const auto e = mailKinds()[0].Render(mailKinds()[0].Synthetic());
  EXPECT_TRUE(e);
}

}  // namespace
}  // namespace velkin::mail
