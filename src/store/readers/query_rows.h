// The store client's query interface as the export readers use it: a queryer runs a statement and
// gives a row set, a row set is walked and each row scanned into destinations, and a collector
// gathers the rows into records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/process/context.h"
#include "base/time/timestamp.h"
#include "store/refusals/errors.h"

namespace velkin::store {

// Where one column goes. A NULL goes only into an optional.
using Destination =
    std::variant<std::string*, std::optional<std::string>*, bool*, std::optional<bool>*, std::int16_t*, std::int32_t*,
                 std::int64_t*, base::Timestamp*, std::optional<base::Timestamp>*, std::vector<std::string>*,
                 std::optional<std::vector<std::string>>*>;

// A statement argument: text, or NULL.
using Argument = std::optional<std::string>;

// The client's "no rows in result set".
extern constinit const PlainError errNoRows;

class scanner {
 public:
  virtual ~scanner() = default;
  // Fills one destination a column, in order; the count must match.
  virtual ErrorRef Scan(std::span<const Destination> destinations) = 0;
};

class rowSet : public scanner {
 public:
  // Moves to the next row; false at the end or on a failure (then Err tells).
  virtual bool Next() = 0;
  // Ends the iteration; safe to call more than once.
  virtual void Close() = 0;
  // The failure that ended the iteration, none on a clean end.
  virtual ErrorRef Err() const = 0;
};

struct QueryResult {
  std::unique_ptr<rowSet> rows;  // set when error is not
  ErrorRef error;
};

class queryer {
 public:
  virtual ~queryer() = default;
  virtual QueryResult Query(const base::Context& ctx, std::string_view sql, const std::vector<Argument>& args) = 0;
  // One row; its Scan gives errNoRows when there is none.
  virtual std::unique_ptr<scanner> QueryRow(const base::Context& ctx, std::string_view sql,
                                            const std::vector<Argument>& args) = 0;
};

// Closes a row set on every way out.
class closeOnExit {
 public:
  explicit closeOnExit(rowSet& rows) : rows_(rows) {}
  ~closeOnExit() { rows_.Close(); }
  closeOnExit(const closeOnExit&) = delete;
  closeOnExit& operator=(const closeOnExit&) = delete;

 private:
  rowSet& rows_;
};

template <typename Record>
struct Collected {
  std::vector<Record> records;
  ErrorRef error;  // set: records is empty
};

// One fresh record a row, scanned and shaped by the function; a scan failure, or a failure that
// ended the iteration, gives no records. The row set is closed on every path.
template <typename Record>
Collected<Record> collectRows(rowSet& rows, const std::function<ErrorRef(scanner&, Record&)>& scanRow) {
  closeOnExit closing(rows);
  std::vector<Record> out;
  while (rows.Next()) {
    Record r{};
    if (ErrorRef e = scanRow(rows, r)) return {{}, e};
    out.push_back(std::move(r));
  }
  rows.Close();
  if (ErrorRef e = rows.Err()) return {{}, e};
  return {std::move(out), nullptr};
}

}  // namespace velkin::store
