/*
 * Assembles SQL text for questions that tie accounts, documents and dependencies to projects,
 * routines, goals, tasks and categories, and stores it in shared maps and strings. Nothing is
 * queried here: the builders join fragments from the read and write rules with table joins and
 * pass the result to setStatement under a name and mostly an item kind. buildTieStatements runs
 * the builders, and until then the values are empty. The fragments rely on fixed aliases (dd for
 * the document, l for its place) and on placeholder numbers, so renaming an alias or renumbering a
 * parameter has to be done in the helpers and their users together.
 */
#include "store/statements/sharing/sharing_ties.h"

#include "store/rules/link_keys.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

// These stay empty until buildTieStatements has run. A map holds one statement per item kind, and
// not every map has every kind: listAssigneePairs gets no goal entry here, and listLinkedDocuments
// no category entry.
StatementMap listAssigneePairs;
StatementMap listDocumentCreatorPairs;
StatementMap countCreatedInside;
StatementMap listLinkedDocuments;
StatementMap listOtherPlaceReaders;
std::string listDocumentPrivatePlaces;
std::string crossingDependencies;

// Yields (category, document_id) rows for documents placed on a category or on something filed
// openly in it. A task inside a project follows the project's restricted flag, while a task's own
// private flag counts only when it has no project. UNION drops repeats, so a document on an open
// project and on two of its tasks comes out once for that category.
std::string categoryDocumentPlaces(std::string_view ids) {
  // ids is SQL text such as "$2", not a list of values. The same placeholder is repeated in all
  // six branches, so the caller still binds one array; an empty array matches nothing.
  std::string in = cat("=ANY(", ids, "::text[]::uuid[])");
  return cat(
      "SELECT l.category_id AS category,l.document_id FROM document_links l WHERE l.category_id", in,
      " UNION SELECT xp.category_id,l.document_id FROM projects xp JOIN document_links l ON l.project_id=xp.id WHERE "
      "xp.category_id",
      in,
      " AND NOT xp.restricted UNION SELECT xp.category_id,l.document_id FROM projects xp JOIN tasks xt ON "
      "xt.project_id=xp.id JOIN "
      "document_links l ON l.task_id=xt.id WHERE xp.category_id",
      in,
      " AND NOT xp.restricted UNION SELECT xr.category_id,l.document_id FROM routines xr JOIN document_links l ON "
      "l.routine_id=xr.id WHERE "
      "xr.category_id",
      in,
      " AND NOT xr.private UNION SELECT xg.category_id,l.document_id FROM goals xg JOIN document_links l ON "
      "l.goal_id=xg.id WHERE "
      "xg.category_id",
      in,
      " AND NOT xg.private UNION SELECT xk.category_id,l.document_id FROM tasks xk JOIN document_links l ON "
      "l.task_id=xk.id WHERE "
      "xk.category_id",
      in, " AND xk.project_id IS NULL AND NOT xk.private");
}

namespace {

// The document places of a project and of its tasks, as (item, document_id) rows.
std::string projectPlaces(std::string_view ids) {
  // The second branch reports the task's project as the item, so a document on a task counts as
  // the project's. With a document on P1 and on two tasks of P1, UNION leaves the single row (P1,
  // document).
  return cat("SELECT l.project_id AS item,l.document_id FROM document_links l WHERE l.project_id=ANY(", ids,
             "::text[]::uuid[]) UNION SELECT lt.project_id,l.document_id FROM tasks lt JOIN document_links l ON "
             "l.task_id=lt.id WHERE lt.project_id=ANY(",
             ids, "::text[]::uuid[])");
}

// The kinds whose documents are placed on the item itself, by the place column.
struct placeColumn {
  std::string_view kind, column;
};
// Project is left out because its documents also sit on its tasks and need projectPlaces. The
// kinds listed here need just one column of document_links, so one loop can build their
// statements.
constexpr placeColumn placedOnItem[] = {{"routine", "routine_id"}, {"goal", "goal_id"}, {"task", "task_id"}};

// In these statements $1 is the array of item ids and no acting account is bound, unlike the
// builders below, where $1 is the actor and the ids move to $2.
void buildPairs() {
  // Joins the project's own assignees with those of its tasks; UNION keeps an account that is on
  // both, or on several tasks, to one pair per project.
  setStatement(listAssigneePairs, "listAssigneePairs", "project",
               "SELECT pa.project_id::text,pa.account_id::text FROM project_assignees pa WHERE "
               "pa.project_id=ANY($1::text[]::uuid[]) UNION SELECT t.project_id::text,ta.account_id::text FROM tasks t "
               "JOIN task_assignees ta ON ta.task_id=t.id WHERE t.project_id=ANY($1::text[]::uuid[])");
  // The routine's steps play the part that tasks play for a project: a step's assignee is reported
  // under the routine's id.
  setStatement(listAssigneePairs, "listAssigneePairs", "routine",
               "SELECT ra.routine_id::text,ra.account_id::text FROM routine_assignees ra WHERE "
               "ra.routine_id=ANY($1::text[]::uuid[]) UNION SELECT s.routine_id::text,sa.account_id::text FROM "
               "routine_tasks s JOIN routine_task_assignees sa ON sa.routine_task_id=s.id WHERE "
               "s.routine_id=ANY($1::text[]::uuid[])");
  setStatement(
      listAssigneePairs, "listAssigneePairs", "task",
      "SELECT ta.task_id::text,ta.account_id::text FROM task_assignees ta WHERE ta.task_id=ANY($1::text[]::uuid[])");

  // Documents whose created_by is null are dropped, so the second column always holds an account.
  setStatement(listDocumentCreatorPairs, "listDocumentCreatorPairs", "project",
               cat("SELECT DISTINCT o.item::text,dd.created_by::text FROM (", projectPlaces("$1"),
                   " ) o JOIN documents dd ON dd.id=o.document_id WHERE dd.created_by IS NOT NULL"));
  // Category joins the loop here because only documents linked directly to the category are taken.
  // Documents reached through items filed in it are not, in contrast to the category count in
  // buildCreatedInside.
  const placeColumn creatorPlaces[] = {
      {"routine", "routine_id"}, {"goal", "goal_id"}, {"task", "task_id"}, {"category", "category_id"}};
  for (const placeColumn& p : creatorPlaces)
    setStatement(listDocumentCreatorPairs, "listDocumentCreatorPairs", p.kind,
                 cat("SELECT DISTINCT l.", p.column,
                     "::text,dd.created_by::text FROM document_links l JOIN documents dd ON "
                     "dd.id=l.document_id WHERE l.",
                     p.column, "=ANY($1::text[]::uuid[]) AND dd.created_by IS NOT NULL"));
}

// Works only inside a query that names the documents table dd and binds the acting account as $1.
std::string readsDocument() { return visibleTo("$1", documentScope("dd")); }

// Counts, per item and account, the rows that the account created or recorded inside the item and
// that the actor ($1) can read. $2 holds the item ids and $3 the accounts. A pair with nothing to
// count gets no row rather than a zero, since the counts come from GROUP BY.
void buildCreatedInside() {
  const char* name = "countCreatedInside";
  // Both fragments begin at the operator, so a column name has to stand directly before them. The
  // ids travel as text and are cast to uuid in the database, where one malformed id makes the
  // whole statement fail.
  const char* items = "=ANY($2::text[]::uuid[])";
  const char* accounts = "=ANY($3::text[]::uuid[])";
  // The inner rows must expose itemColumn, account and row, named by the first SELECT of the
  // union. Counting distinct row ids is what allows UNION ALL in the branches: a document on a
  // project and on two of its tasks arrives three times and still counts as 1.
  auto counted = [](std::string_view itemColumn, std::string_view rows) {
    return cat("SELECT o.", itemColumn, "::text,o.account::text,count(DISTINCT o.row) FROM (", rows,
               " ) o GROUP BY 1,2");
  };
  // Three sources add up for a project: its tasks, documents on the project and documents on its
  // tasks. The task branch checks that the actor reads the task, the other two that the actor
  // reads the document.
  setStatement(
      countCreatedInside, name, "project",
      counted("item", cat("SELECT t.project_id AS item,t.created_by AS account,t.id AS row FROM tasks t WHERE "
                          "t.project_id",
                          items, " AND t.created_by", accounts, " AND ", visibleTo("$1", taskScope("t")),
                          " UNION ALL SELECT l.project_id,dd.created_by,dd.id FROM document_links l JOIN documents "
                          "dd ON dd.id=l.document_id WHERE l.project_id",
                          items, " AND dd.created_by", accounts, " AND ", readsDocument(),
                          " UNION ALL SELECT lt.project_id,dd.created_by,dd.id FROM tasks lt JOIN document_links l "
                          "ON l.task_id=lt.id JOIN documents dd ON dd.id=l.document_id WHERE lt.project_id",
                          items, " AND dd.created_by", accounts, " AND ", readsDocument())));
  // For a routine, completions of its steps count beside its documents, with recorded_by standing
  // in as the account.
  setStatement(
      countCreatedInside, name, "routine",
      counted("item", cat("SELECT l.routine_id AS item,dd.created_by AS account,dd.id AS row FROM document_links "
                          "l JOIN documents dd ON dd.id=l.document_id WHERE l.routine_id",
                          items, " AND dd.created_by", accounts, " AND ", readsDocument(),
                          " UNION ALL SELECT s.routine_id,c.recorded_by,c.id FROM routine_tasks s JOIN "
                          "routine_task_completions c ON c.routine_task_id=s.id WHERE s.routine_id",
                          items, " AND c.recorded_by", accounts, " AND ", visibleTo("$1", verdictScope("c")))));
  // The ids and creators bound as $2 and $3 limit the goal's and the task's documents too.
  for (std::string_view column : {"goal_id", "task_id"})
    setStatement(countCreatedInside, name, column == "goal_id" ? "goal" : "task",
                 cat("SELECT l.", column,
                     "::text,dd.created_by::text,count(DISTINCT dd.id) FROM document_links l JOIN "
                     "documents dd ON dd.id=l.document_id WHERE l.",
                     column, items, " AND dd.created_by", accounts, " AND ", readsDocument(), " GROUP BY 1,2"));
  // Only what is filed openly counts as inside a category: restricted projects, with their tasks,
  // and private routines, goals and loose tasks are skipped even when the actor reads them. The
  // documents come from categoryDocumentPlaces, which applies the same conditions, so a change to
  // what counts as open has to be made in both.
  setStatement(
      countCreatedInside, name, "category",
      counted(
          "category",
          cat("SELECT xp.category_id AS category,xp.created_by AS account,xp.id AS row FROM projects xp WHERE "
              "xp.category_id",
              items, " AND NOT xp.restricted AND xp.created_by", accounts, " AND ", visibleTo("$1", projectScope("xp")),
              " UNION ALL SELECT xq.category_id,xt.created_by,xt.id FROM projects xq JOIN tasks xt ON "
              "xt.project_id=xq.id WHERE xq.category_id",
              items, " AND NOT xq.restricted AND xt.created_by", accounts, " AND ", visibleTo("$1", taskScope("xt")),
              " UNION ALL SELECT xr.category_id,xr.created_by,xr.id FROM routines xr WHERE xr.category_id", items,
              " AND NOT xr.private AND xr.created_by", accounts, " AND ", visibleTo("$1", routineScope("xr")),
              " UNION ALL SELECT xs.category_id,c.recorded_by,c.id FROM routines xs JOIN routine_tasks xe ON "
              "xe.routine_id=xs.id JOIN routine_task_completions c ON c.routine_task_id=xe.id WHERE xs.category_id",
              items, " AND NOT xs.private AND c.recorded_by", accounts, " AND ", visibleTo("$1", stepScope("xe")),
              " AND ", visibleTo("$1", verdictScope("c")),
              " UNION ALL SELECT xg.category_id,xg.created_by,xg.id FROM goals xg WHERE xg.category_id", items,
              " AND NOT xg.private AND xg.created_by", accounts, " AND ", visibleTo("$1", goalScope("xg")),
              " UNION ALL SELECT xk.category_id,xk.created_by,xk.id FROM tasks xk WHERE xk.category_id", items,
              " AND xk.project_id IS NULL AND NOT xk.private AND xk.created_by", accounts, " AND ",
              visibleTo("$1", taskScope("xk")), " UNION ALL SELECT d.category,dd.created_by,dd.id FROM (",
              categoryDocumentPlaces("$2"), ") d JOIN documents dd ON dd.id=d.document_id WHERE dd.created_by",
              accounts, " AND ", readsDocument())));
}

// True when the actor created the document and can also write it. IS NOT DISTINCT FROM makes a
// document without a creator compare as false instead of null, so the result column stays a plain
// yes or no.
std::string keptByActor() {
  return cat("dd.created_by IS NOT DISTINCT FROM $1::uuid AND ", writableBy("$1", documentScope("dd")));
}

// Lists the documents on the items in $2 that the actor in $1 reads, with the private flag, the
// title and the keptByActor answer. DISTINCT folds a document linked twice to the same item into
// one row.
void buildLinkedDocuments() {
  setStatement(listLinkedDocuments, "listLinkedDocuments", "project",
               cat("SELECT DISTINCT o.item::text,dd.id::text,dd.private,dd.title,", keptByActor(), " FROM (",
                   projectPlaces("$2"), " ) o JOIN documents dd ON dd.id=o.document_id WHERE ", readsDocument()));
  for (const placeColumn& p : placedOnItem)
    setStatement(listLinkedDocuments, "listLinkedDocuments", p.kind,
                 cat("SELECT DISTINCT l.", p.column, "::text,dd.id::text,dd.private,dd.title,", keptByActor(),
                     " FROM document_links l JOIN documents dd ON dd.id=l.document_id WHERE l.", p.column,
                     "=ANY($2::text[]::uuid[]) AND ", readsDocument()));
}

// The other places e of the non-private documents on an item: `from` joins the item's places to
// dd, `other` tells which places of the document count as other.
std::string otherPlaceReaders(std::string_view item, std::string_view from, std::string_view other) {
  // One scope on alias e serves both halves of the query, so the outer SELECT has to join
  // document_links as e again.
  scope e = documentLinkScope("e");
  // `from` must end in the ON condition of the join to dd, because " AND NOT dd.private" continues
  // it. The materialized step first settles which other places the actor can see, once per item,
  // place and document; only then are these matched with the current members of the workspace,
  // leaving out removed memberships. The same member reading a document through two other places
  // yields one row.
  return cat(
      "WITH o AS MATERIALIZED (SELECT DISTINCT ", item, " AS item,e.id AS place,dd.id AS document FROM ", from,
      " AND NOT dd.private JOIN document_links e ON e.document_id=dd.id AND e.workspace_id=dd.workspace_id WHERE ",
      other, " AND ", readsDocument(), " AND ", visibleTo("$1", e),
      ") SELECT DISTINCT o.item::text,dd.id::text,dd.title,rm.account_id::text FROM o JOIN documents dd ON "
      "dd.id=o.document JOIN document_links e ON e.id=o.place JOIN memberships rm ON "
      "rm.workspace_id=dd.workspace_id AND rm.removed_at IS NULL WHERE ",
      visibleToSeenBy("rm.account_id", "$1", e));
}

void buildOtherPlaceReaders() {
  const char* name = "listOtherPlaceReaders";
  const char* ids = "=ANY($2::text[]::uuid[])";
  // A place on the project or on one of its tasks is not another place. With a document on P1, on
  // a task of P1 and on a goal, only the goal's place is left. IS DISTINCT FROM matters because
  // the goal's place has a null project_id, which a plain <> would discard.
  setStatement(
      listOtherPlaceReaders, name, "project",
      otherPlaceReaders("i.item", cat("(", projectPlaces("$2"), ") i JOIN documents dd ON dd.id=i.document_id"),
                        "e.project_id IS DISTINCT FROM i.item AND NOT EXISTS(SELECT 1 FROM tasks et WHERE "
                        "et.id=e.task_id AND et.project_id=i.item)"));
  // The id filter goes into `other` here, since `from` covers all document links; for projects,
  // projectPlaces has already applied it.
  for (const placeColumn& p : placedOnItem)
    setStatement(listOtherPlaceReaders, name, p.kind,
                 otherPlaceReaders(cat("l.", p.column), "document_links l JOIN documents dd ON dd.id=l.document_id",
                                   cat("l.", p.column, ids, " AND e.", p.column, " IS DISTINCT FROM l.", p.column)));
  // Starts from documents linked directly to the category and removes places that lie openly
  // within it, matching the branches of categoryDocumentPlaces. A restricted project or private
  // item filed in the same category still counts as another place, as its readers are not simply
  // the category's.
  setStatement(
      listOtherPlaceReaders, name, "category",
      otherPlaceReaders(
          "l.category_id", "document_links l JOIN documents dd ON dd.id=l.document_id",
          cat("l.category_id", ids,
              " AND e.category_id IS DISTINCT FROM l.category_id AND NOT EXISTS(SELECT 1 FROM projects ep WHERE "
              "ep.id=COALESCE(e.project_id,(SELECT et.project_id FROM tasks et WHERE et.id=e.task_id)) AND "
              "ep.category_id=l.category_id AND NOT ep.restricted) AND NOT EXISTS(SELECT 1 FROM tasks ek WHERE "
              "ek.id=e.task_id AND ek.project_id IS NULL AND ek.category_id=l.category_id AND NOT ek.private) AND NOT "
              "EXISTS(SELECT 1 FROM routines er WHERE er.id=e.routine_id AND er.category_id=l.category_id AND NOT "
              "er.private) AND NOT EXISTS(SELECT 1 FROM goals eg WHERE eg.id=e.goal_id AND "
              "eg.category_id=l.category_id "
              "AND NOT eg.private)")));
}

// A private setting that holds a place l: the creator reads and keeps its privacy when they created
// it and write it.
std::string privateSetting(std::string_view kind, std::string_view a, std::string_view join, const scope& s) {
  // `join` has to define alias `a` and may refer to the link as l. Whether the actor reads the
  // setting is returned as a column, not used as a filter, so an unreadable setting still gives a
  // row with reads false. The first use in the union also names the columns that the outer query
  // picks from s.
  return cat("SELECT l.document_id AS document,'", kind, "' AS kind,", a, ".id,", a, ".created_by AS creator,",
             visibleTo("$1", s), " AS reads,(", a, ".created_by IS NOT DISTINCT FROM $1::uuid AND ",
             writableBy("$1", s), ") AS keeps FROM document_links l JOIN ", join,
             " WHERE l.document_id=ANY($2::text[]::uuid[])");
}

// A document is reported under the setting that governs its place: one on a task of a restricted
// project gives a project row, not a task row. The category lookup skips restricted and private
// items, so that same place gives no category row, even if the project's category is private.
// Category rows have no creator and never keep, and they appear only if the actor sees the
// workspace; NULL::uuid keeps the column type equal across the union.
void buildPrivatePlaces() {
  // Only documents the actor reads tell where they are held privately.
  setStatement(
      listDocumentPrivatePlaces, "listDocumentPrivatePlaces",
      cat("SELECT DISTINCT s.document::text,s.kind,s.id::text,s.creator::text,s.reads,s.keeps FROM (",
          privateSetting("project", "p",
                         "projects p ON p.id=COALESCE(l.project_id,(SELECT lt.project_id FROM tasks lt WHERE "
                         "lt.id=l.task_id)) AND p.workspace_id=l.workspace_id AND p.restricted",
                         projectScope("p")),
          " UNION ALL ",
          privateSetting("task", "t",
                         "tasks t ON t.id=l.task_id AND t.workspace_id=l.workspace_id AND t.project_id IS NULL AND "
                         "t.private",
                         taskScope("t")),
          " UNION ALL ",
          privateSetting("routine", "r",
                         "routines r ON r.id=l.routine_id AND r.workspace_id=l.workspace_id AND r.private",
                         routineScope("r")),
          " UNION ALL ",
          privateSetting("goal", "g", "goals g ON g.id=l.goal_id AND g.workspace_id=l.workspace_id AND g.private",
                         goalScope("g")),
          " UNION ALL SELECT l.document_id,'category',c.id,NULL::uuid,", visibleTo("$1", categoryScope("c")),
          ",false FROM document_links l JOIN workspace_categories c ON c.id=COALESCE(l.category_id,(SELECT "
          "cp.category_id "
          "FROM projects cp WHERE cp.id=COALESCE(l.project_id,(SELECT ct.project_id FROM tasks ct WHERE "
          "ct.id=l.task_id)) AND NOT cp.restricted),(SELECT ck.category_id FROM tasks ck WHERE ck.id=l.task_id AND "
          "ck.project_id IS NULL AND NOT ck.private),(SELECT cr.category_id FROM routines cr WHERE cr.id=l.routine_id "
          "AND NOT cr.private),(SELECT cg.category_id FROM goals cg WHERE cg.id=l.goal_id AND NOT cg.private)) AND "
          "c.workspace_id=l.workspace_id AND c.private JOIN workspaces cw ON cw.id=c.workspace_id WHERE "
          "l.document_id=ANY($2::text[]::uuid[]) AND ",
          visibleTo("$1", workspaceScope("cw.id")), " ) s JOIN documents sd ON sd.id=s.document WHERE ",
          visibleTo("$1", documentScope("sd"))));
}

// Describes one end of dependency d, which is either a task or a project. The CASE picks the side
// that is set, because the other LEFT JOIN yields only nulls. With key true the result is the
// end's link key, otherwise whether the actor in $4 sees that end.
std::string endOf(std::string_view taskColumn, std::string_view task, std::string_view project, bool key) {
  scope t = taskScope(task), p = projectScope(project);
  return cat("CASE WHEN d.", taskColumn, " IS NOT NULL THEN ", key ? linkKey(t) : visibleTo("$4", t), " ELSE ",
             key ? linkKey(p) : visibleTo("$4", p), " END");
}

// Finds dependencies that touch the given tasks ($2) or projects ($3) in workspace $1 and whose
// two ends have different link keys. The actor is $4 here. Project ids match only dependencies on
// the project itself, so those of its tasks are found through $2.
void buildCrossingDependencies() {
  std::string reads = visibleTo("$4", dependencyScope("de"));
  auto edges = [&](std::string_view dependent, std::string_view column, std::string_view ids) {
    // Tags each matching dependency with the end that was found, true for the dependent and false
    // for the prerequisite.
    return cat("SELECT de.id AS edge,", dependent, " AS dependent FROM work_dependencies de WHERE de.", column, "=ANY(",
               ids, "::text[]::uuid[]) AND ", reads);
  };
  // Grouping merges the tags per dependency. If T1 depends on T2 and $2 holds only T1,
  // dependent_in is true and prerequisite_in false, so T2 must be visible to the actor; with both
  // in $2, both flags are true and neither end needs that check. The text begins at FROM, so
  // whoever uses it puts a SELECT in front and can draw on c, d, dt, dp, qt and qp.
  setStatement(
      crossingDependencies, "crossingDependencies",
      cat("FROM (SELECT e.edge,bool_or(e.dependent) AS dependent_in,bool_or(NOT e.dependent) AS prerequisite_in "
          "FROM (",
          edges("true", "dependent_task_id", "$2"), " UNION ALL ", edges("false", "prerequisite_task_id", "$2"),
          " UNION ALL ", edges("true", "dependent_project_id", "$3"), " UNION ALL ",
          edges("false", "prerequisite_project_id", "$3"),
          ") e GROUP BY e.edge) c JOIN work_dependencies d ON d.id=c.edge LEFT JOIN tasks dt ON "
          "dt.id=d.dependent_task_id LEFT JOIN projects dp ON dp.id=d.dependent_project_id LEFT JOIN tasks qt ON "
          "qt.id=d.prerequisite_task_id LEFT JOIN projects qp ON qp.id=d.prerequisite_project_id WHERE "
          "d.workspace_id=$1 AND ",
          visibleTo("$4", dependencyScope("d")), " AND (c.dependent_in OR ",
          endOf("dependent_task_id", "dt", "dp", false), ") AND (c.prerequisite_in OR ",
          endOf("prerequisite_task_id", "qt", "qp", false), ") AND (", endOf("dependent_task_id", "dt", "dp", true),
          ") IS DISTINCT FROM (", endOf("prerequisite_task_id", "qt", "qp", true), ")"),
      ValueKind::from);
}

}  // namespace

void buildTieStatements() {
  // A filled listAssigneePairs marks the work as done, which makes repeated calls harmless.
  // buildPairs has to go on filling that map, or later calls would build everything again.
  if (!listAssigneePairs.empty()) return;
  buildPairs();
  buildCreatedInside();
  buildLinkedDocuments();
  buildOtherPlaceReaders();
  buildPrivatePlaces();
  buildCrossingDependencies();
}

}  // namespace velkin::store
