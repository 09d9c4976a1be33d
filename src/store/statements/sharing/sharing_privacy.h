// Categories and the privacy of single items: items in private categories, the copy of viewers'
// category grants onto filed items, private items and list entries inside categories, documents
// that private settings also hold, privacy facts, tied readers and non-readers.
#pragma once

#include <string>

#include "store/statements/sharing/statement_map.h"

namespace velkin::store {

// $1 the acting account; $2 item ids -> item id, category id, the actor reads the category.
// project, routine, goal, task.
extern StatementMap listPrivateCategories;
// $1 category ids; $2 the granting account; $3 the workspace id; $4 the time -> id of each item
// whose list gained or raised an entry. project, routine, goal, task, document.
extern StatementMap insertCategoryGrants;
// $1 the acting account; $2 category ids -> category id, kind, item id, name or title.
extern std::string listPrivateFiledItems;
// $1 the acting account; $2 category ids -> category id, account id, number of items, any write.
extern std::string countCategoryGrants;
// $1 the acting account; $2 category ids -> category id, document id, title, setting kind, setting
// id, setting title, keeper id or empty.
extern std::string listCategoryDocumentKeepers;
// $1 the acting account; $2 item ids -> seven columns. project, routine, goal, task.
extern StatementMap listPrivacyFacts;
// $1 the acting account; $2 one document id -> eight columns.
extern std::string getDocumentPrivacyFacts;
// $1 item ids; $2 the acting account -> item id, account id. project, routine, goal, task.
extern StatementMap listTiedReaders;
// $1 item ids, $2 account ids, in step -> item id, count. project, routine, goal, task.
extern StatementMap countNonReaders;

void buildPrivacyStatements();

}  // namespace velkin::store
