// The caller's recent items: the table of each kind of item, and per kind the statement that lists
// the recent readable items, in every workspace or in one.
#pragma once

#include <map>
#include <string>

namespace velkin::store {

struct RecentItemStatements {
  std::map<std::string, std::string, std::less<>> itemTables;
  std::map<std::string, std::string, std::less<>> recentItemsOf;  // $1 account, $2 workspace or '', $3 limit
};

// Filled by buildRecentItemStatements.
const RecentItemStatements& recentItemStatements();
// Idempotent.
void buildRecentItemStatements();

}  // namespace velkin::store
