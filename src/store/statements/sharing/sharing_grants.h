// An item's access-list entries with the people's names, the people tied to it by creation whom
// the rules do not admit, who sees an item or a workspace, and filters of reading pairs.
#pragma once

#include <string>

#include "store/statements/sharing/statement_map.h"

namespace velkin::store {

// $1 item ids, $2 the workspace of each item, in step -> person rows. task, project, routine, goal,
// document, category.
extern StatementMap listGrants;
// $1 the acting account; $2 item ids -> person rows, level empty. task, project, routine, goal, document.
extern StatementMap listImplicitReaders;
// $1 the acting account; $2 item ids -> item id, account id, display name. task, project, routine,
// goal, document, category.
extern StatementMap listWhoSees;
// $1 the acting account; $2 workspace ids -> workspace id, account id, display name, is owner.
extern std::string listWhoSeesWorkspace;
// $1 item ids, $2 account ids, in step -> item id, account id. project, task, routine, goal, category.
extern StatementMap filterReadingPairs;
// $1 the acting account; $2 document ids, $3 account ids, $4 booleans, in step -> document id,
// account id, flag.
extern std::string filterDocumentReaders;
// $1 the acting account; $2 category ids -> category id.
extern std::string listReadableCategories;

void buildGrantStatements();

}  // namespace velkin::store
