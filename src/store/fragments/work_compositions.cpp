/*
 * Returns SQL conditions and a label expression for splicing into larger statements. The alias or
 * expression passed in goes through rowAlias or rowExpression first, so a malformed one panics
 * before it reaches the text.
 */
#include "store/fragments/work_compositions.h"

#include "store/rules/guards.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string openTaskOf(std::string_view alias) {
  std::string a = rowAlias(alias);
  return cat(a, ".status_meaning IN ('not_started','started') AND ", a, ".archived_at IS NULL");
}

std::string openProjectOf(std::string_view alias) {
  std::string a = rowAlias(alias);
  return cat(a, ".status<>'completed' AND ", a, ".archived_at IS NULL");
}

std::string workspaceLabelOf(std::string_view workspace) {
  std::string e = rowExpression(workspace);
  // The order of the cases decides: the creator of a personal workspace is active even without a
  // membership, and archived wins over the membership's state. An unknown workspace gives NULL.
  return cat("(SELECT jsonb_build_object('kind',aw.kind,'name',aw.name,'access',CASE WHEN aw.kind='personal' AND "
             "aw.created_by=",
             "$1", " THEN 'active' ELSE ",
             "CASE WHEN aw.archived_at IS NOT NULL THEN 'archived' WHEN am.account_id IS NULL THEN 'removed' WHEN "
             "am.removed_at IS NULL THEN 'active' WHEN am.removed_by=am.account_id THEN 'left' ELSE 'removed' END",
             " END)::text FROM workspaces aw LEFT JOIN memberships am ON am.workspace_id=aw.id AND am.account_id=",
             "$1", " WHERE aw.id=", e, ")");
}

}  // namespace velkin::store
