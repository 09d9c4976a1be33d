#include "mail/built.h"
#include "mail/kind.h"

namespace velkin::mail {

bool Kind::Switchable() const { return Audience == audienceAccount && Class != classAlways; }

// By code first, then by the purge-bound send-by, then by audience.
Values Kind::Synthetic() const {
  const Samples& s = samples();
  if (Code == "account_restored") return {s.sampleRestoredAt, {}, {}};
  if (SendBy.AtPurge) return {s.sampleEventAt, s.samplePurgeAfter, {}};
  if (Audience == audienceTeam) return {s.sampleEventAt, {}, s.sampleAccountID};
  return {s.sampleEventAt, {}, {}};
}

}  // namespace velkin::mail
