// Verdict rows: one recorded outcome of a routine step on a day. The select list and conditions of
// the verdict statements, the scan of one verdict, the walk over a verdict query, and the streamed
// export of an account's verdicts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/time/timestamp.h"
#include "store/fragments/labels.h"
#include "store/readers/export_kinds.h"
#include "store/readers/query_rows.h"

namespace velkin::store {

struct Verdict {
  std::string ID;
  std::string StepID;
  std::string Date;
  std::string State;
  std::string Note;
  std::int64_t Revision = 0;
  std::optional<base::Timestamp> RecordedAt;  // the store's column may be NULL
  std::string TimezoneAtRecording;
  std::string DateSource;
  std::optional<base::Timestamp> UpdatedAt;  // the store's column may be NULL
  std::optional<AccountLabel> RecordedBy;
  std::optional<AccountLabel> ClearedBy;
  std::optional<base::Timestamp> ClearedAt;
  int Round = 0;  // left out of the JSON when 0
  // Working fields, never encoded.
  std::string status;
  bool withdrawn = false;
  int storedRound = 0;
};

json::Value verdictJSON(const Verdict& v);

struct exportVerdict {
  std::string ID;
  std::string StepID;
  std::string Day;
  std::string State;
  std::string Note;
  std::optional<base::Timestamp> RecordedAt;
  std::optional<std::string> ClearedBy;
  std::optional<base::Timestamp> ClearedAt;
  std::int64_t Revision = 0;
  int Round = 0;
};

json::Value exportVerdictJSON(const exportVerdict& v);

// The 15 columns of a verdict row c for the actor.
std::string verdictColumnsFor(std::string_view actor);
// verdictColumnsFor("$1"), built by buildVerdictColumns.
const std::string& verdictColumns();
// Idempotent.
void buildVerdictColumns();

// Conditions beginning " AND ": cleared verdicts only with clearedToo and only where $1 reads the step;
// the read rule, or with ownRows the read rule or $1's own verdicts.
std::string verdictRows(bool ownRows, bool clearedToo);

struct ScannedVerdict {
  Verdict verdict;
  ErrorRef error;
};

// The 15 columns into a Verdict, then the extra destinations. errNoRows gives errNotFound.
ScannedVerdict scanVerdict(scanner& s, std::span<const Destination> extra = {});

using verdictFn = std::function<ErrorRef(const Verdict&)>;

// Columns after the 15 and where they go, filled before fn sees the verdict.
struct verdictExtras {
  std::string columns;  // pasted after the verdict columns and a comma
  std::vector<Destination> destinations;
};

// "SELECT " verdictColumns [","extras] FROM conditions order, with $1 the account and then the extra
// arguments; fn for each verdict. The first failure ends the walk and is returned.
ErrorRef eachVerdict(const base::Context& ctx, queryer& q, std::string_view account, std::string_view from,
                     const verdictFn& fn, std::string_view conditions, std::string_view order,
                     const std::vector<Argument>& extraArgs = {}, const verdictExtras& extras = {});

// The account's verdicts, one compact JSON object each to emit, by day and id.
ErrorRef exportVerdictRows(const base::Context& ctx, queryer& q, std::string_view account, const savedWith& saved,
                           const emit& out);

}  // namespace velkin::store
