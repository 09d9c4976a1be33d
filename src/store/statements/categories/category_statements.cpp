#include "store/statements/categories/category_statements.h"

#include "store/fragments/categories.h"
#include "store/fragments/work_compositions.h"
#include "store/registry/registry.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string readCategoryWorkspace;
std::string lockQueueMembersShared;
std::map<std::string, std::string, std::less<>> workNameExpressions;
std::map<std::string, std::string, std::less<>> workProjectExpressions;
std::string countOpenProjectTasks;
std::string shareLockCategory;
std::string hasVisibleCategories;
std::string listShownCategories;
std::string categoryColumns;
std::string listCategoryPositions;
std::string sharedCategoryReadable;
std::string listCategoriesPage;
std::string readCategoryRow;
std::string countCategoryItems;
std::string listCategoryItemsPage;
std::string openTaskOrProject;
std::string readableCategoryIds;
std::string taskCategoryFilter;

namespace {

constexpr std::string_view categoryFrom = " FROM workspace_categories c JOIN workspaces cw ON cw.id=c.workspace_id";

// Read by the live rule in a live workspace, by the archive rule in an archived one.
std::string categoryReadable(std::string_view workspace) {
  const scope c = categoryScope("c");
  return cat(" CASE WHEN ", workspace, ".archived_at IS NULL THEN ", visibleTo("$1", c), " ELSE ",
             visibleInArchive("$1", c), " END");
}

std::string shownCategories() {
  auto piece = [](std::string_view kind, std::string_view level, std::string_view table, std::string_view a,
                  const scope& s, std::string_view own) {
    return cat(" UNION ALL SELECT r.n,", level, ",", categoryShown(kind, a, "$1"), " FROM r JOIN ", table, " ", a,
               " ON ", a, ".id=r.id WHERE r.kind='", kind, "' AND ", visibleOrOwn(own, "$1", s));
  };
  return cat("WITH r AS ( SELECT u.n,u.kind,u.id FROM unnest($2::text[],$3::text[]::uuid[]) WITH ORDINALITY AS "
             "u(kind,id,n)), s AS ( SELECT r.n,'item' AS from_level,",
             categoryShown("project", "xp", "$1"), " AS category FROM r JOIN projects xp ON xp.id=r.id WHERE "
             "r.kind='project' AND ",
             visibleOrOwn("xp.created_by=$1", "$1", projectScope("xp")),
             piece("routine", "'item'", "routines", "xr", routineScope("xr"), "xr.created_by=$1"),
             piece("goal", "'item'", "goals", "xg", goalScope("xg"), "xg.created_by=$1"),
             piece("task", "CASE WHEN xt.project_id IS NULL THEN 'item' ELSE 'project' END", "tasks", "xt",
                   taskScope("xt"), "xt.created_by=$1"),
             piece("routine_step", "'routine'", "routine_tasks", "xs", stepScope("xs"),
                   "EXISTS(SELECT 1 FROM routines orr WHERE orr.id=xs.routine_id AND orr.created_by=$1)"),
             ") SELECT s.n,ctg_n.id::text,ctg_n.name,s.from_level,ctg_n.archived_at IS NOT NULL FROM s JOIN "
             "workspace_categories ctg_n ON ctg_n.id=s.category");
}

std::string categoriesPage() {
  return cat("SELECT l.id,l.name,l.place,l.archived,l.revision,l.workspace,l.workspace_name,l.private FROM (SELECT "
             "c.id::text AS id,c.name,",
             categoryPlace("c", "$1"),
             " AS place, c.archived_at IS NOT NULL AS archived,c.revision,c.workspace_id::text AS workspace,cw.name AS "
             "workspace_name,c.private,cw.id AS wid,c.id AS cid",
             categoryFrom, " WHERE ", sharedCategoryReadable,
             " AND ($2='' OR c.workspace_id=NULLIF($2,'')::uuid) AND ($3 OR c.archived_at IS NULL)) l"
             " WHERE $4::text IS NULL OR (l.workspace_name,l.wid,l.archived,COALESCE(l.place,0),l.name,l.cid)>"
             "($4::text,$5::uuid,$6::bool,$7::int,$8::text,$9::uuid)"
             " ORDER BY l.workspace_name,l.wid,l.archived,COALESCE(l.place,0),l.name,l.cid LIMIT $10");
}

// The open work filed in category `category` that $1 reads, each kind by the same conditions.
struct filedWork {
  std::string projects, routines, goals, looseTasks, projectTasks;
};

filedWork filedIn(std::string_view category) {
  return {
      cat("p.category_id=", category, " AND ", openProjectOf("p"), " AND ", visibleTo("$1", projectScope("p"))),
      cat("r.category_id=", category, " AND r.archived_at IS NULL AND ", visibleTo("$1", routineScope("r"))),
      cat("g.category_id=", category, " AND g.status='active' AND g.archived_at IS NULL AND ",
          visibleTo("$1", goalScope("g"))),
      cat("t.category_id=", category, " AND t.project_id IS NULL AND ", openTaskOf("t"), " AND ",
          visibleTo("$1", taskScope("t"))),
      cat(openTaskOf("t"), " AND ", visibleTo("$1", taskScope("t"))),
  };
}

std::string itemCounts() {
  filedWork w = filedIn("c.id");
  return cat("SELECT c.id::text, (SELECT count(*) FROM projects p WHERE ", w.projects,
             "), (SELECT count(*) FROM routines r WHERE ", w.routines, "), (SELECT count(*) FROM goals g WHERE ",
             w.goals, "), (SELECT count(*) FROM tasks t WHERE ", w.looseTasks,
             ") +(SELECT count(*) FROM projects tp JOIN tasks t ON t.project_id=tp.id WHERE tp.category_id=c.id AND ",
             visibleTo("$1", projectScope("tp")), " AND ", w.projectTasks, ")", categoryFrom,
             " WHERE c.id=ANY($2::text[]::uuid[]) AND c.archived_at IS NULL AND ",
             visibleTo("$1", workspaceScope("cw.id")), " AND ", visibleTo("$1", categoryScope("c")));
}

std::string itemsPage() {
  filedWork w = filedIn("$2");
  return cat("WITH items AS ( SELECT 1 AS rank,'project' AS kind,p.id,p.name,'item' AS from_level,NULL::uuid AS "
             "project_id,'' AS project_name FROM projects p WHERE ",
             w.projects, " UNION ALL SELECT 2,'routine',r.id,r.name,'item',NULL::uuid,'' FROM routines r WHERE ",
             w.routines, " UNION ALL SELECT 3,'goal',g.id,g.title,'item',NULL::uuid,'' FROM goals g WHERE ", w.goals,
             " UNION ALL SELECT 4,'task',t.id,t.title,'item',NULL::uuid,'' FROM tasks t WHERE ", w.looseTasks,
             " UNION ALL SELECT 4,'task',t.id,t.title,'project',t.project_id,COALESCE((SELECT tp.name FROM projects tp "
             "WHERE tp.id=t.project_id AND ",
             visibleTo("$1", projectScope("tp")),
             "),'') FROM tasks t WHERE t.project_id IN (SELECT cp.id FROM projects cp WHERE cp.category_id=$2 AND ",
             visibleTo("$1", projectScope("cp")), ") AND ", w.projectTasks,
             ") SELECT i.rank::bigint,i.kind,i.id::text,i.name,i.from_level,COALESCE(i.project_id::text,''),"
             "i.project_name FROM items i WHERE $3::bigint IS NULL OR (i.rank,i.name,i.id)>($3::bigint,$4::text,"
             "$5::uuid) ORDER BY i.rank,i.name,i.id LIMIT $6");
}

void statement(const char* name, const std::string& text) {
  registerValue({name, std::nullopt, ValueKind::statement, text, ""});
}

void expressions(const char* name, const std::map<std::string, std::string, std::less<>>& map) {
  const std::map<std::string, std::string> tables = {
      {"project", "projects x"}, {"routine", "routines x"}, {"goal", "goals x"}, {"task", "tasks x"}};
  for (const auto& [kind, text] : map) registerValue({name, kind, ValueKind::expression, text, tables.at(kind)});
}

}  // namespace

void buildCategoryStatements() {
  if (!readCategoryWorkspace.empty()) return;
  readCategoryWorkspace =
      cat("SELECT c.workspace_id::text,", categoryReadable("cw"), categoryFrom, " WHERE c.id=$2 AND ",
          visibleIncludingArchived("cw.id", "$1"));
  statement("readCategoryWorkspace", readCategoryWorkspace);
  lockQueueMembersShared =
      cat("SELECT 1 FROM (", "SELECT cw.id FROM workspaces cw WHERE cw.id=$2 AND ",
          visibleIncludingArchived("cw.id", "$1"), " OFFSET 0) reached(home) CROSS JOIN LATERAL ",
          "pg_advisory_xact_lock", "_shared", "(hashtext('", "workspace_queue_members", "'),hashtext((", "reached.home",
          ")::uuid::text))", " members");
  statement("lockQueueMembersShared", lockQueueMembersShared);
  workNameExpressions = {{"project", "x.name"}, {"routine", "x.name"}, {"goal", "x.title"}, {"task", "x.title"}};
  expressions("workNameExpressions", workNameExpressions);
  workProjectExpressions = {
      {"project", "''"}, {"routine", "''"}, {"goal", "''"}, {"task", "COALESCE(x.project_id::text,'')"}};
  expressions("workProjectExpressions", workProjectExpressions);
  countOpenProjectTasks = cat("SELECT count(*) FROM tasks t WHERE t.project_id=ANY($2::text[]::uuid[]) AND ",
                              openTaskOf("t"), " AND ", visibleTo("$1", taskScope("t")));
  statement("countOpenProjectTasks", countOpenProjectTasks);
  shareLockCategory =
      cat("SELECT c.id::text,c.name,c.position,c.archived_at IS NOT NULL,c.revision,c.workspace_id::text,(SELECT "
          "cw.name FROM workspaces cw WHERE cw.id=c.workspace_id),sw.archived_at IS NOT NULL,",
          categoryReadable("sw"), " FROM workspace_categories c JOIN workspaces sw ON sw.id=c.workspace_id WHERE c.id=$2 AND ",
          visibleIncludingArchived("sw.id", "$1"), " FOR SHARE OF c");
  statement("shareLockCategory", shareLockCategory);
  hasVisibleCategories =
      cat("SELECT EXISTS(SELECT 1 FROM workspace_categories ctg_l JOIN workspaces ctg_lw ON ctg_lw.id=ctg_l.workspace_id "
          "WHERE ",
          categoryLabelled("ctg_l"), " AND ", visibleTo("$1", workspaceScope("ctg_lw.id")), " AND ",
          visibleToNamed("$1", categoryScope("ctg_l")), ")");
  statement("hasVisibleCategories", hasVisibleCategories);
  listShownCategories = shownCategories();
  statement("listShownCategories", listShownCategories);
  categoryColumns = cat("c.id::text,c.name,", categoryPlace("c", "$1"),
                        ",c.archived_at IS NOT NULL,c.revision,c.workspace_id::text,cw.name,c.private");
  registerValue({"categoryColumns", std::nullopt, ValueKind::selectList, categoryColumns, std::string(categoryFrom).substr(1)});
  listCategoryPositions = cat("SELECT ctg_o.position ", categoriesCounted("$2", "$1"), " ORDER BY ctg_o.position");
  statement("listCategoryPositions", listCategoryPositions);
  sharedCategoryReadable = cat(visibleTo("$1", workspaceScope("cw.id")), " AND cw.kind='shared' AND ",
                               visibleTo("$1", categoryScope("c")));
  registerValue({"sharedCategoryReadable", std::nullopt, ValueKind::condition, sharedCategoryReadable,
                 std::string(categoryFrom).substr(6)});
  listCategoriesPage = categoriesPage();
  statement("listCategoriesPage", listCategoriesPage);
  readCategoryRow = cat("SELECT ", categoryColumns, categoryFrom, " WHERE c.id=$2 AND ", sharedCategoryReadable);
  statement("readCategoryRow", readCategoryRow);
  countCategoryItems = itemCounts();
  statement("countCategoryItems", countCategoryItems);
  listCategoryItemsPage = itemsPage();
  statement("listCategoryItemsPage", listCategoryItemsPage);
  openTaskOrProject = cat("COALESCE(", openTaskOf("et"), ",", openProjectOf("ep"), ")");
  registerValue({"openTaskOrProject", std::nullopt, ValueKind::expression, openTaskOrProject,
                 "tasks et FULL JOIN projects ep ON ep.id=et.project_id"});
  readableCategoryIds =
      cat("SELECT dc.id FROM workspace_categories dc JOIN workspaces cw ON cw.id=dc.workspace_id WHERE "
          "dc.archived_at IS NULL AND ",
          visibleTo("$1", workspaceScope("cw.id")), " AND ", visibleTo("$1", categoryScope("dc")));
  statement("readableCategoryIds", readableCategoryIds);
  taskCategoryFilter =
      cat("($3::uuid IS NULL OR CASE WHEN t.project_id IS NULL THEN t.category_id ELSE (SELECT cp.category_id FROM "
          "projects cp WHERE cp.id=t.project_id AND cp.workspace_id=t.workspace_id AND ",
          visibleTo("$1", projectScope("cp")), ") END=$3)");
  // $2 is the list's own parameter in the statements this goes into.
  registerValue({"taskCategoryFilter", std::nullopt, ValueKind::condition, taskCategoryFilter,
                 "tasks t CROSS JOIN (SELECT $2::text) list"});
}

}  // namespace velkin::store
