// The failures of rendering, resolving a line and the send-by deadline.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

#include "base/time/timestamp.h"
#include "mail/build.h"
#include "mail/kind.h"

namespace velkin::mail {
namespace {

// Returns a reference into the shared table, not a copy. An unknown code throws, so a misspelt one
// in a case fails the test instead of testing another kind.
const Kind& kindOf(std::string_view code) {
  for (const Kind& k : mailKinds()) {
    if (k.Code == code) return k;
  }
  throw std::logic_error("no such kind");
}

class MailErrors : public ::testing::Test {
 protected:
  // Both the kinds and the page template must be in place before a case can render.
  static void SetUpTestSuite() { buildMail(); }
};

// Each row takes the sample values of its kind, which render, and changes one of them, so a
// failure can only come from that change. Rows that spoil a value the template does not show
// expect an e-mail, because a value is judged only where it is shown.
TEST_F(MailErrors, RenderRefusesMissingOrBadValues) {
  struct Case {
    std::string name;
    std::string code;
    std::function<void(Values&)> change;
    std::optional<Error> want;  // none: renders
  };
  // An id may have 100 characters but not 101. The blank in "a b" is refused for
  // interview_finished and goes unnoticed for welcome. In purge_near with the lowest event the
  // subject still resolves, as it shows the purge date, and the failure comes from the first
  // block. 253402300800 is the first second after the year 9999.
  const std::vector<Case> cases = {
      {"purge unset, purge shown", "deletion_requested", [](Values& v) { v.PurgeAfter = {}; }, errPurgeMissing},
      {"purge unset in the subject", "purge_near", [](Values& v) { v.PurgeAfter = {}; }, errPurgeMissing},
      {"purge unset, not shown", "welcome", [](Values& v) { v.PurgeAfter = {}; }, std::nullopt},
      {"event unset", "welcome", [](Values& v) { v.EventAt = {}; }, errEventMissing},
      {"event unset, event time", "account_restored", [](Values& v) { v.EventAt = {}; }, errEventMissing},
      {"id empty", "interview_finished", [](Values& v) { v.AccountID.clear(); }, errAccountMissing},
      {"id with a header break", "interview_finished",
       [](Values& v) { v.AccountID = "abc\r\nBcc: someone@example.com"; }, errAccountInvalid},
      {"id with a shell command", "interview_finished", [](Values& v) { v.AccountID = "x; rm -rf ~"; },
       errAccountInvalid},
      {"id with a blank", "interview_finished", [](Values& v) { v.AccountID = "a b"; }, errAccountInvalid},
      {"id with a non-ASCII letter", "interview_finished", [](Values& v) { v.AccountID = "caf\xc3\xa9"; },
       errAccountInvalid},
      {"id of 101 characters", "interview_finished", [](Values& v) { v.AccountID = std::string(101, 'a'); },
       errAccountInvalid},
      {"id of 100 characters", "interview_finished", [](Values& v) { v.AccountID = std::string(100, 'a'); },
       std::nullopt},
      {"bad id on a kind that does not show it", "welcome", [](Values& v) { v.AccountID = "a b"; },
       std::nullopt},
      {"event at the 64-bit limit", "welcome",
       [](Values& v) { v.EventAt = {std::numeric_limits<int64_t>::max(), 0}; }, errInstantOutOfRange},
      {"purge after the year 9999 in the subject", "purge_near",
       [](Values& v) { v.PurgeAfter = {253402300800, 0}; }, errInstantOutOfRange},
      {"event at the lowest 64-bit value", "purge_near",
       [](Values& v) { v.EventAt = {std::numeric_limits<int64_t>::min() + 1, 0}; }, errInstantOutOfRange},
      {"purge out of range on a kind that does not show it", "welcome",
       [](Values& v) { v.PurgeAfter = {std::numeric_limits<int64_t>::max(), 0}; }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Kind& k = kindOf(c.code);
    // A fresh set for each row, so a change does not carry over into the next one.
    Values v = k.Synthetic();
    c.change(v);
    const auto e = k.Render(v);
    if (c.want) {
      ASSERT_FALSE(e);
      EXPECT_EQ(e.error(), *c.want) << e.error().text();
    } else {
      // The message after << is evaluated only when the expectation fails, so error() is not asked
      // of a good result.
      EXPECT_TRUE(e) << e.error().text();
    }
  }
}

// Pins the wording exactly, the "mail: " in front included, so rewording one of these errors means
// changing it here as well.
TEST_F(MailErrors, TheErrorTexts) {
  EXPECT_EQ(errEventMissing.text(), "mail: the template shows the event's instant, and it is missing");
  EXPECT_EQ(errPurgeMissing.text(), "mail: the template shows the purge's instant, and it is missing");
  EXPECT_EQ(errAccountMissing.text(), "mail: the template shows the account's id, and it is missing");
}

TEST_F(MailErrors, ResolveStopsAtTheFirstFailure) {
  const Values none;
  // Both dates are unset, so the order of the spans decides which error comes back: the purge date
  // stands second and the event date third, and the purge error wins.
  const line l = {{fieldText, "a"}, {fieldPurgeDate, {}}, {fieldEventDate, {}}};
  const auto got = resolve(l, none);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), errPurgeMissing);
}

// The refused rows each break a different rule: another scheme, none at all, no host, a user part,
// or a blank or line break at the front or inside. The second row passes although it holds quotes
// and brackets, since the check judges the form of an address and leaves escaping to the page.
TEST_F(MailErrors, OnlyHttpsLinksResolve) {
  const struct {
    std::string address;
    bool ok;
  } cases[] = {
      {"https://account.velkin.example/ready", true},
      {"https://account.velkin.example/a?b=1&c=\"<x>\"", true},  // the page escapes the rest
      {"http://account.velkin.example/ready", false},
      {"javascript:alert(1)", false},
      {"//account.velkin.example/ready", false},
      {"/ready", false},
      {"https://", false},
      {"https://user@evil.example/", false},
      {"https://account.velkin.example/a b", false},
      {"https://account.velkin.example/\nX", false},
      {" https://account.velkin.example/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // A link takes nothing from the values, so empty ones do.
    const auto got = resolve({{fieldLink, c.address}}, Values{});
    if (c.ok) {
      ASSERT_TRUE(got);
      ASSERT_EQ(got->size(), 1u);
      // The address comes back unchanged in both places; it is still unescaped at this point.
      EXPECT_EQ(got.value()[0].Text, c.address);
      EXPECT_EQ(got.value()[0].Href, c.address);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), errLinkInsecure);
    }
  }
}

// The unnamed namespace keeps this function apart from the one of the same name in the kind
// table's tests when both are linked into one program.
base::Timestamp at(std::string_view text) { return base::parseRFC3339(text).value(); }

// Covers both ways of counting: from the purge instant as it stands, and from the event plus a
// wait. Each ignores the other instant, even when that one is unset.
TEST_F(MailErrors, Deadline) {
  const SendBy atPurge{true, std::chrono::seconds{0}};
  const SendBy afterEvent{false, std::chrono::hours(168)};
  const base::Timestamp event = at("2026-11-12T14:05:00Z");
  const base::Timestamp purge = at("2026-12-12T14:05:00Z");
  const base::Timestamp unset;
  constexpr int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
  // A week is 604800 seconds. The bounds are written out as numbers and not taken from the header
  // with the range, so a change of the limits there shows up here as a failure.
  constexpr int64_t week = 168 * 3600, firstSecond = -62167219200, lastSecond = 253402300799;
  // An event at lastSecond - week lands exactly on lastSecond and keeps its nanoseconds; one
  // second later is refused. An event at max - week adds up to max without overflowing, so there
  // the range has to refuse it, while max plus a week would overflow. A negative wait counts back:
  // firstSecond + week with -week gives firstSecond.
  const struct {
    std::string name;
    SendBy sendBy;
    base::Timestamp eventAt, purgeAfter;
    std::optional<base::Timestamp> want;
    // A row sets either want or error. The loop reads error whenever want is empty, so a row must
    // not leave both out.
    std::optional<Error> error;
  } cases[] = {
      {"at purge", atPurge, event, purge, purge, std::nullopt},
      {"at purge, whatever the event", atPurge, at("2030-01-01T00:00:00Z"), purge, purge, std::nullopt},
      {"at purge, no event", atPurge, unset, purge, purge, std::nullopt},
      {"at purge, purge unset", atPurge, event, unset, std::nullopt, errPurgeMissing},
      {"after the event", afterEvent, event, unset, at("2026-11-19T14:05:00Z"), std::nullopt},
      {"after the event, purge ignored", afterEvent, event, purge, at("2026-11-19T14:05:00Z"), std::nullopt},
      {"after the event, event unset", afterEvent, unset, purge, std::nullopt, errEventMissing},
      {"ends on the last second shown", afterEvent, {lastSecond - week, 999999999}, unset,
       base::Timestamp{lastSecond, 999999999}, std::nullopt},
      {"ends a second after it", afterEvent, {lastSecond - week + 1, 0}, unset, std::nullopt, errInstantOutOfRange},
      {"event at the 64-bit limit", afterEvent, {max, 0}, unset, std::nullopt, errInstantOutOfRange},
      {"event a week short of the 64-bit limit", afterEvent, {max - week, 0}, unset, std::nullopt,
       errInstantOutOfRange},
      {"event at the lowest 64-bit value", afterEvent, {min + 1, 0}, unset, std::nullopt, errInstantOutOfRange},
      {"a wait at the 64-bit limit", SendBy{false, std::chrono::seconds{max}}, event, unset, std::nullopt,
       errInstantOutOfRange},
      {"a wait at the lowest 64-bit value", SendBy{false, std::chrono::seconds{min}}, event, unset, std::nullopt,
       errInstantOutOfRange},
      {"back to the first second shown", SendBy{false, std::chrono::seconds{-week}}, {firstSecond + week, 0},
       unset, base::Timestamp{firstSecond, 0}, std::nullopt},
      {"at purge, purge at the 64-bit limit", atPurge, event, {max, 0}, std::nullopt, errInstantOutOfRange},
      {"at purge, purge after the year 9999", atPurge, event, {lastSecond + 1, 0}, std::nullopt,
       errInstantOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = c.sendBy.Deadline(c.eventAt, c.purgeAfter);
    if (c.want) {
      ASSERT_TRUE(got) << got.error().text();
      // Compares the whole instant, so lost nanoseconds would fail too.
      EXPECT_EQ(got.value(), *c.want);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), *c.error);
    }
  }
}

// Hands both instants to each kind of the real table, so a kind that counts from the wrong one
// gives the wrong day. Seven days after November 12 at 14:05 is November 19 at 14:05, and the
// purge is on December 12.
TEST_F(MailErrors, TableDeadlines) {
  const base::Timestamp event = at("2026-11-12T14:05:00Z");
  const base::Timestamp purge = at("2026-12-12T14:05:00Z");
  for (const Kind& k : mailKinds()) {
    SCOPED_TRACE(k.Code);
    const auto got = k.SendBy.Deadline(event, purge);
    ASSERT_TRUE(got);
    // Names the codes instead of reading AtPurge from the kind, as a flag changed in the table
    // would otherwise change the expected value along with the result.
    const bool purgeBound = k.Code == "deletion_requested" || k.Code == "purge_near";
    EXPECT_EQ(got.value(), purgeBound ? purge : at("2026-11-19T14:05:00Z"));
  }
}

}  // namespace
}  // namespace velkin::mail
