/*
 * Turns one template line into pieces of text, with an address on those that are links. Spans are
 * taken in order, and fixed text passes through while dates and the account ID are filled in from
 * the values. The first missing or refused value ends the work with its error, so a caller never
 * gets half a line.
 */
#include "mail/built.h"
#include "mail/kind.h"
#include "mail/link.h"

namespace velkin::mail {

namespace {

constexpr Error ok{std::string_view{}};

// Appends the instant as text; missing when it is unset.
Error instantPiece(std::vector<piece>& pieces, base::Timestamp instant, Error missing, bool withTime) {
  if (instant.isZero()) return missing;
  auto shown = format(instant, withTime);
  if (!shown) return shown.error();
  pieces.push_back({std::move(shown.value()), {}});
  return ok;
}

}  // namespace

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
        // One case serves two fields: the comparison passes true for the time variant, so the date
        // variant leaves the time out.
        if (Error e = instantPiece(pieces, values.EventAt, errEventMissing, s.field == fieldEventTime); e != ok)
          return e;
        break;
      case fieldPurgeDate:
      case fieldPurgeTime:
        if (Error e = instantPiece(pieces, values.PurgeAfter, errPurgeMissing, s.field == fieldPurgeTime); e != ok)
          return e;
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
