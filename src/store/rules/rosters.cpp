/*
 * Builds the SQL condition that a member appears on the roster a seer is shown. A seer who is a
 * viewer sees themselves, the owners, and members tied to something the viewer can read, as its
 * creator, assignee or list entry; another seer needs only an active membership. The table of
 * kinds drives the viewer's branch: each kind adds one OR clause made from its scope, its links
 * and the seer's read rule.
 */
#include "store/rules/rosters.h"

#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// The column holds the id of the linked row; linkTest also needs an account_id column in the
// table.
struct LinkTable {
  const char* table;
  const char* column;
};

struct RosterKind {
  const char* table;
  const char* alias;
  ScopeConstructor make;
  bool byCreator;
  LinkTable links[2];
  int linkCount;
};

// Kinds with one link leave the second slot with null names, so linkCount must match the filled
// slots or linkTest would read a null pointer. Steps have byCreator false, so created_by is not
// used for them.
constexpr RosterKind rosterKinds[] = {
    {"projects", "rs_p", projectScope, true, {{"project_assignees", "project_id"}, {"project_access", "project_id"}}, 2},
    {"tasks", "rs_t", taskScope, true, {{"task_assignees", "task_id"}, {"item_access", "task_id"}}, 2},
    {"routines", "rs_r", routineScope, true, {{"routine_assignees", "routine_id"}, {"item_access", "routine_id"}}, 2},
    {"goals", "rs_g", goalScope, true, {{"item_access", "goal_id"}, {}}, 1},
    {"documents", "rs_d", documentScope, true, {{"item_access", "document_id"}, {}}, 1},
    {"routine_tasks", "rs_s", stepScope, false,
     {{"routine_task_assignees", "routine_task_id"}, {"routine_task_turns", "routine_task_id"}}, 2},
};

std::string linkTest(std::string_view table, std::string_view column, std::string_view alias,
                     std::string_view member) {
  return cat("EXISTS(SELECT 1 FROM ", table, " rs_l WHERE rs_l.", column, "=", alias, ".id AND rs_l.account_id=",
             member, ")");
}

// Begins with OR, so it must follow an earlier term. The row must pass the seer's read rule as
// well as the link test, or the roster would reveal ties to rows the viewer cannot read.
std::string kindClause(std::string_view table, std::string_view alias, const scope& rowScope, std::string_view links,
                       std::string_view workspace, std::string_view seer) {
  return cat(" OR EXISTS(SELECT 1 FROM ", table, " ", alias, " WHERE ", alias, ".workspace_id=", workspace, " AND ",
             visibleTo(seer, rowScope), " AND (", links, "))");
}

}  // namespace

std::string rosterShows(std::string_view member, std::string_view workspace, std::string_view seer) {
  actorExpression(member);
  std::string w = rowExpression(workspace);
  actorExpression(seer);
  std::string out = cat("CASE WHEN ", viewerTest(w, seer), " THEN (", member, "=", seer, " OR ", ownerTest(w, member));
  for (const RosterKind& kind : rosterKinds) {
    std::string links;
    if (kind.byCreator) links = cat(kind.alias, ".created_by=", member);
    for (int i = 0; i < kind.linkCount; ++i) {
      // No separator goes before the first term, which is a link test for steps and created_by for
      // the other kinds.
      if (!links.empty()) links += " OR ";
      links += linkTest(kind.links[i].table, kind.links[i].column, kind.alias, member);
    }
    out += kindClause(kind.table, kind.alias, kind.make(kind.alias), links, w, seer);
  }
  // Kept out of the table because of the extra condition: a list entry counts only while the
  // category is private.
  out += kindClause("workspace_categories", "rs_c", categoryScope("rs_c"),
                    cat("rs_c.private AND ", linkTest("item_access", "category_id", "rs_c", member)), w, seer);
  // Anyone else sees the roster only as an active member of the workspace.
  out += cat(") ELSE EXISTS(SELECT 1 FROM memberships acl_r WHERE acl_r.workspace_id=", w, " AND acl_r.account_id=",
             seer, " AND acl_r.removed_at IS NULL) END");
  return out;
}

}  // namespace velkin::store
