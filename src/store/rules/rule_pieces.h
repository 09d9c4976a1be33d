// Pieces the read, write and filing rules share. The actor (A) and seer (S) are pasted unchecked:
// the public builders have checked them.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

// A is an active owner of workspace X (archived or not).
std::string ownerTest(std::string_view x, std::string_view a);
// A is an active viewer of workspace X.
std::string viewerTest(std::string_view x, std::string_view a);
// S is an active member of the live workspace of category acl_c, and its owner or on its list.
std::string seerTest(std::string_view s);
// A is on the list of category acl_c; with a seer, only where the seer may know of it.
std::string categoryListTest(std::string_view a, std::string_view s);
// The row is filed in a private category C of workspace X whose list does not hold A.
std::string privateCategoryTest(std::string_view c, std::string_view x, std::string_view a, std::string_view s);
// A is held back as a viewer of X (false when named), except in a private category C that lists A.
std::string viewerClause(std::string_view x, std::string_view a, std::string_view s, bool named,
                         std::string_view c);
// A holds an entry on the list L of item I (any level, or 'write' only).
std::string itemListEntry(std::string_view list, std::string_view id, std::string_view a, bool writeLevel);
// The opening of the membership sub-select acl_m of a live workspace; the caller closes it.
std::string liveMembershipOpen(std::string_view w, std::string_view a);
// The project match: acl_p is the scope's project (and lies in its workspace when tied).
std::string projectMatch(std::string_view project, bool tied, std::string_view workspace);

// The same pieces, appended to out.
void ownerTestInto(std::string& out, std::string_view x, std::string_view a);
void viewerTestInto(std::string& out, std::string_view x, std::string_view a);
void seerTestInto(std::string& out, std::string_view s);
void categoryListTestInto(std::string& out, std::string_view a, std::string_view s);
void privateCategoryTestInto(std::string& out, std::string_view c, std::string_view x, std::string_view a,
                             std::string_view s);
void viewerClauseInto(std::string& out, std::string_view x, std::string_view a, std::string_view s, bool named,
                      std::string_view c);
void itemListEntryInto(std::string& out, std::string_view list, std::string_view id, std::string_view a,
                       bool writeLevel);
void liveMembershipOpenInto(std::string& out, std::string_view w, std::string_view a);
void projectMatchInto(std::string& out, std::string_view project, bool tied, std::string_view workspace);

}  // namespace velkin::store
