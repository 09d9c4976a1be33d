/*
 * Builds the table of e-mail kinds together with the wording of each. Small helpers make spans,
 * spans form lines, lines form blocks, and one function per kind joins a subject with its blocks.
 * The wording is fixed here, while dates and the account id are only named by field and get their
 * values when a kind is rendered. buildKinds then packs each template with its audience, class and
 * send-by, in the order that gives each kind its index.
 */
#include "mail/kinds.h"

#include <chrono>
#include <string>

#include "mail/settings.h"

namespace velkin::mail {

namespace {

// The span owns a copy, so the text passed in need not outlive the call.
span text(std::string_view t) { return {fieldText, std::string(t)}; }

// A link to a path of the account site.
span link(std::string_view path) {
  // Nothing is put between the two parts, so the path must bring its own leading slash:
  // link("/ready") gives the site's address followed by /ready. The result is both the words and
  // the target of the link.
  std::string address;
  address.reserve(accountSite.size() + path.size());
  address += accountSite;
  address += path;
  return {fieldLink, std::move(address)};
}

// No value exists yet when the table is built, so these spans carry just the field; the Values
// handed to Render supply the rest each time.
span eventDate() { return {fieldEventDate, {}}; }
span eventTime() { return {fieldEventTime, {}}; }
span purgeDate() { return {fieldPurgeDate, {}}; }
span purgeTime() { return {fieldPurgeTime, {}}; }
span accountID() { return {fieldAccountID, {}}; }

// A block of one line becomes a paragraph with no line break inside it.
block one(line l) { return {std::move(l)}; }

block questionsBlock() {
  return one({text("Questions? Reply to this email and a person on the Pelgra team will answer.")});
}

// Four lines in one block stay one paragraph: the page puts three breaks between them, and the
// plain text sets no empty line among them.
block switchableFooter() {
  return {
      {text("--")},
      {text("You get this email because it is turned on for your Velkin account.")},
      {text("Choose which emails you get: "), link("/notifications")},
      {text("Reply to this email to reach a person on the Pelgra team.")},
  };
}

// Goes with the account kinds of class "always". They cannot be switched off, so the link is
// offered for seeing the emails and not for choosing them.
block safetyFooter() {
  return {
      {text("--")},
      {text("Velkin sends this email to every account, because it is about your account's safety. "
            "See the emails Velkin sends:")},
      {link("/notifications")},
      {text("Reply to this email to reach a person on the Pelgra team.")},
  };
}

block teamFooter() {
  return {
      {text("--")},
      {text("Sent by the Velkin server to the Pelgra team. The answers stay in Velkin.")},
  };
}

// Shows EventAt alone, so it renders with the other values unset. The page test counts its six
// blocks, the four footer lines and the two links, so a change in their number must be made there
// too.
template_ welcome() {
  return {
      {text("Welcome to Velkin")},
      {
          one({text("Your Velkin account was created on "), eventDate(), text(".")}),
          one({text("Velkin is the memory that lets your assistants act meaningfully: they know your goals, "
                    "your work and how you like things done, in every assistant you connect.")}),
          one({text("To start, open Claude or ChatGPT with Velkin connected and say \"take me through "
                    "Velkin's setup\". Your assistant takes you through it, one step at a time.")}),
          one({text("The steps to get ready, and how to connect each assistant, are on your account page: "),
               link("/ready")}),
          questionsBlock(),
          switchableFooter(),
      },
  };
}

// Spans are joined with nothing between them, so the blank before a date and the comma after it
// belong to the neighbouring texts.
template_ setupWorkAdded() {
  return {
      {text("Your setup work from Pelgra is in Velkin")},
      {
          one({text("On "), eventDate(),
               text(", the Pelgra team added your setup work to your Velkin account, as you agreed.")}),
          one({text("Your assistant has it now. Open Claude or ChatGPT with Velkin connected and say \"show me "
                    "my setup work\". Read the plan together and approve it before anything is built; your "
                    "assistant asks you for the details it needs, one at a time.")}),
          one({text("Your account: "), link("/")}),
          questionsBlock(),
          switchableFooter(),
      },
  };
}

// Needs both instants, the deletion as EventAt and the end of the restore period as PurgeAfter.
// The latter is also the send-by of this kind.
template_ deletionRequested() {
  return {
      {text("Your Velkin account was deleted")},
      {
          one({text("Your Velkin account was deleted on "), eventTime(), text(".")}),
          one({text("You can restore it until "), purgeTime(), text(". Sign in at "), link("/signin"),
               text(" with the same login and choose \"Restore my account\". Your account and everything in "
                    "it come back. Places in shared workspaces do not: a teammate can invite you again.")}),
          one({text("After that time, your account and its data are removed for good.")}),
          one({text("If you did not delete your account, reply to this email now so a person can help, and "
                    "reset your password with \"Forgot password?\" on the sign-in page.")}),
          safetyFooter(),
      },
  };
}

// The subject itself shows a value, so with PurgeAfter unset rendering fails before a block is
// looked at. For a purge at 2026-12-12T14:05:00Z the subject ends in "December 12, 2026", and the
// body adds "at 14:05 UTC".
template_ purgeNear() {
  return {
      {text("Your Velkin account will be removed on "), purgeDate()},
      {
          one({text("Your Velkin account was deleted on "), eventDate(),
               text(". It will be removed for good, with everything in it, on "), purgeTime(), text(".")}),
          one({text("To keep it, sign in at "), link("/signin"),
               text(" before then and choose \"Restore my account\".")}),
          one({text("If you meant to delete it, there is nothing more to do.")}),
          questionsBlock(),
          safetyFooter(),
      },
  };
}

// EventAt is here the instant of the restoring, not of the deletion.
template_ accountRestored() {
  return {
      {text("Your Velkin account was restored")},
      {
          one({text("Your Velkin account was restored on "), eventTime(),
               text(". Everything in it is back, and it will not be removed.")}),
          one({text("Your places in shared workspaces did not come back: a teammate can invite you again. Your "
                    "display name was cleared when the account was deleted; ask your assistant to set it "
                    "again.")}),
          one({text("Your account: "), link("/")}),
          one({text("If you did not restore your account, reply to this email now so a person can help, and "
                    "reset your password with \"Forgot password?\" on the sign-in page.")}),
          safetyFooter(),
      },
  };
}

// The account id stands in the subject and inside a command line meant for copying, which is why
// an id with a blank, a line break or a semicolon must fail to render. The angle brackets around
// "your name" are literal text, escaped only in the page.
template_ interviewFinished() {
  return {
      {text("Business interview finished: account "), accountID()},
      {
          one({text("The business interview of account "), accountID(), text(" was finished on "), eventTime(),
               text(".")}),
          {
              {text("Read it with:")},
              {text("velkin-server interview-show -account "), accountID(), text(" -operator <your name>")},
          },
          teamFooter(),
      },
  };
}

// 168 hours, kept as 604800 seconds.
constexpr std::chrono::seconds sevenDays = std::chrono::hours(168);

// The members are filled by position, so this list must follow their order in Kind. The 1 is the
// version, which Render copies into the e-mail.
Kind kind(std::string_view code, std::string_view audience, std::string_view cls, SendBy sendBy,
          template_ t) {
  return {std::string(code), std::string(audience), std::string(cls), sendBy, 1, std::move(t)};
}

}  // namespace

// The store keeps a kind's index, so moving or removing an entry, or putting one in between, would
// make kept indexes point at another kind. A new kind belongs at the end.
std::vector<Kind> buildKinds() {
  const SendBy afterEvent{false, sevenDays};
  const SendBy atPurge{true, std::chrono::seconds{0}};
  std::vector<Kind> kinds;
  kinds.reserve(6);
  kinds.push_back(kind("welcome", audienceAccount, classOn, afterEvent, welcome()));
  kinds.push_back(kind("setup_work_added", audienceAccount, classOn, afterEvent, setupWorkAdded()));
  kinds.push_back(kind("deletion_requested", audienceAccount, classAlways, atPurge, deletionRequested()));
  kinds.push_back(kind("purge_near", audienceAccount, classAlways, atPurge, purgeNear()));
  // Cannot be switched off, yet counts from the event: its sample values hold no purge instant to
  // count from.
  kinds.push_back(kind("account_restored", audienceAccount, classAlways, afterEvent, accountRestored()));
  kinds.push_back(kind("interview_finished", audienceTeam, classAlways, afterEvent, interviewFinished()));
  return kinds;
}

}  // namespace velkin::mail
