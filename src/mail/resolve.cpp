#include "mail/built.h"
#include "mail/kind.h"
#include "mail/link.h"

namespace velkin::mail {

Result<std::vector<piece>> resolve(const line& l, const Values& values) {
  std::vector<piece> pieces;
  pieces.reserve(l.size());
  for (const span& s : l) {
    switch (s.field) {
      case fieldText:
        pieces.push_back({s.text, {}});
        break;
      case fieldLink:
        if (!secureAddress(s.text)) return errLinkInsecure;
        pieces.push_back({s.text, s.text});
        break;
      case fieldEventDate:
      case fieldEventTime:
        if (values.EventAt.isZero()) return errEventMissing;
        pieces.push_back({format(values.EventAt, s.field == fieldEventTime), {}});
        break;
      case fieldPurgeDate:
      case fieldPurgeTime:
        if (values.PurgeAfter.isZero()) return errPurgeMissing;
        pieces.push_back({format(values.PurgeAfter, s.field == fieldPurgeTime), {}});
        break;
      case fieldAccountID:
        if (values.AccountID.empty()) return errAccountMissing;
        if (!idPattern().matchesWhole(values.AccountID)) return errAccountInvalid;
        pieces.push_back({values.AccountID, {}});
        break;
    }
  }
  return pieces;
}

}  // namespace velkin::mail
