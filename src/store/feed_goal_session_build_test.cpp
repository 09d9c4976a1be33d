#include "store/feed_goal_session_build.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/registry/registry.h"

namespace velkin::store {
namespace {

// How many values each name holds (one per map key). A value missing from the catalogue shows here.
const std::map<std::string, size_t> feedGoalSessionValues = {
    // the feed, notes and rosters
    {"activityColumns", 1}, {"activityFrom", 1}, {"activityChanges", 2}, {"audienceFilter", 1}, {"listAudience", 1},
    {"listAddressable", 1}, {"taskChangeKinds", 1}, {"activityRowColumns", 1}, {"listCategoryListChanges", 1},
    {"noteTargets", 14}, {"noteColumns", 1}, {"countOwnSaves", 1}, {"listMembers", 1}, {"listProjectMembers", 1},
    // goals, hooks, the inbox, the registry and routines
    {"goalColumns", 1}, {"countGoalLinksElsewhere", 1}, {"hookColumns", 1}, {"inboxFrom", 1}, {"inboxColumns", 1},
    {"identifierPattern", 1}, {"hex64Pattern", 1}, {"registryFrom", 1}, {"registryNamePattern", 1},
    {"ordinalWords", 5}, {"timeOfDayPattern", 1}, {"periodLimits", 4}, {"stepColumns", 1}, {"stepColumnsMarked", 1},
    {"stepColumnsUnlabelled", 1}, {"routineColumns", 1}, {"verdictColumns", 1}, {"routineWorkRules", 7},
    {"uuidAnyCasePattern", 1},
    // setup loads, recent items, work sessions and workspaces
    {"listSetupLoads", 1}, {"listSetupPlaceholders", 1}, {"findEarlierSetupLoad", 1}, {"itemTables", 5},
    {"recentItemsOf", 4}, {"findResumableSession", 1}, {"workSessionColumns", 1}, {"workSessionPlaceJoin", 1},
    {"listWorkSessions", 1}, {"readWorkSession", 1}, {"latestApplicationSession", 1}, {"errSessionNotFound", 1},
    {"listSessionActivity", 1}, {"workspaceRowColumns", 1},
};

TEST(FeedGoalSessionBuild, TheRegistryHoldsEveryValueOnce) {
  std::map<std::string, size_t> counts;
  for (const CatalogueValue& v : catalogueValues()) ++counts[v.name];
  for (const auto& [name, count] : feedGoalSessionValues) EXPECT_EQ(counts[name], count) << name;
}

TEST(FeedGoalSessionBuild, ASecondBuildAddsNothing) {
  size_t before = catalogueValues().size();
  buildActivityNoteRosterStatements();
  buildGoalInboxRoutineStatements();
  buildSessionWorkspaceStatements();
  EXPECT_EQ(catalogueValues().size(), before);
}

}  // namespace
}  // namespace velkin::store
