// The query interface over a libpq connection. Rows come one at a time (single-row mode) in the
// binary format, so a scan does not depend on the session's date style or time zone.
#pragma once

#include <libpq-fe.h>

#include "store/readers/query_rows.h"

namespace velkin::store {

class pgQueryer final : public queryer {
 public:
  // The connection stays the caller's; one statement runs on it at a time.
  explicit pgQueryer(PGconn* conn) : conn_(conn) {}
  QueryResult Query(const base::Context& ctx, std::string_view sql, const std::vector<Argument>& args) override;
  std::unique_ptr<scanner> QueryRow(const base::Context& ctx, std::string_view sql,
                                    const std::vector<Argument>& args) override;

 private:
  PGconn* conn_;
};

// One column of the current row into one destination, from its binary value.
ErrorRef scanColumn(PGresult* result, int row, int column, const Destination& destination);

}  // namespace velkin::store
