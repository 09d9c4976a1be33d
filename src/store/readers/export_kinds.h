// The kinds of the account export: the record of one kind, its constructors, and the expressions
// the catalogue's kinds embed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text/pattern.h"
#include "store/readers/export_rows.h"
#include "store/readers/query_rows.h"

namespace velkin::store {

// What the export shows for the client identifier recorded on a row ("" when it names none).
using savedWith = std::function<std::string(std::string_view clientID)>;
// Takes the bytes of one encoded JSON object; an error stops the stream.
using emit = std::function<ErrorRef(std::string_view object)>;

using exportRead = std::function<Collected<exportRecord>(const base::Context&, queryer&, std::string_view account,
                                                         const savedWith&)>;
using exportStream =
    std::function<ErrorRef(const base::Context&, queryer&, std::string_view account, const savedWith&, const emit&)>;

struct exportKind {
  std::string name;
  std::string table;
  std::vector<std::string> fields;
  std::string query;  // a query kind's statement; $1 is the exporting account
  exportRead read;
  exportStream stream;
};

using exportPair = std::pair<std::string, std::string>;  // a field and its SQL expression

// PostgreSQL takes at most 100 arguments to json_build_object, so a kind has at most 50 fields.
inline constexpr size_t exportFieldLimit = 50;

// "^FROM ([a-z_]+) ", compiled by buildExportKinds.
extern base::Pattern exportTablePattern;

// Panics above exportFieldLimit pairs.
exportKind exportKindOf(std::string_view name, std::string_view table, std::string_view from,
                        const std::vector<exportPair>& pairs);
// The table is the first one the FROM clause names; panics when it names none first.
exportKind newExportKind(std::string_view name, std::string_view from, const std::vector<exportPair>& pairs);

// 'you' when the exporting account ($1) is among the item's assignees, 'another member' when only
// others are, NULL when none.
std::string exportAssignees(std::string_view kind, std::string_view item);

// One kind of the mail table as the store reads it.
struct mailKindEntry {
  std::string code;
  bool switchable = false;  // the account may switch it off
  bool on = false;          // its class is "on"
};

// A copy of the mail kind table, in its order, given at start-up after mail's own build and before
// buildStore.
void setMailKinds(std::vector<mailKindEntry> kinds);
// The VALUES rows (kind, enabled, position) of the switchable kinds, positions counted over the whole
// table; panics when the table was not given or has no switchable kind.
std::string switchableMailKinds();

// Compiles exportTablePattern; idempotent.
void buildExportTablePattern();

}  // namespace velkin::store
