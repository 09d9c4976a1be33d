// The workspace feed's statements: the task history's columns and FROM, the change words of each
// kind of entry, who may be told of an entry, the columns of a feed row, and the people whose place
// on a category's access list an entry changed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velkin::store {

struct ActivityStatements {
  std::string activityColumns;
  std::string activityFrom;
  std::map<std::string, std::vector<std::string>, std::less<>> activityChanges;
  std::string audienceFilter;  // over the candidate row f; $7 the actor
  std::string listAudience;
  std::string listAddressable;
  std::string activityRowColumns;  // over the entry a, for $1
  std::string listCategoryListChanges;
};

// Filled by buildActivityStatements.
const ActivityStatements& activityStatements();
// Idempotent.
void buildActivityStatements();

}  // namespace velkin::store
