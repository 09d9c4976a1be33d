#include "mail/instant_range.h"
#include "mail/kind.h"

namespace velkin::mail {

Result<base::Timestamp> SendBy::Deadline(base::Timestamp eventAt, base::Timestamp purgeAfter) const {
  if (AtPurge) {
    if (purgeAfter.isZero()) return errPurgeMissing;
    if (!shownInstant(purgeAfter)) return errInstantOutOfRange;
    return purgeAfter;
  }
  if (eventAt.isZero()) return errEventMissing;
  if (!shownInstant(eventAt)) return errInstantOutOfRange;
  // Both bounds less the event instant fit in 64 bits, so the comparisons cannot overflow.
  const int64_t after = After.count();
  if (after > lastShownSecond - eventAt.seconds || after < firstShownSecond - eventAt.seconds)
    return errInstantOutOfRange;
  base::Timestamp at = eventAt;
  at.seconds += after;
  return at;
}

}  // namespace velkin::mail
