#include "mail/kind.h"

namespace velkin::mail {

Result<base::Timestamp> SendBy::Deadline(base::Timestamp eventAt, base::Timestamp purgeAfter) const {
  if (AtPurge) {
    if (purgeAfter.isZero()) return errPurgeMissing;
    return purgeAfter;
  }
  if (eventAt.isZero()) return errEventMissing;
  base::Timestamp at = eventAt;
  at.seconds += After.count();
  return at;
}

}  // namespace velkin::mail
