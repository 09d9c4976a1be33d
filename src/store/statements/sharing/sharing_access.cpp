/*
 * Assembles the SQL texts that answer who has access to an item, which grants fail, which list
 * entries can go and what the sharing facts are. A single build function fills the global maps and
 * strings once, and they are usable only after it has run. The read and write rules come in as SQL
 * fragments made from a scope on the item's table alias, so the statements apply the same rules
 * and differ mainly in the rows they start from. Ids travel as text arrays cast to uuid, and most
 * statements are stored by kind word.
 */
#include "store/statements/sharing/sharing_access.h"

#include "store/rules/document_reach.h"
#include "store/rules/filing.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

StatementMap itemAccessColumns;
StatementMap listInvolvedAccess;
StatementMap listFailingGrants;
StatementMap deleteRedundantGrants;
std::string listWorkAccessFacts;
std::string listDocumentAccessFacts;
std::string listCategoryAccessFacts;

namespace {

// Pairs the kinds and ids by position and numbers them from 1: kinds {project,task} with ids {A,B}
// give (1,project,A) and (2,task,B). The facts statements return n because unreadable items are
// left out, so a row's place in the result does not tell which request it answers. $1 stays free
// for the acting account.
constexpr std::string_view kindsInStep =
    "WITH r AS (SELECT u.n,u.kind,u.id FROM unnest($2::text[],$3::text[]::uuid[]) WITH ORDINALITY AS u(kind,id,n))";

// The tied people of one kind of work and the access each has; `members` are the lateral union's
// members after the item's creator (each " UNION SELECT ...").
std::string involvedAccess(const kindTable& item, std::string_view members) {
  // The member queries passed in name the item by this alias, so none of them may reuse it for a
  // table of its own: that would hide the item's row.
  std::string a(item.alias);
  scope s = item.scopeOf(a);
  // d collects item and account pairs, then the item is joined again so that the rules are tested
  // for each account. The join on memberships drops people who left, owners and empty creators,
  // and visibleTo drops those who cannot read the item. DISTINCT ON leaves one row per pair, and
  // PostgreSQL needs ORDER BY to begin with the same expressions.
  return cat("WITH d AS MATERIALIZED (SELECT ", a, ".id AS item,w.account FROM ", item.table, " ", a,
             " JOIN LATERAL (SELECT ", a, ".created_by AS account", members, ") w ON true WHERE ", a,
             ".id=ANY($1::text[]::uuid[])) SELECT DISTINCT ON (", a, ".id,d.account) ", a,
             ".id::text,d.account::text,CASE WHEN ", writableBy("d.account", s),
             " THEN 'write' ELSE 'read' END FROM d JOIN ", item.table, " ", a, " ON ", a,
             ".id=d.item JOIN memberships dm ON dm.workspace_id=", a,
             ".workspace_id AND dm.account_id=d.account AND dm.removed_at IS NULL AND dm.role<>'owner' WHERE ",
             visibleTo("d.account", s), " ORDER BY ", a, ".id,d.account");
}

// Both arguments are SQL names, not values: "goal_id" and "g.id" give the creators of the
// documents linked to goal g. The leading UNION lets the text be appended to other members, and a
// private document does not tie its creator to the item.
std::string placedDocumentCreators(std::string_view column, std::string_view item) {
  return cat(" UNION SELECT dd.created_by FROM document_links l JOIN documents dd ON dd.id=l.document_id WHERE l.",
             column, "=", item, " AND NOT dd.private");
}

void buildInvolvedAccess() {
  const char* name = "listInvolvedAccess";
  // A template has only its creator to list, at a fixed 'write', and only while that person is an
  // active admin of the workspace. Otherwise it gives no row.
  setStatement(listInvolvedAccess, name, "template",
               "SELECT pt.id::text,pt.created_by::text,'write' FROM project_templates pt JOIN memberships dm ON "
               "dm.workspace_id=pt.workspace_id AND dm.account_id=pt.created_by AND dm.removed_at IS NULL AND "
               "dm.role='admin' WHERE pt.id=ANY($1::text[]::uuid[]) ORDER BY pt.id");
  // Assignees count only if they can write what they are assigned to, while creators are taken as
  // they are and left to the outer read test. The level always comes from the project: someone who
  // writes a task in it but only reads the project is listed with 'read'. The last member adds the
  // creators of documents linked to the project's tasks.
  setStatement(
      listInvolvedAccess, name, "project",
      involvedAccess({"project", "projects", "p", projectScope},
                     cat(" UNION SELECT pa.account_id FROM project_assignees pa WHERE pa.project_id=p.id AND ",
                         writableBy("pa.account_id", projectScope("p")),
                         " UNION SELECT ta.account_id FROM tasks t JOIN task_assignees ta ON ta.task_id=t.id "
                         "WHERE t.project_id=p.id AND ",
                         writableBy("ta.account_id", taskScope("t")),
                         " UNION SELECT t.created_by FROM tasks t WHERE t.project_id=p.id",
                         placedDocumentCreators("project_id", "p.id"),
                         " UNION SELECT dd.created_by FROM tasks t2 JOIN document_links l ON l.task_id=t2.id "
                         "JOIN documents dd ON dd.id=l.document_id WHERE t2.project_id=p.id AND NOT dd.private")));
  // Besides assignees and creators of the routine and its steps, this ties in whoever created a
  // pause or recorded a completion.
  setStatement(listInvolvedAccess, name, "routine",
               involvedAccess({"routine", "routines", "r", routineScope},
                              cat(" UNION SELECT ra.account_id FROM routine_assignees ra WHERE ra.routine_id=r.id AND ",
                                  writableBy("ra.account_id", routineScope("r")),
                                  " UNION SELECT sa.account_id FROM routine_tasks s JOIN routine_task_assignees sa ON "
                                  "sa.routine_task_id=s.id WHERE s.routine_id=r.id AND ",
                                  writableBy("sa.account_id", stepScope("s")),
                                  " UNION SELECT s.created_by FROM routine_tasks s WHERE s.routine_id=r.id"
                                  " UNION SELECT z.created_by FROM routine_pauses z WHERE z.routine_id=r.id"
                                  " UNION SELECT c.recorded_by FROM routine_tasks s JOIN routine_task_completions c ON "
                                  "c.routine_task_id=s.id WHERE s.routine_id=r.id",
                                  placedDocumentCreators("routine_id", "r.id"))));
  setStatement(listInvolvedAccess, name, "goal",
               involvedAccess({"goal", "goals", "g", goalScope}, placedDocumentCreators("goal_id", "g.id")));
  setStatement(
      listInvolvedAccess, name, "task",
      involvedAccess({"task", "tasks", "k", taskScope},
                     cat(" UNION SELECT ta.account_id FROM task_assignees ta WHERE ta.task_id=k.id AND ",
                         writableBy("ta.account_id", taskScope("k")), placedDocumentCreators("task_id", "k.id"))));
  scope e = documentScope("e");
  // The creator is the one person tied to a document, so no union is needed, but the filters on
  // membership, owner role and reading match those of the other items.
  setStatement(
      listInvolvedAccess, name, "document",
      cat("SELECT e.id::text,e.created_by::text,CASE WHEN ", writableBy("e.created_by", e),
          " THEN 'write' ELSE 'read' END FROM documents e JOIN memberships dm ON dm.workspace_id=e.workspace_id "
          "AND dm.account_id=e.created_by AND dm.removed_at IS NULL AND dm.role<>'owner' WHERE "
          "e.id=ANY($1::text[]::uuid[]) AND ",
          visibleTo("e.created_by", e), " ORDER BY e.id"));
}

void buildFailingGrants() {
  const kindTable items[] = {{"project", "projects", "p", projectScope},
                             {"routine", "routines", "r", routineScope},
                             {"goal", "goals", "g", goalScope}};
  for (const kindTable& item : items) {
    std::string a(item.alias);
    scope s = item.scopeOf(a);
    // The grants come from three arrays in step, while the rules are tested on the tables as they
    // stand when the statement runs. An id that matches no item drops out in the join and is not
    // reported. A 'write' grant to someone who can read but not write is returned, whereas a
    // 'read' grant to the same person is not.
    setStatement(
        listFailingGrants, "listFailingGrants", item.kind,
        cat("SELECT l.item::text,l.account::text FROM unnest($1::text[]::uuid[],$2::text[]::uuid[],$3::text[]) AS "
            "l(item,account,level) JOIN ",
            item.table, " ", a, " ON ", a, ".id=l.item WHERE NOT ", visibleTo("l.account", s),
            " OR (l.level='write' AND NOT ", writableBy("l.account", s), ")"));
  }
}

// An entry goes when its holder reads the item without it, truly and as the seer knows it, and a
// write entry only when the holder also writes without it, both ways.
std::string redundantEntry(std::string_view account, std::string_view level, const scope& s) {
  // The seer is fixed as $2, so a statement using this must bind it there. For a 'read' entry the
  // bracket is true at once and the two read tests decide. A 'write' entry whose holder could
  // still read but no longer write without it stays as it is; it is not lowered to 'read'.
  return cat(visibleToSeenByOffList(account, "$2", s), " AND ", visibleToOffList(account, s), " AND (", level,
             "<>'write' OR (", writableBySeenByOffList(account, "$2", s), " AND ", writableByOffList(account, s), "))");
}

// Projects and templates have list tables of their own, and the other four kinds share
// item_access. RETURNING reports what was deleted, in the same three columns for each kind. The
// template text uses only $1, so no seer is bound for it.
void buildRedundantGrants() {
  const char* name = "deleteRedundantGrants";
  // The template list holds no level: an entry lets its holder read the template.
  setStatement(deleteRedundantGrants, name, "template",
               "DELETE FROM project_template_access WHERE template_id=ANY($1::text[]::uuid[]) RETURNING "
               "template_id::text,account_id::text,'read'");
  setStatement(deleteRedundantGrants, name, "project",
               cat("DELETE FROM project_access pa WHERE pa.project_id=ANY($1::text[]::uuid[]) AND EXISTS(SELECT 1 FROM "
                   "projects p WHERE p.id=pa.project_id AND ",
                   redundantEntry("pa.account_id", "pa.level", projectScope("p")),
                   ") RETURNING pa.project_id::text,pa.account_id::text,pa.level::text"));
  struct listed {
    std::string_view kind, column, table, alias;
    ScopeConstructor scopeOf;
  };
  // Categories have an item_access column too, but no entry here, so looking up "category" in this
  // map finds nothing.
  const listed items[] = {
      {"routine", "routine_id", "routines", "r", routineScope},
      {"goal", "goal_id", "goals", "g", goalScope},
      {"task", "task_id", "tasks", "t", taskScope},
      {"document", "document_id", "documents", "od", documentScope},
  };
  for (const listed& item : items) {
    std::string a(item.alias);
    // The kind's column picks its entries out of the shared table, because a null there never
    // equals an id in the array. For a routine the text tests ia.routine_id against $1, then looks
    // up the row in routines as r so that the rules can be applied to it.
    setStatement(deleteRedundantGrants, name, item.kind,
                 cat("DELETE FROM item_access ia WHERE ia.", item.column,
                     "=ANY($1::text[]::uuid[]) AND EXISTS(SELECT 1 FROM ", item.table, " ", a, " WHERE ", a, ".id=ia.",
                     item.column, " AND ", redundantEntry("ia.account_id", "ia.level", item.scopeOf(a)),
                     ") RETURNING ia.", item.column, "::text,ia.account_id::text,ia.level::text"));
  }
}

// One branch of the work facts: the item's row, the columns that differ by kind, and its scope.
std::string workFactsBranch(std::string_view kind, std::string_view from, std::string_view a, std::string_view project,
                            std::string_view projectName, std::string_view isPrivate, const scope& s) {
  // The branches are joined by UNION ALL, which matches columns by position, so a column added or
  // moved here changes for all of them together. "from" must tie the item's alias to r.id.
  // "decided" is worked out without regard to the actor and "seen" for $1, so an item can be
  // decided while no category is named.
  return cat("SELECT r.n,", a, ".workspace_id,xw.kind='personal' AS personal,xw.name AS workspace_name,",
             viewerTest(cat(a, ".workspace_id"), "$1"), " AS viewer,", project, " AS project,", projectName,
             " AS project_name,", isPrivate, " AS private,", privateCategoryOf(s), " IS NOT NULL AS decided,",
             privateCategorySeenBy("$1", s), " AS seen,", heldPrivatelySeenBy("$1", s), " AS held,", a,
             ".created_by FROM r JOIN ", from, " JOIN workspaces xw ON xw.id=", a, ".workspace_id WHERE r.kind='", kind,
             "' AND ", visibleTo("$1", s));
}

void buildAccessFacts() {
  // The project branch casts its NULL and '' so that the union has uuid and text there, and the
  // bare ones in later branches take those types. A task in a project reports the project's
  // restriction instead of its own private flag: with restricted true it shows as private even if
  // its own flag is false.
  std::string branches =
      cat(workFactsBranch("project", "projects xp ON xp.id=r.id", "xp", "NULL::uuid", "''::text", "xp.restricted",
                          projectScope("xp")),
          " UNION ALL ",
          workFactsBranch("task",
                          "tasks xt ON xt.id=r.id LEFT JOIN projects xq ON xq.id=xt.project_id AND "
                          "xq.workspace_id=xt.workspace_id",
                          "xt", "xt.project_id", "COALESCE(xq.name,'')",
                          "CASE WHEN xt.project_id IS NULL THEN xt.private ELSE COALESCE(xq.restricted,false) END",
                          taskScope("xt")),
          " UNION ALL ",
          workFactsBranch("routine", "routines xr ON xr.id=r.id", "xr", "NULL", "''", "xr.private", routineScope("xr")),
          " UNION ALL ",
          workFactsBranch("goal", "goals xg ON xg.id=r.id", "xg", "NULL", "''", "xg.private", goalScope("xg")));
  // The brackets make the category and its workspace one unit in the LEFT JOIN. If the actor
  // cannot see that workspace, the category's id and name come out empty and the item's row
  // remains; without the brackets the inner join would drop the row. The final false fills the
  // column that only documents use.
  setStatement(
      listWorkAccessFacts, "listWorkAccessFacts",
      cat(kindsInStep, ",f AS (", branches,
          ") SELECT f.n,f.workspace_id::text,f.personal,f.workspace_name,f.viewer,COALESCE(f.project::text,''),"
          "f.project_name,f.private,f.decided,COALESCE(sc.id::text,''),COALESCE(sc.name,''),"
          "COALESCE(sc.archived_at IS NOT NULL,false),f.held,COALESCE(f.created_by::text,''),false FROM f LEFT "
          "JOIN (workspace_categories sc JOIN workspaces scw ON scw.id=sc.workspace_id AND ",
          visibleTo("$1", workspaceScope("scw.id")), ") ON sc.id=f.seen"));

  scope xd = documentScope("xd");
  // The constants keep the fifteen columns in the positions of the work facts. Column 13 tells
  // whether the actor reads the document as its creator, and column 15 whether at least one of its
  // links in the same workspace is visible to the actor.
  setStatement(
      listDocumentAccessFacts, "listDocumentAccessFacts",
      cat(kindsInStep, " SELECT r.n,xd.workspace_id::text,xw.kind='personal',xw.name,",
          viewerTest("xd.workspace_id", "$1"), ",'','',xd.private,false,'','',false,", documentCreatorReads("$1", xd),
          ",COALESCE(xd.created_by::text,''),EXISTS(SELECT 1 FROM document_links xl WHERE xl.document_id=xd.id AND "
          "xl.workspace_id=xd.workspace_id AND ",
          visibleTo("$1", documentLinkScope("xl")),
          ") FROM r JOIN documents xd ON xd.id=r.id JOIN workspaces xw ON xw.id=xd.workspace_id WHERE "
          "r.kind='document' AND ",
          visibleTo("$1", xd)));

  // A category is returned only if the actor can see both its workspace and the category itself.
  // The creator column is left empty.
  setStatement(
      listCategoryAccessFacts, "listCategoryAccessFacts",
      cat(kindsInStep, " SELECT r.n,xc.workspace_id::text,xw.kind='personal',xw.name,",
          viewerTest("xc.workspace_id", "$1"),
          ",'','',xc.private,false,'','',false,false,'',false FROM r JOIN workspace_categories xc ON xc.id=r.id "
          "JOIN workspaces xw ON xw.id=xc.workspace_id WHERE r.kind='category' AND ",
          visibleTo("$1", workspaceScope("xw.id")), " AND ", visibleTo("$1", categoryScope("xc"))));
}

}  // namespace

void buildSharingAccessStatements() {
  // This map is filled first below, so a filled map means the build has already been started and a
  // repeated call returns at once. The four builders after it do not read each other's results.
  if (!itemAccessColumns.empty()) return;
  const std::pair<const char*, const char*> columns[] = {{"routine", "routine_id"},
                                                         {"goal", "goal_id"},
                                                         {"task", "task_id"},
                                                         {"document", "document_id"},
                                                         {"category", "category_id"}};
  for (const auto& [kind, column] : columns)
    setStatement(itemAccessColumns, "itemAccessColumns", kind, column, ValueKind::text);
  buildInvolvedAccess();
  buildFailingGrants();
  buildRedundantGrants();
  buildAccessFacts();
}

}  // namespace velkin::store
