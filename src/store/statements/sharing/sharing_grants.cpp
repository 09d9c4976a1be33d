/*
 * Assembles the SQL texts that answer who holds an entry on an item, who is tied to it without
 * being admitted, and who sees it, then keeps them in namespace-level maps and strings; no query
 * runs here. Each builder joins fixed SQL to conditions returned by the rule functions and hands
 * the text to setStatement, with an item kind where the target is a map. Grants and implicit
 * readers share one shape: a list l of item, workspace, account and level, followed by personRows
 * and personOrder. buildGrantStatements has to run before a statement is looked up, since the maps
 * start empty.
 */
#include "store/statements/sharing/sharing_grants.h"

#include "store/rules/document_reach.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

StatementMap listGrants;
StatementMap listImplicitReaders;
StatementMap listWhoSees;
std::string listWhoSeesWorkspace;
StatementMap filterReadingPairs;
std::string filterDocumentReaders;
std::string listReadableCategories;

namespace {

// A person without a current membership has a NULL role and falls to ELSE 3 together with the
// roles not named here. PostgreSQL puts NULLs last in an ascending sort, so the missing joined_at
// then places a former member after a viewer of the same rank.
constexpr std::string_view roleRank =
    "CASE rm.role WHEN 'owner' THEN 0 WHEN 'admin' THEN 1 WHEN 'member' THEN 2 ELSE 3 END";

// The text uses the aliases rm, ra and l, so it fits only behind personRows. For people without a
// membership the rm columns are all NULL, and the display name and account id decide their order.
// The item is no sort key, so rows of several items come mixed.
std::string personOrder() {
  return cat(" ORDER BY ", roleRank, ",rm.joined_at,rm.account_id,ra.display_name,l.account");
}

std::string whoSeesOrder() { return cat(" ORDER BY ", roleRank, ",rm.joined_at,rm.account_id"); }

// The person row of each entry of l (item, workspace, account, level).
constexpr std::string_view personRows =
    " SELECT l.item::text,l.account::text,l.level,ra.display_name,rm.account_id IS NOT NULL FROM l JOIN accounts ra ON "
    "ra.id=l.account AND ra.deleted_at IS NULL LEFT JOIN memberships rm ON rm.workspace_id=l.workspace AND "
    "rm.account_id=l.account AND rm.removed_at IS NULL";

// Projects keep their entries in project_access; the other five kinds share item_access, where a
// separate column per kind names the item.
void buildGrants() {
  struct list {
    std::string_view kind, table, alias, column;
  };
  const list lists[] = {
      {"task", "item_access", "ia", "task_id"},         {"project", "project_access", "pa", "project_id"},
      {"routine", "item_access", "ia", "routine_id"},   {"goal", "item_access", "ia", "goal_id"},
      {"document", "item_access", "ia", "document_id"}, {"category", "item_access", "ia", "category_id"},
  };
  for (const list& l : lists) {
    std::string item = cat(l.alias, ".", l.column);
    // The two arrays are paired by position, so $2 must name the workspace of the item at the same
    // place in $1. That workspace, not one read from the item's row, decides the role and the
    // member flag. An item passed twice would give its people twice.
    setStatement(listGrants, "listGrants", l.kind,
                 cat("WITH o AS (SELECT u.item,u.workspace FROM unnest($1::text[]::uuid[],$2::text[]::uuid[]) AS "
                     "u(item,workspace)),l AS MATERIALIZED (SELECT ",
                     item, " AS item,o.workspace,", l.alias, ".account_id AS account,", l.alias,
                     ".level::text AS level FROM ", l.table, " ", l.alias, " JOIN o ON o.item=", item, " WHERE ", item,
                     "=ANY($1::text[]::uuid[])", ")", personRows, personOrder()));
  }
}

// The creators of the non-private documents on an item that the actor reads; `from` names the
// document's place as dl.
std::string documentCreators(std::string_view item, std::string_view from, std::string_view filter) {
  // The text starts with UNION and yields item, workspace, account and an empty level, so it can
  // only follow a select of those four columns. UNION also merges repeats: someone who created the
  // item and two of its documents is one entry.
  return cat(" UNION SELECT ", item, ",dd.workspace_id,dd.created_by,'' FROM ", from,
             " JOIN documents dd ON dd.id=dl.document_id WHERE ", filter,
             " AND dd.created_by IS NOT NULL AND NOT dd.private AND ", visibleTo("$1", documentScope("dd")));
}

// The list l holds the item's creator and whatever `members` adds, and the outer NOT keeps those
// whom the rules, as far as $1 may know them, do not admit. `members` lands inside the brackets of
// l, so it must be empty or begin with UNION.
std::string implicitReaders(std::string_view table, std::string_view alias, ScopeConstructor scopeOf,
                            std::string_view members) {
  return cat(
      "WITH l AS MATERIALIZED (SELECT x.id AS item,x.workspace_id AS workspace,x.created_by AS account,'' AS "
      "level FROM ",
      table, " x WHERE x.id=ANY($2::text[]::uuid[]) AND x.created_by IS NOT NULL", members, ")", personRows,
      " WHERE NOT (SELECT ", visibleToSeenBy("l.account", "$1", scopeOf(alias)), " FROM ", table, " ", alias, " WHERE ",
      alias, ".id=l.item)", personOrder());
}

void buildImplicitReaders() {
  const char* name = "listImplicitReaders";
  const char* ids = "=ANY($2::text[]::uuid[])";
  // Documents of a task count here only when the task is outside projects; those on a project's
  // task are counted under the project below.
  setStatement(listImplicitReaders, name, "task",
               implicitReaders("tasks", "ot", taskScope,
                               documentCreators("lt.id", "tasks lt JOIN document_links dl ON dl.task_id=lt.id",
                                                cat("lt.id", ids, " AND lt.project_id IS NULL"))));
  // Three sources join the project's creator: creators of its tasks that the actor reads, and
  // creators of documents linked to the project itself or to one of its tasks.
  setStatement(
      listImplicitReaders, name, "project",
      implicitReaders("projects", "op", projectScope,
                      cat(" UNION SELECT t.project_id,t.workspace_id,t.created_by,'' FROM tasks t WHERE t.project_id",
                          ids, " AND t.created_by IS NOT NULL AND ", visibleTo("$1", taskScope("t")),
                          documentCreators("dl.project_id", "document_links dl", cat("dl.project_id", ids)),
                          documentCreators("lt.project_id", "tasks lt JOIN document_links dl ON dl.task_id=lt.id",
                                           cat("lt.project_id", ids)))));
  // DISTINCT inside the lateral select reduces many completions by one person to a single row per
  // routine task, and the cross join drops routine tasks with no recorded completion. The id
  // condition comes last because it finishes the open WHERE.
  setStatement(
      listImplicitReaders, name, "routine",
      implicitReaders("routines", "oe", routineScope,
                      cat(documentCreators("dl.routine_id", "document_links dl", cat("dl.routine_id", ids)),
                          " UNION SELECT ls.routine_id,ls.workspace_id,ld.recorded_by,'' FROM routine_tasks ls "
                          "CROSS JOIN LATERAL (SELECT DISTINCT c.recorded_by FROM routine_task_completions c "
                          "WHERE c.routine_task_id=ls.id AND c.recorded_by IS NOT NULL) ld WHERE ls.routine_id",
                          ids)));
  setStatement(listImplicitReaders, name, "goal",
               implicitReaders("goals", "og", goalScope,
                               documentCreators("dl.goal_id", "document_links dl", cat("dl.goal_id", ids))));
  // A document has one candidate, its creator, and the condition is not negated as it is for the
  // other kinds: the row stays when documentCreatorReads holds.
  setStatement(listImplicitReaders, name, "document",
               cat("WITH l AS MATERIALIZED (SELECT x.id AS item,x.workspace_id AS workspace,x.created_by AS account,'' "
                   "AS level FROM documents x WHERE x.id=ANY($2::text[]::uuid[]) AND x.created_by IS NOT NULL)",
                   personRows, " WHERE (SELECT ", documentCreatorReads("$1", documentScope("od")),
                   " FROM documents od WHERE od.id=l.item)", personOrder()));
}

// Both conditions must hold: the actor reads the item, and the member reads it as far as the actor
// may know. An actor who does not read the item therefore gets no rows, not an error. `extra` must
// be empty or end with AND.
std::string whoSees(std::string_view from, std::string_view a, std::string_view workspace, std::string_view extra,
                    const scope& s) {
  return cat("SELECT ", a, ".id::text,rm.account_id::text,ra.display_name FROM ", from,
             " JOIN memberships rm ON rm.workspace_id=", workspace,
             " AND rm.removed_at IS NULL JOIN accounts ra ON ra.id=rm.account_id AND ra.deleted_at IS NULL WHERE ", a,
             ".id=ANY($2::text[]::uuid[]) AND ", extra, visibleTo("$1", s), " AND ",
             visibleToSeenBy("rm.account_id", "$1", s), whoSeesOrder());
}

void buildWhoSees() {
  const char* name = "listWhoSees";
  const kindTable items[] = {
      {"task", "tasks", "yt", taskScope},
      {"project", "projects", "yp", projectScope},
      {"routine", "routines", "yr", routineScope},
      {"goal", "goals", "yg", goalScope},
      {"document", "documents", "yd", documentScope},
  };
  for (const kindTable& item : items) {
    std::string a(item.alias);
    setStatement(listWhoSees, name, item.kind,
                 whoSees(cat(item.table, " ", a), a, cat(a, ".workspace_id"), "", item.scopeOf(a)));
  }
  // A category needs one more condition, that the actor reads its workspace, hence the join to
  // workspaces.
  setStatement(listWhoSees, name, "category",
               whoSees("workspace_categories yc JOIN workspaces yw ON yw.id=yc.workspace_id", "yc", "yc.workspace_id",
                       cat(visibleTo("$1", workspaceScope("yw.id")), " AND "), categoryScope("yc")));
  // Members who meet viewerTest are left out of a workspace's list, and the last column marks its
  // owners.
  setStatement(
      listWhoSeesWorkspace, "listWhoSeesWorkspace",
      cat("SELECT yw.id::text,rm.account_id::text,ra.display_name,rm.role='owner' FROM workspaces yw JOIN "
          "memberships rm ON rm.workspace_id=yw.id AND rm.removed_at IS NULL JOIN accounts ra ON "
          "ra.id=rm.account_id AND ra.deleted_at IS NULL WHERE yw.id=ANY($2::text[]::uuid[]) AND NOT ",
          viewerTest("yw.id", "rm.account_id"), " AND ", visibleTo("$1", workspaceScope("yw.id")), whoSeesOrder()));
}

// The pairs are judged by each account's own reading, so no acting account is passed. A pair whose
// item has no row disappears in the join. Documents have no key here, since their statement takes
// more parameters.
void buildReadingFilters() {
  const kindTable items[] = {
      {"project", "projects", "p", projectScope},
      {"task", "tasks", "t", taskScope},
      {"routine", "routines", "r", routineScope},
      {"goal", "goals", "g", goalScope},
      {"category", "workspace_categories", "c", categoryScope},
  };
  for (const kindTable& item : items) {
    std::string a(item.alias);
    setStatement(filterReadingPairs, "filterReadingPairs", item.kind,
                 cat("SELECT o.setting::text,o.account::text FROM unnest($1::text[]::uuid[],$2::text[]::uuid[]) AS "
                     "o(setting,account) JOIN ",
                     item.table, " ", a, " ON ", a, ".id=o.setting WHERE ", visibleTo("o.account", item.scopeOf(a))));
  }
  scope x = documentScope("x");
  // The first half judges each pair as the actor may know it and flags it false; the second judges
  // only pairs marked in $4, without regard to the actor, and flags them true. UNION ALL lets a
  // marked pair return twice, once per flag.
  setStatement(filterDocumentReaders, "filterDocumentReaders",
               cat("SELECT x.id::text,o.account::text,false FROM unnest($2::text[]::uuid[],$3::text[]::uuid[]) AS "
                   "o(document,account) JOIN documents x ON x.id=o.document WHERE ",
                   visibleToSeenBy("o.account", "$1", x),
                   " UNION ALL SELECT x.id::text,o.account::text,true FROM "
                   "unnest($2::text[]::uuid[],$3::text[]::uuid[],$4::boolean[]) AS o(document,account,really) JOIN "
                   "documents x ON x.id=o.document WHERE o.really AND ",
                   visibleTo("o.account", x)));
  setStatement(listReadableCategories, "listReadableCategories",
               cat("SELECT c.id::text FROM workspace_categories c JOIN workspaces cw ON cw.id=c.workspace_id WHERE "
                   "c.id=ANY($2::text[]::uuid[]) AND ",
                   visibleTo("$1", workspaceScope("cw.id")), " AND ", visibleTo("$1", categoryScope("c"))));
}

}  // namespace

void buildGrantStatements() {
  // buildGrants fills listGrants first, so a second call finds it filled and leaves all statements
  // as they are.
  if (!listGrants.empty()) return;
  buildGrants();
  buildImplicitReaders();
  buildWhoSees();
  buildReadingFilters();
}

}  // namespace velkin::store
