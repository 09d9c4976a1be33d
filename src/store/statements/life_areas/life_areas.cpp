/*
 * Composes the SQL text for filing work into life areas and for finding which area a piece of work
 * belongs to, then registers each text by name. A filing can sit on the item itself, on its
 * project or on its workspace, and the most specific one in a live area wins. The common table
 * expressions in lifeAreaWork decide that once, and the count, page and filed-elsewhere statements
 * are built around them, so that text must be composed first. The statements per kind come from
 * one table of kinds, and registration comes last because it reads the finished strings.
 */
#include "store/statements/life_areas/life_areas.h"

#include "store/fragments/work_compositions.h"
#include "store/registry/registry.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string readItemLifeAreas;
std::string lifeAreaWork;
std::string countLifeAreaWork;
std::string listLifeAreaWorkPage;
std::string countWorkFiledElsewhere;
LifeAreaStatements lifeAreaItemReads;
LifeAreaStatements lifeAreaItemLocks;
std::string lockLiveQueueMembersShared;
LifeAreaStatements fileLifeAreaItems;
LifeAreaStatements unfileLifeAreaItems;
LifeAreaStatements listFiledLifeAreaItems;

namespace {

struct fileable {
  std::string_view kind;
  std::string_view column;  // of life_area_filings
  std::string_view table;   // with its alias
  std::string_view alias;
  std::string_view columns;  // of lifeAreaItemReads
  ScopeConstructor scope;    // none for a workspace: its rule is an active membership
};

// One row per kind, and the kinds must cover lifeAreaItemKinds, since registration looks up each
// of those keys without checking the result. The select lists share one shape: id, name, parent
// project, workspace id, workspace name. Only a task can have a project, so the others give ''
// there, and a workspace gives itself as its workspace.
const fileable fileables[] = {
    {"workspace", "workspace_id", "workspaces lw", "lw", "lw.id::text,lw.name,'',lw.id::text,lw.name", nullptr},
    {"project", "project_id", "projects p", "p",
     "p.id::text,p.name,'',p.workspace_id::text,(SELECT xw.name FROM workspaces xw WHERE xw.id=p.workspace_id)", projectScope},
    {"routine", "routine_id", "routines r", "r",
     "r.id::text,r.name,'',r.workspace_id::text,(SELECT xw.name FROM workspaces xw WHERE xw.id=r.workspace_id)", routineScope},
    {"goal", "goal_id", "goals g", "g",
     "g.id::text,g.title,'',g.workspace_id::text,(SELECT xw.name FROM workspaces xw WHERE xw.id=g.workspace_id)", goalScope},
    {"task", "task_id", "tasks t", "t",
     "t.id::text,t.title,COALESCE(t.project_id::text,''),t.workspace_id::text,(SELECT xw.name FROM workspaces xw "
     "WHERE xw.id=t.workspace_id)", taskScope},
};

// $1 reads the row a or created it.
std::string ownRead(std::string_view a, ScopeConstructor make) {
  return visibleOrOwn(cat(a, ".created_by=$1"), "$1", make(a));
}

std::string activeMember(std::string_view workspace) { return visibleTo("$1", workspaceScope(workspace)); }

// The area $1 filed the item in, NULL when none.
std::string filingOf(std::string_view column, std::string_view item) {
  // Used as a scalar, so it relies on an account having at most one filing per item, the same key
  // that the ON CONFLICT clause in composeFilings names. A NULL item matches nothing and gives
  // NULL.
  return cat("(SELECT f.life_area_id FROM life_area_filings f WHERE f.account_id=$1 AND f.", column, "=", item, ")");
}

// $2 to $5 are parallel arrays of kind, id, parent and workspace. WITH ORDINALITY numbers them
// from 1, and that number comes back as the first column; there is no ORDER BY, so callers match
// rows to items by it. An account with no live area gets no rows at all, while an unfiled item of
// any other account still gets its row through the left joins.
void composeItemAreas() {
  // The parent is the project for a task and the routine for a routine_step, which has no filing
  // of its own. Each area comes back with a flag for being live, and parent and workspace areas
  // with another for whether $1 can read the place the area comes from. Where no area is joined,
  // archived_at IS NULL is true, so the live flag means something only when the area id is not
  // NULL.
  readItemLifeAreas = cat(
      "WITH r AS (\n SELECT u.n,u.kind,u.id,u.parent,u.workspace FROM "
      "unnest($2::text[],$3::text[]::uuid[],$4::text[]::uuid[],$5::text[]::uuid[]) WITH ORDINALITY AS "
      "u(kind,id,parent,workspace,n)\n  WHERE EXISTS(SELECT 1 FROM life_areas l WHERE l.account_id=$1 AND "
      "l.archived_at IS NULL)),\nc AS (\n SELECT r.n,r.kind,r.parent,r.workspace,\n  CASE r.kind WHEN 'task' THEN ",
      filingOf("task_id", "r.id"), "\n   WHEN 'project' THEN ", filingOf("project_id", "r.id"),
      "\n   WHEN 'routine' THEN ", filingOf("routine_id", "r.id"), "\n   WHEN 'goal' THEN ", filingOf("goal_id", "r.id"),
      " END AS own_area,\n  CASE r.kind WHEN 'task' THEN ", filingOf("project_id", "r.parent"),
      "\n   WHEN 'routine_step' THEN ", filingOf("routine_id", "r.parent"), " END AS parent_area,\n  ",
      filingOf("workspace_id", "r.workspace"),
      " AS workspace_area\n FROM r)\nSELECT c.n,\n oa.id::text,oa.name,oa.archived_at IS NULL,\n "
      "pa.id::text,pa.name,pa.archived_at IS NULL,\n CASE WHEN pa.id IS NULL THEN false\n  WHEN c.kind='task' THEN "
      "EXISTS(SELECT 1 FROM projects lp WHERE lp.id=c.parent AND ",
      ownRead("lp", projectScope),
      ")\n  WHEN c.kind='routine_step' THEN EXISTS(SELECT 1 FROM routines lr WHERE lr.id=c.parent AND ",
      ownRead("lr", routineScope),
      ")\n  ELSE false END,\n wa.id::text,wa.name,wa.archived_at IS NULL,\n wa.id IS NOT NULL AND EXISTS(SELECT 1 FROM "
      "workspaces lw WHERE lw.id=c.workspace AND ",
      activeMember("lw.id"),
      ")\nFROM c\n LEFT JOIN life_areas oa ON oa.id=c.own_area AND oa.account_id=$1\n LEFT JOIN life_areas pa ON "
      "pa.id=c.parent_area AND pa.account_id=$1\n LEFT JOIN life_areas wa ON wa.id=c.workspace_area AND "
      "wa.account_id=$1");
}

// Refers to live and to one of the filed_ tables by name, so it works only inside the WITH list of
// composeWork. It drops filings whose area is archived.
std::string filedLive(std::string_view filed) {
  return cat("(SELECT id FROM ", filed, " WHERE life_area_id IN (SELECT id FROM live))");
}

// Gathers the open work that $1 reads or created and that some live filing could reach. The arms
// overlap: a task filed itself, in a filed project and in a filed workspace is found three times
// with the same five columns, and UNION folds these into one row. UNION ALL, or a column that
// differs between arms, would make the counts too high.
std::string candidates() {
  auto task = [](std::string_view head, std::string_view a, std::string_view column, std::string_view filed) {
    return cat(head, " FROM tasks ", a, "\n  WHERE ", a, ".", column, " IN ", filedLive(filed), " AND ", openTaskOf(a),
               " AND ", ownRead(a, taskScope));
  };
  // Projects, routines and goals are reached by their own filing or by their workspace's. They
  // have no parent, and NULL::uuid keeps that column's type equal to the tasks' project_id.
  auto placed = [](std::string_view kind, std::string_view a, std::string_view name, std::string_view table,
                   std::string_view filed, std::string_view open, ScopeConstructor make) {
    return cat("\n UNION SELECT '", kind, "',", a, ".id,NULL::uuid,", a, ".workspace_id,", a, ".", name, " FROM ", table,
               " ", a, "\n  WHERE (", a, ".id IN ", filedLive(filed), " OR ", a, ".workspace_id IN ",
               filedLive("filed_workspaces"), ")\n   AND ", open, " AND ", ownRead(a, make));
  };
  return cat("candidates AS (\n ",
             task("SELECT 'task'::text AS kind,t.id,t.project_id AS parent,t.workspace_id,t.title AS name", "t", "id",
                  "filed_tasks"),
             "\n UNION ",
             task("SELECT 'task',pt.id,pt.project_id,pt.workspace_id,pt.title", "pt", "project_id", "filed_projects"),
             "\n UNION ",
             task("SELECT 'task',wt.id,wt.project_id,wt.workspace_id,wt.title", "wt", "workspace_id",
                  "filed_workspaces"),
             placed("project", "p", "name", "projects", "filed_projects", openProjectOf("p"), projectScope),
             placed("routine", "r", "name", "routines", "filed_routines", "r.archived_at IS NULL", routineScope),
             placed("goal", "g", "title", "goals", "filed_goals", "g.status='active' AND g.archived_at IS NULL",
                    goalScope),
             ")");
}

// Builds the chain live, filed_*, member, candidates, levels and work. The levels step puts the
// item's, project's and workspace's areas side by side, and work picks one. A workspace filing
// counts only for an active member, and a project filing only if $1 can read the project or
// created it.
void composeWork() {
  // Holds every filing of $1 in that column, including those in archived areas; they are sifted
  // out later against live.
  auto filed = [](std::string_view name, std::string_view a, std::string_view column) {
    return cat(name, " AS (SELECT ", a, ".", column, " AS id,", a, ".life_area_id FROM life_area_filings ", a,
               " WHERE ", a, ".account_id=$1 AND ", a, ".", column, " IS NOT NULL),\n");
  };
  // Tested in this order, and used for both area and from_level so that the two agree. Take a task
  // filed in archived area A whose readable project is filed in live area B: the first test fails,
  // the second holds, and the result is B with 'project'. If none holds, both are NULL, which is
  // why the statements below filter on area.
  constexpr std::string_view live = "l.own_area IN (SELECT id FROM live)",
                             project = "l.project_area IN (SELECT id FROM live) AND l.project_read",
                             workspace = "l.workspace_area IN (SELECT id FROM live)";
  lifeAreaWork = cat(
      "live AS (SELECT la.id,la.name FROM life_areas la WHERE la.account_id=$1 AND la.archived_at IS NULL),\n",
      filed("filed_tasks", "ft", "task_id"), filed("filed_projects", "fp", "project_id"),
      filed("filed_routines", "fr", "routine_id"), filed("filed_goals", "fg", "goal_id"),
      filed("filed_workspaces", "fw", "workspace_id"),
      "member AS (SELECT lw.id FROM workspaces lw WHERE lw.id IN (SELECT id FROM filed_workspaces) AND ",
      activeMember("lw.id"), "),\n", candidates(),
      ",\nlevels AS (SELECT c.kind,c.id,c.parent,c.workspace_id,c.name,"
      "COALESCE(ft.life_area_id,fp.life_area_id,fr.life_area_id,fg.life_area_id) AS own_area,pf.life_area_id AS "
      "project_area,\n  CASE WHEN c.workspace_id IN (SELECT id FROM member) THEN wf.life_area_id END AS "
      "workspace_area,\n  CASE WHEN pf.life_area_id IS NULL THEN false ELSE EXISTS(SELECT 1 FROM projects lp WHERE "
      "lp.id=c.parent AND ",
      ownRead("lp", projectScope),
      ") END AS project_read\n FROM candidates c\n  LEFT JOIN filed_tasks ft ON c.kind='task' AND ft.id=c.id\n  LEFT "
      "JOIN filed_projects fp ON c.kind='project' AND fp.id=c.id\n  LEFT JOIN filed_routines fr ON c.kind='routine' "
      "AND fr.id=c.id\n  LEFT JOIN filed_goals fg ON c.kind='goal' AND fg.id=c.id\n  LEFT JOIN filed_projects pf ON "
      "c.kind='task' AND pf.id=c.parent\n  LEFT JOIN filed_workspaces wf ON wf.id=c.workspace_id),\nwork AS (SELECT "
      "l.kind,l.id,l.parent,l.workspace_id,l.name,\n  CASE WHEN ",
      live, " THEN l.own_area WHEN ", project, " THEN l.project_area WHEN ", workspace,
      " THEN l.workspace_area END AS area,\n  CASE WHEN ", live, " THEN 'item' WHEN ", project, " THEN 'project' WHEN ",
      workspace, " THEN 'workspace' END AS from_level\n FROM levels l)");
}

void composeWorkStatements() {
  // An area without open work has no row here, rather than a row of zeros.
  countLifeAreaWork =
      cat("WITH ", lifeAreaWork,
          "\nSELECT w.area::text,count(*) FILTER (WHERE w.kind='task'),count(*) FILTER (WHERE w.kind='project'),"
          "count(*) FILTER (WHERE w.kind='routine'),count(*) FILTER (WHERE w.kind='goal')\nFROM work w WHERE w.area "
          "IS NOT NULL GROUP BY w.area");
  // Keyset paging: $3 to $6 are the rank, workspace name, name and id of the last row seen, and a
  // NULL $3 gives the first page. The compared tuple must keep the columns and order of ORDER BY,
  // or pages would skip or repeat rows. The id comes last to separate items that share rank and
  // both names.
  listLifeAreaWorkPage = cat(
      "WITH ", lifeAreaWork,
      ",\nitem_page AS (SELECT w.kind,w.id,w.name,w.workspace_id,ws.name AS workspace_name,ws.kind AS "
      "workspace_kind,w.from_level,\n  CASE w.kind WHEN 'project' THEN 1 WHEN 'routine' THEN 2 WHEN 'goal' THEN 3 ELSE "
      "4 END AS rank\n FROM work w JOIN workspaces ws ON ws.id=w.workspace_id WHERE w.area=$2::uuid)\nSELECT "
      "ip.kind,ip.id::text,ip.name,ip.workspace_id::text,ip.workspace_name,ip.workspace_kind,ip.from_level,ip.rank::"
      "bigint FROM item_page ip\nWHERE $3::bigint IS NULL OR "
      "(ip.rank,ip.workspace_name,ip.name,ip.id)>($3::bigint,$4::text,$5::text,$6::uuid)\nORDER BY "
      "ip.rank,ip.workspace_name,ip.name,ip.id LIMIT $7");
  // Counts work that a filing closer to the item sends to a live area other than $4. For the
  // workspaces in $2 that is an item or project filing; for the projects in $3 only the task's own
  // filing is closer.
  countWorkFiledElsewhere = cat(
      "WITH ", lifeAreaWork,
      "\nSELECT 'workspace',w.workspace_id::text,count(*) FROM work w\n WHERE w.workspace_id=ANY($2::text[]::uuid[]) "
      "AND w.area IS NOT NULL AND w.area<>$4::uuid AND w.from_level IN ('item','project') GROUP BY "
      "w.workspace_id\nUNION ALL SELECT 'project',w.parent::text,count(*) FROM work w\n WHERE w.kind='task' AND "
      "w.parent=ANY($3::text[]::uuid[]) AND w.area IS NOT NULL AND w.area<>$4::uuid AND w.from_level='item' GROUP BY "
      "w.parent");
}

void composeItemReads() {
  for (const fileable& f : fileables) {
    const std::string_view a = f.alias;
    std::string key(f.kind);
    // A workspace has no scope constructor, so having created it is not enough: $1 must be an
    // active member.
    std::string rule = f.scope ? ownRead(a, f.scope) : activeMember("lw.id");
    lifeAreaItemReads[key] = cat("SELECT ", f.columns, " FROM ", f.table, " WHERE ", a, ".id=ANY($2::text[]::uuid[]) AND ",
                                 rule, " ORDER BY ", a, ".id");
    // OF names the item's alias, so the lock falls on the item's row alone. Until the transaction
    // ends the row can't be deleted or have its key changed, while other updates go on.
    lifeAreaItemLocks[key] = cat(lifeAreaItemReads.at(key), " FOR KEY SHARE OF ", a);
  }
}

// The column comes from the map key but the stored kind from $3, so callers must pass the same
// kind for both. The insert tests the area, not whether $1 may read the item; that rule is in
// lifeAreaItemReads and lifeAreaItemLocks. Filing again into the same area changes nothing and
// keeps filed_at, while another area moves the one existing row.
void composeFilings() {
  for (const fileable& f : fileables) {
    const std::string_view c = f.column;
    std::string key(f.kind);
    // Only into a live area of $1's own, and each id once: a second row for one item would make
    // ON CONFLICT DO UPDATE affect the same row twice.
    fileLifeAreaItems[key] =
        cat("INSERT INTO life_area_filings(account_id,life_area_id,kind,", c,
            ",filed_at) SELECT $1,$2,$3::life_area_item_kind,u.id,$5 FROM (SELECT DISTINCT unnest($4::text[]::uuid[]) "
            "AS id) u\n WHERE EXISTS(SELECT 1 FROM life_areas la WHERE la.id=$2 AND la.account_id=$1 AND "
            "la.archived_at IS NULL)\n ON CONFLICT (account_id,",
            c, ") WHERE ", c,
            " IS NOT NULL DO UPDATE SET life_area_id=EXCLUDED.life_area_id,filed_at=EXCLUDED.filed_at WHERE "
            "life_area_filings.life_area_id<>EXCLUDED.life_area_id");
    // Looks at the account and the item only, so filings in archived areas are removed as well.
    unfileLifeAreaItems[key] =
        cat("DELETE FROM life_area_filings lf WHERE lf.account_id=$1 AND lf.", c, "=ANY($2::text[]::uuid[])");
    listFiledLifeAreaItems[key] = cat("SELECT lf.", c, "::text FROM life_area_filings lf WHERE lf.account_id=$1 AND lf.",
                                      c, "=ANY($2::text[]::uuid[])");
  }
}

// Membership is checked first, and OFFSET 0 keeps the planner from merging that subquery with the
// lock call, so the lock is taken only for a row that passed. One row means the lock is held until
// the transaction ends; no row means $1 is not an active member and nothing was locked. Shared
// holders don't block each other, but an exclusive lock on the same two hashes waits for them.
void composeQueueLock() {
  lockLiveQueueMembersShared =
      cat("SELECT 1 FROM (", "SELECT lw.id FROM workspaces lw WHERE lw.id=$2 AND ", activeMember("lw.id"),
          " OFFSET 0) reached(home) CROSS JOIN LATERAL ", "pg_advisory_xact_lock", "_shared", "(hashtext('",
          "workspace_queue_members", "'),hashtext((", "reached.home", ")::uuid::text))", " members");
}

void registerLifeAreaValues() {
  registerValue({"readItemLifeAreas", std::nullopt, ValueKind::statement, readItemLifeAreas, ""});
  registerValue({"lifeAreaWork", std::nullopt, ValueKind::ctes, lifeAreaWork, ""});
  registerValue({"countLifeAreaWork", std::nullopt, ValueKind::statement, countLifeAreaWork, ""});
  registerValue({"listLifeAreaWorkPage", std::nullopt, ValueKind::statement, listLifeAreaWorkPage, ""});
  registerValue({"countWorkFiledElsewhere", std::nullopt, ValueKind::statement, countWorkFiledElsewhere, ""});
  auto perKind = [](const char* name, const LifeAreaStatements& statements) {
    for (std::string_view kind : lifeAreaItemKinds)
      registerValue({name, std::string(kind), ValueKind::statement, statements.find(kind)->second, ""});
  };
  perKind("lifeAreaItemReads", lifeAreaItemReads);
  perKind("lifeAreaItemLocks", lifeAreaItemLocks);
  registerValue({"lockLiveQueueMembersShared", std::nullopt, ValueKind::statement, lockLiveQueueMembersShared, ""});
  perKind("fileLifeAreaItems", fileLifeAreaItems);
  perKind("unfileLifeAreaItems", unfileLifeAreaItems);
  perKind("listFiledLifeAreaItems", listFiledLifeAreaItems);
}

}  // namespace

void buildLifeAreaStatements() {
  // The first string composed doubles as the mark that the build has run. composeWork must stay
  // ahead of composeWorkStatements, which copies lifeAreaWork into its own texts.
  if (!readItemLifeAreas.empty()) return;
  composeItemAreas();
  composeWork();
  composeWorkStatements();
  composeItemReads();
  composeQueueLock();
  composeFilings();
  registerLifeAreaValues();
}

}  // namespace velkin::store
