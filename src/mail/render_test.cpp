// Each kind rendered with its sample values, against the texts the kinds are defined with.
#include <gtest/gtest.h>

#include <string>

#include "mail/build.h"
#include "mail/kind.h"
#include "mail/settings.h"

namespace velkin::mail {
namespace {

// The goldens name the default account site; a build with another one reads them with its own.
std::string onSite(std::string text) {
  // Each link in the goldens begins with this literal. It has no trailing slash, so it also
  // matches at the front of a longer link such as the one to the sign-in page.
  const std::string written = "https://account.velkin.example";
  for (size_t at = text.find(written); at != std::string::npos; at = text.find(written, at)) {
    // The replacement may be longer or shorter than the 30 characters it replaces, so the next
    // search position is worked out from the new length.
    text.replace(at, written.size(), accountSite);
    // Steps over the text just put in. Without this, a build whose site equals the literal would
    // find the same match again and never leave the loop. With the default site, a match at 0
    // makes the next search start at 30.
    at += accountSite.size();
  }
  return text;
}

// Builds the whole HTML document around the given paragraphs. Neither argument is escaped here, so
// the goldens must hold entities such as &quot; already, and each paragraph must bring its own
// line break at the end.
std::string page(const std::string& title, const std::string& paragraphs) {
  // Adjacent literals are joined by the compiler before any + runs, so the first + has the
  // std::string title on its right. Plain literals alone could not be added to each other.
  return "<!DOCTYPE html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + title + "</title>\n"
         "</head>\n"
         "<body>\n"
         "<div style=\"max-width: 36em; line-height: 1.5;\">\n" +
         paragraphs +
         "</div>\n"
         "</body>\n"
         "</html>\n";
}

// Ends with one line break, like the two footers below. The goldens put another "\n" between
// blocks, and that makes the blank line between paragraphs of the plain text.
const std::string questionsText =
    "Questions? Reply to this email and a person on the Pelgra team will answer.\n";
// Closes the text of welcome and setup_work_added, the two goldens whose footer speaks of an email
// that is turned on and can be chosen.
const std::string switchableText =
    "--\n"
    "You get this email because it is turned on for your Velkin account.\n"
    "Choose which emails you get: https://account.velkin.example/notifications\n"
    "Reply to this email to reach a person on the Pelgra team.\n";
// Closes deletion_requested, purge_near and account_restored. It differs from the switchable
// footer in giving the safety of the account as the reason for sending, though both point to the
// same page.
const std::string safetyText =
    "--\n"
    "Velkin sends this email to every account, because it is about your account's safety. See the emails "
    "Velkin sends:\n"
    "https://account.velkin.example/notifications\n"
    "Reply to this email to reach a person on the Pelgra team.\n";

const std::string questionsHTML =
    "<p>Questions? Reply to this email and a person on the Pelgra team will answer.</p>\n";
// The HTML form of a block with several lines: one paragraph, with <br> before each inner line
// break. A link shows its own address, so the address appears twice, once in href and once as the
// text.
const std::string switchableHTML =
    "<p>--<br>\n"
    "You get this email because it is turned on for your Velkin account.<br>\n"
    "Choose which emails you get: <a href=\"https://account.velkin.example/notifications\">"
    "https://account.velkin.example/notifications</a><br>\n"
    "Reply to this email to reach a person on the Pelgra team.</p>\n";
// The apostrophe is &#39; here and plain in safetyText. The <br> after the link stands outside the
// closing </a>, so the break is not part of the link.
const std::string safetyHTML =
    "<p>--<br>\n"
    "Velkin sends this email to every account, because it is about your account&#39;s safety. See the emails "
    "Velkin sends:<br>\n"
    "<a href=\"https://account.velkin.example/notifications\">https://account.velkin.example/notifications</a>"
    "<br>\n"
    "Reply to this email to reach a person on the Pelgra team.</p>\n";

// The expected result for one kind. The subject is compared as it stands, while the title and the
// paragraphs pass through page() and form the HTML.
struct Golden {
  std::string code;
  std::string subject;
  std::string text;
  // Written into the HTML <title>, so it would need entities where the subject has plain
  // characters. In the six goldens the two are equal.
  std::string title;
  // Just the content of the <div>. page() adds the rest, so a change to the frame is made in one
  // place and not in six goldens.
  std::string paragraphs;
};

// The order is part of the contract: entry i is compared with mailKinds()[i]. A new kind needs its
// golden at the same index. The dates come from the sample values: the event is on November 12,
// 2026 at 14:05 UTC and the purge on December 12 at the same time, while account_restored has its
// own instant on November 20.
std::vector<Golden> goldens() {
  // The last entry ends with its own lines instead of the shared question and footer blocks. It is
  // also the one that shows angle brackets being escaped: <your name> in the text is &lt;your
  // name&gt; in the HTML.
  return {
      {"welcome", "Welcome to Velkin",
       "Your Velkin account was created on November 12, 2026.\n"
       "\n"
       "Velkin is the memory that lets your assistants act meaningfully: they know your goals, your work and "
       "how you like things done, in every assistant you connect.\n"
       "\n"
       "To start, open Claude or ChatGPT with Velkin connected and say \"take me through Velkin's setup\". Your "
       "assistant takes you through it, one step at a time.\n"
       "\n"
       "The steps to get ready, and how to connect each assistant, are on your account page: "
       "https://account.velkin.example/ready\n"
       "\n" + questionsText + "\n" + switchableText,
       "Welcome to Velkin",
       "<p>Your Velkin account was created on November 12, 2026.</p>\n"
       "<p>Velkin is the memory that lets your assistants act meaningfully: they know your goals, your work and "
       "how you like things done, in every assistant you connect.</p>\n"
       "<p>To start, open Claude or ChatGPT with Velkin connected and say &quot;take me through Velkin&#39;s "
       "setup&quot;. Your assistant takes you through it, one step at a time.</p>\n"
       "<p>The steps to get ready, and how to connect each assistant, are on your account page: "
       "<a href=\"https://account.velkin.example/ready\">https://account.velkin.example/ready</a></p>\n" +
           questionsHTML + switchableHTML},
      {"setup_work_added", "Your setup work from Pelgra is in Velkin",
       "On November 12, 2026, the Pelgra team added your setup work to your Velkin account, as you agreed.\n"
       "\n"
       "Your assistant has it now. Open Claude or ChatGPT with Velkin connected and say \"show me my setup "
       "work\". Read the plan together and approve it before anything is built; your assistant asks you for the "
       "details it needs, one at a time.\n"
       "\n"
       "Your account: https://account.velkin.example/\n"
       "\n" + questionsText + "\n" + switchableText,
       "Your setup work from Pelgra is in Velkin",
       "<p>On November 12, 2026, the Pelgra team added your setup work to your Velkin account, as you "
       "agreed.</p>\n"
       "<p>Your assistant has it now. Open Claude or ChatGPT with Velkin connected and say &quot;show me my "
       "setup work&quot;. Read the plan together and approve it before anything is built; your assistant asks "
       "you for the details it needs, one at a time.</p>\n"
       "<p>Your account: <a href=\"https://account.velkin.example/\">https://account.velkin.example/</a></p>\n" +
           questionsHTML + switchableHTML},
      {"deletion_requested", "Your Velkin account was deleted",
       "Your Velkin account was deleted on November 12, 2026 at 14:05 UTC.\n"
       "\n"
       "You can restore it until December 12, 2026 at 14:05 UTC. Sign in at "
       "https://account.velkin.example/signin with the same login and choose \"Restore my account\". Your "
       "account and everything in it come back. Places in shared workspaces do not: a teammate can invite you "
       "again.\n"
       "\n"
       "After that time, your account and its data are removed for good.\n"
       "\n"
       "If you did not delete your account, reply to this email now so a person can help, and reset your "
       "password with \"Forgot password?\" on the sign-in page.\n"
       "\n" + safetyText,
       "Your Velkin account was deleted",
       "<p>Your Velkin account was deleted on November 12, 2026 at 14:05 UTC.</p>\n"
       "<p>You can restore it until December 12, 2026 at 14:05 UTC. Sign in at "
       "<a href=\"https://account.velkin.example/signin\">https://account.velkin.example/signin</a> with the "
       "same login and choose &quot;Restore my account&quot;. Your account and everything in it come back. "
       "Places in shared workspaces do not: a teammate can invite you again.</p>\n"
       "<p>After that time, your account and its data are removed for good.</p>\n"
       "<p>If you did not delete your account, reply to this email now so a person can help, and reset your "
       "password with &quot;Forgot password?&quot; on the sign-in page.</p>\n" +
           safetyHTML},
      {"purge_near", "Your Velkin account will be removed on December 12, 2026",
       "Your Velkin account was deleted on November 12, 2026. It will be removed for good, with everything in "
       "it, on December 12, 2026 at 14:05 UTC.\n"
       "\n"
       "To keep it, sign in at https://account.velkin.example/signin before then and choose \"Restore my "
       "account\".\n"
       "\n"
       "If you meant to delete it, there is nothing more to do.\n"
       "\n" + questionsText + "\n" + safetyText,
       "Your Velkin account will be removed on December 12, 2026",
       "<p>Your Velkin account was deleted on November 12, 2026. It will be removed for good, with everything "
       "in it, on December 12, 2026 at 14:05 UTC.</p>\n"
       "<p>To keep it, sign in at <a href=\"https://account.velkin.example/signin\">"
       "https://account.velkin.example/signin</a> before then and choose &quot;Restore my account&quot;.</p>\n"
       "<p>If you meant to delete it, there is nothing more to do.</p>\n" +
           questionsHTML + safetyHTML},
      {"account_restored", "Your Velkin account was restored",
       "Your Velkin account was restored on November 20, 2026 at 09:12 UTC. Everything in it is back, and it "
       "will not be removed.\n"
       "\n"
       "Your places in shared workspaces did not come back: a teammate can invite you again. Your display name "
       "was cleared when the account was deleted; ask your assistant to set it again.\n"
       "\n"
       "Your account: https://account.velkin.example/\n"
       "\n"
       "If you did not restore your account, reply to this email now so a person can help, and reset your "
       "password with \"Forgot password?\" on the sign-in page.\n"
       "\n" + safetyText,
       "Your Velkin account was restored",
       "<p>Your Velkin account was restored on November 20, 2026 at 09:12 UTC. Everything in it is back, and it "
       "will not be removed.</p>\n"
       "<p>Your places in shared workspaces did not come back: a teammate can invite you again. Your display "
       "name was cleared when the account was deleted; ask your assistant to set it again.</p>\n"
       "<p>Your account: <a href=\"https://account.velkin.example/\">https://account.velkin.example/</a></p>\n"
       "<p>If you did not restore your account, reply to this email now so a person can help, and reset your "
       "password with &quot;Forgot password?&quot; on the sign-in page.</p>\n" +
           safetyHTML},
      {"interview_finished", "Business interview finished: account 00000000-0000-4000-8000-000000000000",
       "The business interview of account 00000000-0000-4000-8000-000000000000 was finished on November 12, "
       "2026 at 14:05 UTC.\n"
       "\n"
       "Read it with:\n"
       "velkin-server interview-show -account 00000000-0000-4000-8000-000000000000 -operator <your name>\n"
       "\n"
       "--\n"
       "Sent by the Velkin server to the Pelgra team. The answers stay in Velkin.\n",
       "Business interview finished: account 00000000-0000-4000-8000-000000000000",
       "<p>The business interview of account 00000000-0000-4000-8000-000000000000 was finished on November 12, "
       "2026 at 14:05 UTC.</p>\n"
       "<p>Read it with:<br>\n"
       "velkin-server interview-show -account 00000000-0000-4000-8000-000000000000 -operator &lt;your "
       "name&gt;</p>\n"
       "<p>--<br>\n"
       "Sent by the Velkin server to the Pelgra team. The answers stay in Velkin.</p>\n"},
  };
}

class MailRender : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the first test of the suite, so the tests below read
  // mailKinds() after buildMail() has run.
  static void SetUpTestSuite() { buildMail(); }
};

TEST_F(MailRender, EachKindWithItsSampleValues) {
  const auto all = goldens();
  // Stops the test on a difference, because the loop uses one index for both lists. It also makes
  // a kind added without a golden fail here.
  ASSERT_EQ(all.size(), mailKinds().size());
  for (size_t i = 0; i < all.size(); ++i) {
    const Golden& g = all[i];
    const Kind& k = mailKinds()[i];
    // Adds the code to each failure message in this round. Without it, a failed comparison would
    // not tell which of the kinds it belongs to.
    SCOPED_TRACE(g.code);
    // A wrong order ends the test at once, since the comparisons that follow would set one kind's
    // email against another kind's golden.
    ASSERT_EQ(k.Code, g.code);
    const auto e = k.Render(k.Synthetic());
    // Must be an ASSERT: the lines below dereference the result, and that needs a value. On
    // failure the error's own text is printed.
    ASSERT_TRUE(e) << e.error().text();
    // Compared without onSite, as no golden subject contains a link.
    EXPECT_EQ(e->Subject, g.subject);
    EXPECT_EQ(e->Text, onSite(g.text));
    EXPECT_EQ(e->HTML, onSite(page(g.title, g.paragraphs)));
    EXPECT_EQ(e->From, "Velkin <no-reply@velkin.example>");
    EXPECT_EQ(e->ReplyTo, "support@velkin.example");
    // Compares the whole map, so an additional header fails the test as surely as a missing one.
    EXPECT_EQ(e->Headers, (std::map<std::string, std::string>{{"Auto-Submitted", "auto-generated"}}));
    EXPECT_EQ(e->Version, 1);
  }
}

// The sender's address is one value; the header map is new for every e-mail.
TEST_F(MailRender, EveryEmailHasItsOwnHeaders) {
  const Kind& k = mailKinds()[0];
  auto first = k.Render(k.Synthetic());
  ASSERT_TRUE(first);
  // Changes the first email after it was rendered. If both emails shared one map, this entry would
  // turn up in the second and its size would be 2.
  first.value().Headers["X-Extra"] = "1";
  const auto second = k.Render(k.Synthetic());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Headers.size(), 1u);
}

TEST_F(MailRender, SandboxedPrefixesTheSubjectOnly) {
  // Index 3 is purge_near in the order of the goldens. Its subject carries a date, which the
  // expected strings below repeat.
  const Kind& k = mailKinds()[3];
  const auto e = k.Render(k.Synthetic());
  ASSERT_TRUE(e);
  const Email once = e->Sandboxed();
  // Sandboxing an email that is already sandboxed adds the prefix again. The test fixes this:
  // there is no check for a prefix that is already there.
  const Email twice = once.Sandboxed();
  EXPECT_EQ(once.Subject, "[Sandbox] Your Velkin account will be removed on December 12, 2026");
  EXPECT_EQ(twice.Subject, "[Sandbox] [Sandbox] Your Velkin account will be removed on December 12, 2026");
  EXPECT_EQ(twice.HTML, e->HTML);
  // The title inside the HTML keeps the plain subject, because the prefix goes on the Subject
  // field and the body is not rendered again.
  EXPECT_NE(twice.HTML.find("<title>Your Velkin account will be removed on December 12, 2026</title>"),
            std::string::npos);
  EXPECT_EQ(twice.Text, e->Text);
  EXPECT_EQ(twice.From, e->From);
  EXPECT_EQ(twice.Headers, e->Headers);
  // Checked last, after both calls, to show that Sandboxed() leaves the email it is called on as
  // it was.
  EXPECT_EQ(e->Subject, "Your Velkin account will be removed on December 12, 2026");
}

}  // namespace
}  // namespace velkin::mail
