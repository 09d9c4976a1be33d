/*
 * Reads the export rows that are shaped in the program, one fixed statement for each kind of row.
 * Every reader hands its statement and a scan function to readRows, which runs the query and
 * collects the rows. Columns and destinations are paired by position, so a change to a SELECT list
 * needs the same change in the destination array of its reader. The client identifier is not
 * stored as read: it goes through the caller's saved function first.
 */
#include "store/readers/export_readers.h"

namespace velkin::store {

namespace {

template <typename Row>
Collected<Row> readRows(const base::Context& ctx, queryer& q, std::string_view sql, std::string_view account,
                        const std::function<ErrorRef(scanner&, Row&)>& scanRow) {
  QueryResult result = q.Query(ctx, sql, {std::string(account)});
  // The error is checked before the row set is dereferenced, because a failed query comes back
  // from pgQueryer with a null row set.
  if (result.error) return {{}, result.error};
  return collectRows<Row>(*result.rows, scanRow);
}

// COALESCE turns a hook without a matching application into '', since the client is scanned into a
// plain string and a NULL there would fail the scan.
constexpr std::string_view hookStatement =
    "SELECT h.moment,h.position,h.body,h.revision,h.updated_at,COALESCE((SELECT ca.client_id FROM "
    "calling_applications ca WHERE ca.id=h.application_id),'') FROM personal_hooks h WHERE h.account_id=$1 ORDER BY "
    "h.moment,h.position";

// The ::text casts matter: pgQueryer reads a string from text types alone and would refuse a uuid
// or date column. Ordering by id after created_at settles the order of memories made at the same
// instant.
constexpr std::string_view memoryStatement =
    "SELECT m.id::text,m.family_id::text,m.replaces_id::text,m.content,m.source,m.decay,m.until::text,m.state,"
    "m.confirmed_at,m.created_at,m.replaced_at,m.forgotten_at,m.revision, COALESCE((SELECT ca.client_id FROM "
    "calling_applications ca WHERE ca.id=m.application_id),'') FROM memories m WHERE m.account_id=$1 ORDER BY "
    "m.created_at,m.id";

// The cast to text[] gives the one array type that pgQueryer decodes into a list of strings.
constexpr std::string_view portraitStatement =
    "SELECT p.state,p.content,p.drew_on::text[],p.written_at,p.cleared_at,p.revision, COALESCE((SELECT ca.client_id "
    "FROM calling_applications ca WHERE ca.id=p.application_id),'') FROM memory_portraits p WHERE p.account_id=$1";

// The inner join leaves out a row whose application does not exist, so client_id needs no fallback
// here as it does in the other statements.
constexpr std::string_view applicationStatement =
    "SELECT ca.client_id,aa.first_seen_at FROM account_applications aa JOIN calling_applications ca ON "
    "ca.id=aa.application_id WHERE aa.account_id=$1 ORDER BY aa.first_seen_at,aa.application_id";

}  // namespace

Collected<exportHookRow> exportHookRows(const base::Context& ctx, queryer& q, std::string_view account,
                                        const savedWith& saved) {
  return readRows<exportHookRow>(ctx, q, hookStatement, account, [&](scanner& s, exportHookRow& r) -> ErrorRef {
    // A 16-bit destination matches a smallint column and nothing wider; the value is then widened
    // into the int of the row.
    std::int16_t position = 0;
    std::string client;
    const Destination d[] = {&r.Moment, &position, &r.Text, &r.Revision, &r.UpdatedAt, &client};
    if (ErrorRef e = s.Scan(d)) return e;
    r.Position = position;
    // The client is filled by the scan, so this call has to come after it. An empty client is
    // passed on too, and the function decides what to show for it.
    r.SavedWith = saved(client);
    return nullptr;
  });
}

Collected<exportMemoryRow> exportMemoryRows(const base::Context& ctx, queryer& q, std::string_view account,
                                            const savedWith& saved) {
  return readRows<exportMemoryRow>(ctx, q, memoryStatement, account, [&](scanner& s, exportMemoryRow& r) -> ErrorRef {
    std::string client;
    // The order is that of the SELECT list. The optional fields take a NULL as absent; a NULL for
    // any of the others, such as Source or State, ends the read with an error.
    const Destination d[] = {&r.ID,          &r.FamilyID,  &r.ReplacesID, &r.Content,     &r.Source,
                             &r.Decay,       &r.Until,     &r.State,      &r.ConfirmedAt, &r.CreatedAt,
                             &r.ReplacedAt,  &r.ForgottenAt, &r.Revision, &client};
    if (ErrorRef e = s.Scan(d)) return e;
    r.SavedWith = saved(client);
    return nullptr;
  });
}

Collected<exportPortraitRow> exportPortraitRows(const base::Context& ctx, queryer& q, std::string_view account,
                                                const savedWith& saved) {
  return readRows<exportPortraitRow>(ctx, q, portraitStatement, account,
                                     [&](scanner& s, exportPortraitRow& r) -> ErrorRef {
                                       std::optional<std::vector<std::string>> drewOn;
                                       std::string client;
                                       const Destination d[] = {&r.State,     &r.Content,  &drewOn, &r.WrittenAt,
                                                                &r.ClearedAt, &r.Revision, &client};
                                       if (ErrorRef e = s.Scan(d)) return e;
                                       // A NULL array becomes an empty list, so the row does not
                                       // tell a portrait with no recorded sources from one with an
                                       // empty list.
                                       r.DrewOn = drewOn ? std::move(*drewOn) : std::vector<std::string>{};
                                       r.SavedWith = saved(client);
                                       return nullptr;
                                     });
}

Collected<exportApplicationRow> exportApplicationRows(const base::Context& ctx, queryer& q, std::string_view account,
                                                      const savedWith& saved) {
  return readRows<exportApplicationRow>(ctx, q, applicationStatement, account,
                                        [&](scanner& s, exportApplicationRow& r) -> ErrorRef {
                                          std::string client;
                                          // Here the client is the first column, not the last as
                                          // in the other statements.
                                          const Destination d[] = {&client, &r.FirstSeenAt};
                                          if (ErrorRef e = s.Scan(d)) return e;
                                          r.Application = saved(client);
                                          return nullptr;
                                        });
}

}  // namespace velkin::store
