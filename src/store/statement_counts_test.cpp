// The task, category and claim statements are all in the registry, one value a map key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/registry/registry.h"

namespace velkin::store {
namespace {

TEST(StatementCounts, EveryTaskCategoryAndClaimValueIsRegistered) {
  const std::map<std::string, size_t> expected = {
      // Tasks and projects: seven rules a set; five orders (two names for "created") of seven values.
      {"taskWorkRules", 7}, {"projectWorkRules", 7}, {"taskListWorkRules", 7}, {"taskHeldOrPersonal", 1},
      {"routineHeld", 1}, {"routineInPlay", 1}, {"heldTaskIds", 1}, {"heldProjectFilter", 1},
      {"listUnpickedSharedTasks", 1}, {"ownRestrictedCounts", 1}, {"summarizeWorkByPlace", 1},
      {"listTodayTasks", 1}, {"countTodayHeld", 1}, {"countTodayAll", 1}, {"projectColumns", 1},
      {"taskSummaryColumns", 1}, {"taskColumnsTemplate", 1}, {"taskColumnsUnaliased", 1}, {"taskColumns", 1},
      {"taskLineColumns", 1}, {"taskSorts", 35}, {"taskLinesOf", 2}, {"itemLinkConditions", 4},
      {"errTimezoneName", 1},
      // Categories.
      {"readCategoryWorkspace", 1}, {"lockQueueMembersShared", 1}, {"workNameExpressions", 4},
      {"workProjectExpressions", 4}, {"countOpenProjectTasks", 1}, {"shareLockCategory", 1},
      {"hasVisibleCategories", 1}, {"listShownCategories", 1}, {"categoryColumns", 1},
      {"listCategoryPositions", 1}, {"sharedCategoryReadable", 1}, {"listCategoriesPage", 1},
      {"readCategoryRow", 1}, {"countCategoryItems", 1}, {"listCategoryItemsPage", 1}, {"openTaskOrProject", 1},
      {"readableCategoryIds", 1}, {"taskCategoryFilter", 1},
      // Claims, queues and routes.
      {"taskClaimLease", 1}, {"unixEpoch", 1}, {"hex32Pattern", 1}, {"stepClaimLease", 1},
      {"projectQueueFrom", 1}, {"listProjectQueues", 1}, {"listQueueWork", 1}, {"listProjectQueueEntries", 1},
      {"routedCategoryFilter", 1}, {"listQueueHandoffs", 1}, {"pickRoutedTask", 1}, {"listTaskRuleHolders", 1},
  };
  std::map<std::string, size_t> counts;
  for (const CatalogueValue& v : catalogueValues()) ++counts[v.name];
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
}

}  // namespace
}  // namespace velkin::store
