// What ties people and documents to a piece of work: assignees, document creators, rows created
// inside it, the documents it carries, the members who reach them through other places, the
// private settings that hold a document's places, and dependencies whose ends different people read.
#pragma once

#include <string>
#include <string_view>

#include "store/statements/sharing/statement_map.h"

namespace velkin::store {

// $1 item ids -> item id, account id. project, routine, task.
extern StatementMap listAssigneePairs;
// $1 item ids -> item id, account id. project, routine, goal, task, category.
extern StatementMap listDocumentCreatorPairs;
// $1 the acting account; $2 item ids; $3 account ids -> item id, account id, count. project,
// routine, goal, task, category.
extern StatementMap countCreatedInside;
// $1 the acting account; $2 item ids -> item id, document id, private, title, kept by the actor.
// project, routine, goal, task.
extern StatementMap listLinkedDocuments;
// $1 the acting account; $2 item ids -> item id, document id, title, account id. project, routine,
// goal, task, category.
extern StatementMap listOtherPlaceReaders;
// $1 the acting account; $2 document ids -> document id, kind, setting id, creator id, reads, keeps.
extern std::string listDocumentPrivatePlaces;
// FROM and WHERE over the aliases c, d, dt, dp, qt, qp: $1 workspace id; $2 task ids; $3 project
// ids; $4 the acting account.
extern std::string crossingDependencies;

// The documents placed on the categories of the ids parameter, or on their items that are not
// private in their own right, as (category, document_id) rows.
std::string categoryDocumentPlaces(std::string_view ids);

void buildTieStatements();

}  // namespace velkin::store
