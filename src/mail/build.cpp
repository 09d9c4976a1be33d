/*
 * Builds the mail package's shared values once and lends them out by const reference. buildMail
 * fills a single static record, checking the sample id and the kind table on the way, and marks it
 * done at the end. The accessors reach that record through ready, which panics until then. Nothing
 * here locks, so buildMail must return before other threads read.
 */
#include "mail/build.h"

#include <chrono>
#include <set>

#include "base/panic/panic.h"
#include "mail/built.h"
#include "mail/kinds.h"
#include "mail/link.h"
#include "mail/page.h"
#include "mail/settings.h"

namespace velkin::mail {

namespace {

struct Built {
  bool done = false;
  Samples samples;
  base::Pattern idPattern;
  std::vector<Kind> kinds;
};

Built& built() {
  // Constructed on the first call, so use does not depend on the initialisation order of statics
  // in other files.
  static Built b;
  return b;
}

const Built& ready() {
  const Built& b = built();
  if (!b.done) base::panic("mail: the mail package is read before buildMail");
  return b;
}

base::Timestamp utc(std::chrono::sys_days day, std::chrono::minutes clock) {
  base::Timestamp t;
  t.seconds = std::chrono::duration_cast<std::chrono::seconds>((day + clock).time_since_epoch()).count();
  return t;
}

Samples makeSamples() {
  using namespace std::chrono;
  Samples s;
  s.sampleRestoredAt = utc(2026y / November / 20, 9h + 12min);
  s.sampleEventAt = utc(2026y / November / 12, 14h + 5min);
  // Thirty days after the sample event, with the restore falling between them.
  s.samplePurgeAfter = utc(2026y / December / 12, 14h + 5min);
  s.sampleAccountID = "00000000-0000-4000-8000-000000000000";
  return s;
}

void checkLinks(const Kind& k, const line& l) {
  for (const span& s : l) {
    // A link span's text is itself the address, so that is what gets checked.
    if (s.field == fieldLink && !secureAddress(s.text)) {
      base::panic("mail: the " + k.Code + " email links to an address that is not https: " + s.text);
    }
  }
}

void checkKinds(const std::vector<Kind>& kinds) {
  // The empty test goes first because back() on an empty string is undefined.
  if (accountSite.empty() || accountSite.back() == '/') {
    base::panic("mail: the account site's address is empty or ends in a slash");
  }
  if (kinds.empty()) base::panic("mail: the kind table is empty");
  std::set<std::string> codes;
  for (const Kind& k : kinds) {
    if (!codes.insert(k.Code).second) base::panic("mail: the kind " + k.Code + " is listed twice");
    checkLinks(k, k.template_.subject);
    for (const block& b : k.template_.blocks) {
      for (const line& l : b) checkLinks(k, l);
    }
  }
}

}  // namespace

void buildMail() {
  Built& b = built();
  if (b.done) return;
  b.samples = makeSamples();
  buildEmailPage();
  b.idPattern = base::Pattern::compile("mail", "account id", "^[A-Za-z0-9-]{1,100}$");
  if (!b.idPattern.matchesWhole(b.samples.sampleAccountID)) {
    base::panic("mail: the sample account id does not match the account id pattern");
  }
  b.kinds = buildKinds();
  checkKinds(b.kinds);
  // Set last, so the accessors refuse values until the checks have passed; buildKinds therefore
  // cannot call samples() or idPattern().
  b.done = true;
}

const std::vector<Kind>& mailKinds() { return ready().kinds; }
const Samples& samples() { return ready().samples; }
const base::Pattern& idPattern() { return ready().idPattern; }

}  // namespace velkin::mail
