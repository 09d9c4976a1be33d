#include "store/build.h"

#include <string>

#include "store/category_statements.h"
#include "store/claim_statements.h"
#include "store/document_edits.h"
#include "store/documents.h"
#include "store/export_catalogue.h"
#include "store/feed_goal_session_build.h"
#include "store/fragments_build.h"
#include "store/guards.h"
#include "store/life_areas.h"
#include "store/refusals.h"
#include "store/registry.h"
#include "store/search.h"
#include "store/sharing_access.h"
#include "store/sharing_grants.h"
#include "store/sharing_privacy.h"
#include "store/sharing_ties.h"
#include "store/small_catalogues.h"
#include "store/task_statements_build.h"

namespace velkin::store {

namespace {

bool built = false;

void registerAccessValues() {
  registerValue({"aliasPattern", std::nullopt, ValueKind::pattern, aliasPattern.expression(), ""});
  registerValue({"actorPattern", std::nullopt, ValueKind::pattern, actorPattern.expression(), ""});
}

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
  buildExportKinds();
  buildSharingAccessStatements();
  buildGrantStatements();
  buildTieStatements();
  buildPrivacyStatements();
  built = true;
}

}  // namespace velkin::store
