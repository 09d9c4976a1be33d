// The statements of workspace categories: reading, listing and counting them and the work filed in
// them, the category each piece of work shows, and the shared lock on a workspace's queue members.
#pragma once

#include <map>
#include <string>

namespace velkin::store {

extern std::string readCategoryWorkspace;   // $2 the category
extern std::string lockQueueMembersShared;  // $2 the workspace
// Kind of work -> its display name, and the id of its project as text, on the row x.
extern std::map<std::string, std::string, std::less<>> workNameExpressions;
extern std::map<std::string, std::string, std::less<>> workProjectExpressions;
extern std::string countOpenProjectTasks;  // $2 project ids
extern std::string shareLockCategory;      // $2 the category
extern std::string hasVisibleCategories;
extern std::string listShownCategories;    // $2 kinds, $3 ids, paired
extern std::string categoryColumns;        // on c joined to its workspace cw
extern std::string listCategoryPositions;  // $2 the workspace
extern std::string sharedCategoryReadable;  // on c and cw
// $2 workspace or '', $3 archived too, $4..$9 the cursor ($4 NULL first), $10 page size.
extern std::string listCategoriesPage;
extern std::string readCategoryRow;        // $2 the category
extern std::string countCategoryItems;     // $2 category ids
// $2 the category, $3..$5 the cursor ($3 NULL first), $6 page size.
extern std::string listCategoryItemsPage;
extern std::string openTaskOrProject;      // on task et, else project ep
extern std::string readableCategoryIds;    // sub-select of dc.id
extern std::string taskCategoryFilter;     // on task t, $3 the category or NULL

// Idempotent.
void buildCategoryStatements();

}  // namespace velkin::store
