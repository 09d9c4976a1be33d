// Life areas: an account's own grouping of its work. The areas of given items, the area of each piece
// of open work, counts and pages of an area's work, the items to be filed (read and key-share-locked),
// the shared lock on a workspace's queue members, and filing, unfiling and listing filings. $1 is the
// acting account. Filled by buildLifeAreaStatements.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace velkin::store {

// The kinds of item that can be filed; every map below has these keys.
inline constexpr std::array<std::string_view, 5> lifeAreaItemKinds = {"workspace", "project", "routine", "goal",
                                                                      "task"};

using LifeAreaStatements = std::map<std::string, std::string, std::less<>>;

extern std::string readItemLifeAreas;
// Common table expressions without the word WITH; the work's area is in "work".
extern std::string lifeAreaWork;
extern std::string countLifeAreaWork;
extern std::string listLifeAreaWorkPage;
extern std::string countWorkFiledElsewhere;
extern LifeAreaStatements lifeAreaItemReads;
extern LifeAreaStatements lifeAreaItemLocks;
extern std::string lockLiveQueueMembersShared;
// Files the distinct ids of $4 in $2 only when $2 is a live area of $1.
extern LifeAreaStatements fileLifeAreaItems;
extern LifeAreaStatements unfileLifeAreaItems;
extern LifeAreaStatements listFiledLifeAreaItems;

// Composes the values above and adds each to the registry. Idempotent.
void buildLifeAreaStatements();

}  // namespace velkin::store
