/*
 * Fills the store's registry once by calling its builders in a fixed order. The access patterns
 * and the refusal tables are built first and registered from here; the other builders follow. The
 * built flag is set only after the last builder returns, so after an exception a further call
 * starts again at the first one.
 */
#include "store/build.h"

#include <string>

#include "store/export/export_catalogue.h"
#include "store/feed_goal_session_build.h"
#include "store/fragments_build.h"
#include "store/refusals/refusals.h"
#include "store/registry/registry.h"
#include "store/rules/guards.h"
#include "store/small_catalogues/small_catalogues.h"
#include "store/statements/categories/category_statements.h"
#include "store/statements/claims/claim_statements.h"
#include "store/statements/documents/document_edits.h"
#include "store/statements/documents/documents.h"
#include "store/statements/life_areas/life_areas.h"
#include "store/statements/search/search.h"
#include "store/statements/sharing/sharing_access.h"
#include "store/statements/sharing/sharing_grants.h"
#include "store/statements/sharing/sharing_privacy.h"
#include "store/statements/sharing/sharing_ties.h"
#include "store/statements/tasks/task_statements_build.h"

namespace velkin::store {

namespace {

bool built = false;

// Reads the finished expressions, so it has to follow buildAccessPatterns.
void registerAccessValues() {
  registerValue({"aliasPattern", std::nullopt, ValueKind::pattern, aliasPattern.expression(), ""});
  registerValue({"actorPattern", std::nullopt, ValueKind::pattern, actorPattern.expression(), ""});
}

// Single values pass std::nullopt as the second field; table entries pass their reason there, so
// many entries can share one name. A limit of 20 is registered as the text 20 under
// refusalListLimits and its reason.
void registerRefusalValues() {
  const std::pair<const char*, const Error*> classErrors[] = {
      {"errInvalidInput", &errInvalidInput}, {"errNotFound", &errNotFound},     {"errConflict", &errConflict},
      {"errNotPossible", &errNotPossible},   {"errNotAllowed", &errNotAllowed}, {"errWorkspaceBusy", &errWorkspaceBusy},
  };
  for (const auto& [name, error] : classErrors) registerValue({name, std::nullopt, ValueKind::text, error->text(), ""});
  for (const auto& [reason, limit] : refusalListLimits)
    registerValue({"refusalListLimits", reason, ValueKind::text, std::to_string(limit), ""});
  for (const auto& [reason, classWord] : reasonClasses)
    registerValue({"reasonClasses", reason, ValueKind::text, classWord, ""});
}

}  // namespace

void buildStore() {
  if (built) return;
  // The guards' patterns come right after the signup cutoff, before any builder runs.
  buildSignupCutoff();
  buildAccessPatterns();
  registerAccessValues();
  buildRefusalListLimits();
  buildReasonClasses();
  // Both tables must be filled by now: looping over an empty one would register nothing and raise
  // no error.
  registerRefusalValues();
  buildActivityValues();
  buildAssignmentValues();
  buildCategoryNoteValues();
  buildExportValues();
  buildSmallCatalogues();
  buildTaskStatements();
  buildCategoryStatements();
  buildClaimStatements();
  buildActivityNoteRosterStatements();
  buildGoalInboxRoutineStatements();
  buildSessionWorkspaceStatements();
  buildDocumentStatements();
  buildDocumentEditStatements();
  buildSearchStatements();
  buildLifeAreaStatements();
  // This calls buildDocumentStatements again, so that builder has to bear a second call.
  buildExportKinds();
  buildSharingAccessStatements();
  buildGrantStatements();
  buildTieStatements();
  buildPrivacyStatements();
  built = true;
}

}  // namespace velkin::store
