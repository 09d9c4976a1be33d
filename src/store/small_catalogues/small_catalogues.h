// The store's small package values: word sets and label maps, key patterns, the tables of row
// ownership and leaving, the statements that list who may not change an item, and the decay classes
// of remembered facts. Built once at start-up, read-only afterwards.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "base/text/pattern.h"
#include "base/time/timestamp.h"
#include "store/rules/scope.h"

namespace velkin::store {

template <typename V>
using TextMap = std::map<std::string, V, std::less<>>;
using TextSet = std::set<std::string, std::less<>>;

// Who owns a row of a table, as seen by $1, on the row x.
struct ownership {
  std::string from;     // the table with the alias x
  std::string own;      // $1 owns the row x
  ScopeConstructor scope = nullptr;
  std::string project;  // the row's project id as text, or the empty literal
};

// Whether $1 may leave with a row x of a table.
struct leaveRule {
  std::string noun;
  std::string leaves;
};

extern base::Timestamp abandonedSignupsCutoff;
extern TextSet addressRefreshWords;
extern TextSet addressRefreshPlanWords;
// $1 the item, $2 a text array of accounts: those that may not change it.
extern TextMap<std::string> listUnableToChange;
extern TextMap<std::string> statusLabels;
extern base::Pattern interviewKeyPattern;
extern base::Pattern uuidPattern;
extern TextMap<std::string> kindTables;
extern TextMap<ownership> ownershipByTable;
extern TextMap<leaveRule> leaveRules;
extern TextSet followingTables;
extern base::Pattern mailKeyPattern;
extern std::string newestFirstLimit;
extern TextMap<std::string> memberWorkKinds;
extern TextMap<std::string> memberWorkNames;
extern TextMap<std::chrono::hours> memoryDecay;
extern TextMap<std::string> templateOutcomes;
extern TextMap<std::string> templateOutcomeClauses;
extern base::Pattern templateKeyPattern;
extern TextMap<std::string> webSessionAreas;

// The first of the small values, built before the guards' patterns.
void buildSignupCutoff();
// The rest, in their order, with the preview map, the text screens and the prepared errors among
// them; the assignee tables are built right before listUnableToChange. Idempotent.
void buildSmallCatalogues();

}  // namespace velkin::store
