// The readers of the export kinds whose rows are shaped in the program: personal hooks, memories,
// the memory portrait and calling applications. Each runs one statement with the account as $1 and
// gives every row, or the store's error and no rows.
#pragma once

#include "store/readers/export_kinds.h"

namespace velkin::store {

Collected<exportHookRow> exportHookRows(const base::Context& ctx, queryer& q, std::string_view account,
                                        const savedWith& saved);
Collected<exportMemoryRow> exportMemoryRows(const base::Context& ctx, queryer& q, std::string_view account,
                                            const savedWith& saved);
Collected<exportPortraitRow> exportPortraitRows(const base::Context& ctx, queryer& q, std::string_view account,
                                                const savedWith& saved);
Collected<exportApplicationRow> exportApplicationRows(const base::Context& ctx, queryer& q, std::string_view account,
                                                      const savedWith& saved);

// A reader as the read field of a kind.
template <typename Row>
exportRead asExportRead(Collected<Row> (*reader)(const base::Context&, queryer&, std::string_view, const savedWith&)) {
  return [reader](const base::Context& ctx, queryer& q, std::string_view account, const savedWith& saved) {
    Collected<Row> rows = reader(ctx, q, account, saved);
    Collected<exportRecord> out{{}, rows.error};
    out.records.reserve(rows.records.size());
    for (Row& r : rows.records) out.records.emplace_back(std::move(r));
    return out;
  };
}

}  // namespace velkin::store
