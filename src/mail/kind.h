// The service's e-mail kinds: what each e-mail says, whom it is for, whether the account may switch
// it off and by when it goes out, and the rendering of a kind with its values into one e-mail.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "base/time/timestamp.h"
#include "mail/error.h"

namespace velkin::mail {

using Code = std::string;      // such as "welcome"
using Audience = std::string;  // "account" (the account holder) or "team" (the service's own team)
using Class = std::string;     // "on" (sent unless switched off) or "always" (every account gets it)

inline constexpr std::string_view audienceAccount = "account";
inline constexpr std::string_view audienceTeam = "team";
inline constexpr std::string_view classOn = "on";
inline constexpr std::string_view classAlways = "always";

// What a span shows. For every field but text and link the span's text plays no part.
enum field : int {
  fieldText = 0,       // the span's text
  fieldLink = 1,       // the span's text, a full address, as text and link target
  fieldEventDate = 2,  // EventAt as a date
  fieldEventTime = 3,  // EventAt as a date and time
  fieldPurgeDate = 4,  // PurgeAfter as a date
  fieldPurgeTime = 5,  // PurgeAfter as a date and time
  fieldAccountID = 6,  // AccountID
};

struct span {
  mail::field field = fieldText;
  std::string text;
};
using line = std::vector<span>;
using block = std::vector<line>;

// A kind's subject and paragraphs.
struct template_ {
  line subject;
  std::vector<block> blocks;
};

// A resolved span; Href is set for a link only.
struct piece {
  std::string Text;
  std::string Href;
};

// The data of the HTML page: paragraphs of lines of pieces.
struct page {
  std::string Subject;
  std::vector<std::vector<std::vector<piece>>> Blocks;
};

// The values a template may show; an instant is unset when it is the zero instant.
struct Values {
  base::Timestamp EventAt;
  base::Timestamp PurgeAfter;
  std::string AccountID;
};

// By when an e-mail of the kind must be sent.
struct SendBy {
  bool AtPurge = false;
  std::chrono::seconds After{0};

  // The purge instant when AtPurge, else the event instant plus After; the instant it counts from
  // must be set (errPurgeMissing, errEventMissing), and it and the deadline within the years 0 to
  // 9999 (errInstantOutOfRange).
  Result<base::Timestamp> Deadline(base::Timestamp eventAt, base::Timestamp purgeAfter) const;
};

// One rendered e-mail.
struct Email {
  std::string From;
  std::string ReplyTo;
  std::map<std::string, std::string> Headers;
  std::string Subject;
  std::string Text;
  std::string HTML;
  int Version = 0;

  // A copy whose subject is "[Sandbox] " and the subject; the HTML body is left as it is.
  Email Sandboxed() const;
};

struct Kind {
  mail::Code Code;
  mail::Audience Audience;
  mail::Class Class;
  mail::SendBy SendBy;
  int Version = 0;
  mail::template_ template_;

  // The e-mail of this kind with the values, or the first failure and no e-mail.
  Result<Email> Render(const Values& values) const;
  // The account may switch it off: audience "account" and class anything but "always".
  bool Switchable() const;
  // Sample values that fill every value the kind's template shows.
  Values Synthetic() const;
};

// The pieces of a line with the values, or the first failure.
Result<std::vector<piece>> resolve(const line& l, const Values& values);

// The instant in UTC: "November 12, 2026", with the time "November 12, 2026 at 09:12 UTC";
// errInstantOutOfRange outside the years 0 to 9999.
Result<std::string> format(base::Timestamp instant, bool withTime);

// The kind table in its fixed order (a kind's position is its index, which the store keeps).
// Read-only once buildMail has run; reading it before that panics.
const std::vector<Kind>& mailKinds();

}  // namespace velkin::mail
