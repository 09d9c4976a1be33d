/*
 * Composes the SQL text for goals and workspace hooks once and keeps it for the life of the
 * program. The build function has to run first, as the getter returns empty strings until then.
 * The column lists carry no FROM, so the statement around them must supply the aliases g and h and
 * bind the reading account as $1.
 */
#include "store/statements/feed/goal_hook_statements.h"

#include "store/fragments/labels.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

GoalHookStatements values;
bool built = false;

std::string composeGoalColumns() {
  return cat("g.id::text,g.title,COALESCE(g.description,''),g.status::text,COALESCE(g.target_date::text,''),"
             "g.target_value,g.current_value,g.unit, g.archived_at IS NOT NULL,g.revision,g.created_at,g.updated_at, "
             "g.workspace_id::text,",
             workspaceLabelOf("g.workspace_id"), ",", accountLabel("g.created_by", "g.workspace_id", "$1"));
}

// The links of goal $2 from one link table to items outside workspace $3 that $1 reads or created.
std::string linkedElsewhere(std::string_view links, std::string_view l, std::string_view items, std::string_view i,
                            std::string_view column, ScopeConstructor itemScope) {
  // Having created the item makes up for not reading it, but nothing makes up for the link: its
  // own scope must be visible to $1 in either case.
  return cat("(SELECT count(*) FROM ", links, " ", l, " JOIN ", items, " ", i, " ON ", i, ".id=", l, ".", column,
             " WHERE ", l, ".goal_id=$2 AND ", visibleTo("$1", goalLinkScope(l)), " AND ", i,
             ".workspace_id<>$3::uuid AND ", visibleOrOwn(cat(i, ".created_by=$1"), "$1", itemScope(i)), ")");
}

std::string composeCountGoalLinksElsewhere() {
  // A count over no rows is 0 and not NULL, so the sum needs no COALESCE. One project, no routine
  // and one task elsewhere give 1 + 0 + 1 = 2.
  return cat("SELECT ", linkedElsewhere("goal_projects", "lp", "projects", "tp", "project_id", projectScope), " + ",
             linkedElsewhere("goal_routines", "lr", "routines", "tr", "routine_id", routineScope), " + ",
             linkedElsewhere("goal_tasks", "lt", "tasks", "tt", "task_id", taskScope));
}

std::string composeHookColumns() {
  // The sixth column tells whether the setter is an owner or admin now: the account not deleted,
  // the membership not removed. It is false when set_by is NULL, and turns false on a demotion
  // while set_by_role still gives what the hook row stores.
  return cat("h.id::text,h.moment,h.position,h.body,h.revision,"
             "(h.set_by IS NOT NULL AND EXISTS(SELECT 1 FROM accounts sa WHERE sa.id=h.set_by AND sa.deleted_at IS "
             "NULL) AND EXISTS(SELECT 1 FROM memberships sm WHERE sm.workspace_id=h.workspace_id AND "
             "sm.account_id=h.set_by AND sm.removed_at IS NULL AND sm.role IN ('owner','admin'))),",
             accountLabel("h.set_by", "h.workspace_id", "$1"), ",h.set_by_role,h.set_at");
}

}  // namespace

const GoalHookStatements& goalHookStatements() { return values; }

void buildGoalHookStatements() {
  if (built) return;
  // Filled by position, so the order must follow the struct. All three are strings, and a swap
  // would still compile.
  values = {composeGoalColumns(), composeCountGoalLinksElsewhere(), composeHookColumns()};
  built = true;
}

}  // namespace velkin::store
