// Who is tied to an item and what access each has now, proposed grants that would not take
// effect, list entries the rules make redundant, and the sharing facts of a list of items.
#pragma once

#include <string>

#include "store/statements/sharing/statement_map.h"

namespace velkin::store {

// The item_access column of each kind's item: routine, goal, task, document, category.
extern StatementMap itemAccessColumns;
// $1 item ids -> item id, account id, 'write' or 'read'. template, project, routine, goal, task, document.
extern StatementMap listInvolvedAccess;
// $1 item ids, $2 account ids, $3 levels, in step -> item id, account id. project, routine, goal.
extern StatementMap listFailingGrants;
// $1 item ids, $2 the acting account as seer (not the template entry) -> item id, account id, level
// of each deleted entry. template, project, routine, goal, task, document.
extern StatementMap deleteRedundantGrants;
// $1 the acting account; $2 kind words, $3 item ids, in step -> the fifteen facts columns.
extern std::string listWorkAccessFacts;
extern std::string listDocumentAccessFacts;
extern std::string listCategoryAccessFacts;

void buildSharingAccessStatements();

}  // namespace velkin::store
