/*
 * Assembles the SQL texts behind privacy changes: which categories or settings make an item
 * private, who may keep it so, who would still read it, and how a category's entries are copied to
 * the items filed in it. buildPrivacyStatements runs the builders in turn; each joins fixed SQL to
 * the read and write conditions of the rule functions and stores the text through setStatement.
 * Most builders loop over workKinds, while documents and categories get statements of their own.
 * Fragments are tied together by table aliases written out in the text, so an alias has to change
 * in all places at once.
 */
#include "store/statements/sharing/sharing_privacy.h"

#include "store/rules/document_reach.h"
#include "store/rules/filing.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/statements/sharing/sharing_ties.h"
#include "store/text/sql_text.h"

namespace velkin::store {

StatementMap listPrivateCategories;
StatementMap insertCategoryGrants;
std::string listPrivateFiledItems;
std::string countCategoryGrants;
std::string listCategoryDocumentKeepers;
StatementMap listPrivacyFacts;
std::string getDocumentPrivacyFacts;
StatementMap listTiedReaders;
StatementMap countNonReaders;

namespace {

// The order is fixed, because buildTiedReaders picks entries by index: 0 project, 1 routine, 2
// goal, 3 task. The aliases p, r, g and k are also written out in fragments below, as in p.id or
// k.project_id, and renaming one here alone breaks those statements.
constexpr kindTable workKinds[] = {
    {"project", "projects", "p", projectScope},
    {"routine", "routines", "r", routineScope},
    {"goal", "goals", "g", goalScope},
    {"task", "tasks", "k", taskScope},
};

void buildPrivateCategories() {
  for (const kindTable& item : workKinds) {
    // Only a task outside projects takes its category's privacy.
    std::string outside = item.kind == "task" ? " AND x.project_id IS NULL" : "";
    // The last column tells whether the actor reads the private category, so a category closed to
    // them is still returned, marked false. Only the workspace must be readable. An item whose
    // category is open, or that has none, gives no row.
    setStatement(listPrivateCategories, "listPrivateCategories", item.kind,
                 cat("SELECT x.id::text,c.id::text,", visibleTo("$1", categoryScope("c")), " FROM ", item.table,
                     " x JOIN workspace_categories c ON c.id=x.category_id AND c.workspace_id=x.workspace_id AND "
                     "c.private JOIN workspaces cw ON cw.id=c.workspace_id WHERE x.id=ANY($2::text[]::uuid[])",
                     outside, " AND ", visibleTo("$1", workspaceScope("cw.id"))));
  }
}

// Passes the entries of a category's viewers on to the open items filed in it. $1 is the category
// ids, $2 the account written as creator, $3 the workspace and $4 the creation time. Only current
// members with the viewer role are taken; entries of other roles stay on the category alone.
void buildCategoryGrants() {
  constexpr std::string_view viewers =
      " WITH v AS MATERIALIZED (SELECT k.category_id,k.account_id,k.level FROM item_access k JOIN memberships m ON "
      "m.account_id=k.account_id AND m.workspace_id=$3 AND m.removed_at IS NULL AND m.role='viewer' WHERE "
      "k.category_id=ANY($1::text[]::uuid[]))";
  // Where the entries of one kind are written and how its items are found. `items` has to join the
  // viewers' list v to the item under the alias x, because the insert selects x.id.
  struct copy {
    std::string_view kind, table, column, items;
  };
  // A task inside a project is left out, and so are items with their own restricted or private
  // mark. Documents are found through their links, which is how one document can come from two
  // categories.
  const copy copies[] = {
      {"project", "project_access", "project_id",
       "JOIN projects x ON x.category_id=v.category_id AND x.workspace_id=$3 AND NOT x.restricted"},
      {"routine", "item_access", "routine_id",
       "JOIN routines x ON x.category_id=v.category_id AND x.workspace_id=$3 AND NOT x.private"},
      {"goal", "item_access", "goal_id",
       "JOIN goals x ON x.category_id=v.category_id AND x.workspace_id=$3 AND NOT x.private"},
      {"task", "item_access", "task_id",
       "JOIN tasks x ON x.category_id=v.category_id AND x.workspace_id=$3 AND x.project_id IS NULL AND NOT x.private"},
      {"document", "item_access", "document_id",
       "JOIN document_links l ON l.category_id=v.category_id AND l.workspace_id=$3 JOIN documents x ON "
       "x.id=l.document_id AND NOT x.private"},
  };
  for (const copy& c : copies) {
    // One row per item and viewer, write over read: a document on two of the categories, or a viewer
    // listed on two, must not meet its own row in ON CONFLICT.
    std::string partial = c.table == "item_access" ? cat(" WHERE ", c.column, " IS NOT NULL") : "";
    // An existing entry is raised and not lowered: read meeting write becomes write, while write
    // meeting read stays. Only inserted or raised rows are returned, so an untouched entry gives
    // no id and an item with two new viewers gives its id twice. For item_access the conflict
    // target repeats the IS NOT NULL condition, which PostgreSQL needs to match a partial unique
    // index.
    setStatement(insertCategoryGrants, "insertCategoryGrants", c.kind,
                 cat("INSERT INTO ", c.table, "(", c.column, ",account_id,level,created_by,created_at)", viewers,
                     " SELECT x.id,v.account_id,max(v.level),$2,$4 FROM v ", c.items,
                     " GROUP BY x.id,v.account_id ON CONFLICT (", c.column, ",account_id)", partial,
                     " DO UPDATE SET level='write' WHERE ", c.table,
                     ".level='read' AND EXCLUDED.level='write' RETURNING ", c.column, "::text"));
  }
}

void buildFiledItems() {
  // Five selects with the same four columns: category, kind, id and title. Projects are marked by
  // restricted, the other kinds by private, and a task counts only outside projects. A document
  // linked to two of the categories appears once under each. Items the actor does not read are
  // missing without notice.
  setStatement(listPrivateFiledItems, "listPrivateFiledItems",
               cat("SELECT xp.category_id::text,'project',xp.id::text,xp.name FROM projects xp WHERE "
                   "xp.category_id=ANY($2::text[]::uuid[]) AND xp.restricted AND ",
                   visibleTo("$1", projectScope("xp")),
                   " UNION ALL SELECT xr.category_id::text,'routine',xr.id::text,xr.name FROM routines xr WHERE "
                   "xr.category_id=ANY($2::text[]::uuid[]) AND xr.private AND ",
                   visibleTo("$1", routineScope("xr")),
                   " UNION ALL SELECT xg.category_id::text,'goal',xg.id::text,xg.title FROM goals xg WHERE "
                   "xg.category_id=ANY($2::text[]::uuid[]) AND xg.private AND ",
                   visibleTo("$1", goalScope("xg")),
                   " UNION ALL SELECT xk.category_id::text,'task',xk.id::text,xk.title FROM tasks xk WHERE "
                   "xk.category_id=ANY($2::text[]::uuid[]) AND xk.project_id IS NULL AND xk.private AND ",
                   visibleTo("$1", taskScope("xk")),
                   " UNION ALL SELECT xl.category_id::text,'document',xd.id::text,xd.title FROM document_links xl JOIN "
                   "documents "
                   "xd ON xd.id=xl.document_id AND xd.private WHERE xl.category_id=ANY($2::text[]::uuid[]) AND ",
                   visibleTo("$1", documentScope("xd"))));
  // The counterpart for items without a private mark: per category and account, how many items
  // list the account and whether one of those entries is write. An account with read on a goal and
  // write on a task of one category gives 2 and true. Counting distinct ids keeps a document
  // linked twice to the same category at one.
  setStatement(
      countCategoryGrants, "countCategoryGrants",
      cat("SELECT o.category::text,o.account::text,count(DISTINCT o.item),bool_or(o.level='write') FROM (SELECT "
          "xp.category_id AS category,pa.account_id AS account,xp.id AS item,pa.level::text AS level FROM projects xp "
          "JOIN project_access pa ON pa.project_id=xp.id WHERE xp.category_id=ANY($2::text[]::uuid[]) AND NOT "
          "xp.restricted AND ",
          visibleTo("$1", projectScope("xp")),
          " UNION ALL SELECT xr.category_id,ia.account_id,xr.id,ia.level::text FROM routines xr JOIN item_access ia ON "
          "ia.routine_id=xr.id WHERE xr.category_id=ANY($2::text[]::uuid[]) AND NOT xr.private AND ",
          visibleTo("$1", routineScope("xr")),
          " UNION ALL SELECT xg.category_id,ia.account_id,xg.id,ia.level::text FROM goals xg JOIN item_access ia ON "
          "ia.goal_id=xg.id WHERE xg.category_id=ANY($2::text[]::uuid[]) AND NOT xg.private AND ",
          visibleTo("$1", goalScope("xg")),
          " UNION ALL SELECT xk.category_id,ia.account_id,xk.id,ia.level::text FROM tasks xk JOIN item_access ia ON "
          "ia.task_id=xk.id WHERE xk.category_id=ANY($2::text[]::uuid[]) AND xk.project_id IS NULL AND NOT xk.private "
          "AND ",
          visibleTo("$1", taskScope("xk")),
          " UNION ALL SELECT xl.category_id,ia.account_id,xd.id,ia.level::text FROM document_links xl JOIN documents "
          "xd "
          "ON xd.id=xl.document_id AND NOT xd.private JOIN item_access ia ON ia.document_id=xd.id WHERE "
          "xl.category_id=ANY($2::text[]::uuid[]) AND ",
          visibleTo("$1", documentScope("xd")), " ) o GROUP BY 1,2"));
}

// A private setting that also holds the document dd, with its keeper: its creator, when they write
// it and are no viewer of its workspace.
std::string keeperSetting(std::string_view kind, std::string_view a, std::string_view title, std::string_view join,
                          const scope& s) {
  // The fragment refers to dd from the surrounding query and names the link sl, so it works only
  // inside a lateral join behind documents dd, and `join` must build on sl. The CASE has no ELSE:
  // a creator who cannot write the setting, or is a viewer, leaves keeper NULL. The setting itself
  // is still listed, provided the actor reads it.
  std::string creator = cat(a, ".created_by");
  return cat("SELECT '", kind, "' AS kind,", a, ".id,", title, " AS title,CASE WHEN ", writableBy(creator, s),
             " AND NOT EXISTS(SELECT 1 FROM memberships kv WHERE kv.workspace_id=", a,
             ".workspace_id AND kv.account_id=", creator, " AND kv.role='viewer') THEN ", creator,
             " END AS keeper FROM document_links sl JOIN ", join, " WHERE sl.document_id=dd.id AND ",
             visibleTo("$1", s));
}

// The settings are joined with UNION: one setting reached through two places (a restricted project
// and a task of it) is one row.
void buildDocumentKeepers() {
  // d holds each category and open document once, however many places lead there. The lateral join
  // is an inner one, so a document with no private setting that the actor reads yields no row. A
  // project is found from the link itself or from the linked task's project; a task counts as a
  // setting only outside projects. A NULL keeper is returned as empty text.
  setStatement(
      listCategoryDocumentKeepers, "listCategoryDocumentKeepers",
      cat("WITH d AS MATERIALIZED (SELECT DISTINCT o.category,o.document_id FROM (", categoryDocumentPlaces("$2"),
          ") o JOIN documents od ON od.id=o.document_id AND NOT od.private) SELECT "
          "d.category::text,dd.id::text,dd.title,s.kind,s.id::text,s.title,COALESCE(s.keeper::text,'') FROM d JOIN "
          "documents dd ON dd.id=d.document_id JOIN LATERAL (",
          keeperSetting("project", "sp", "sp.name",
                        "projects sp ON sp.id=COALESCE(sl.project_id,(SELECT su.project_id FROM tasks su WHERE "
                        "su.id=sl.task_id)) AND sp.workspace_id=sl.workspace_id AND sp.restricted",
                        projectScope("sp")),
          " UNION ",
          keeperSetting(
              "task", "st", "st.title",
              "tasks st ON st.id=sl.task_id AND st.workspace_id=sl.workspace_id AND st.project_id IS NULL AND "
              "st.private",
              taskScope("st")),
          " UNION ",
          keeperSetting("routine", "sr", "sr.name",
                        "routines sr ON sr.id=sl.routine_id AND sr.workspace_id=sl.workspace_id AND sr.private",
                        routineScope("sr")),
          " UNION ",
          keeperSetting("goal", "sg", "sg.title",
                        "goals sg ON sg.id=sl.goal_id AND sg.workspace_id=sl.workspace_id AND sg.private",
                        goalScope("sg")),
          ") s ON true WHERE ", visibleTo("$1", documentScope("dd")), " ORDER BY dd.title,dd.id,s.title,s.id"));
}

// IS NOT DISTINCT FROM makes an item without a recorded creator give false for a given actor,
// where a plain equals sign would give NULL. Having created the item is not enough; the actor must
// also be able to write it now.
std::string createdAndWrites(std::string_view a, const scope& s) {
  return cat("(", a, ".created_by IS NOT DISTINCT FROM $1::uuid AND ", writableBy("$1", s), ")");
}

void buildPrivacyFacts() {
  // Facts only of items the actor reads: the others' privacy settings are not the actor's to see.
  for (const kindTable& item : workKinds) {
    std::string a(item.alias);
    scope s = item.scopeOf(a);
    // For a task in a project, the project's creator counts and not the task's: the actor must
    // have created that project and be able to write it. For everything else this is the same
    // condition as the fifth column.
    std::string keeps = item.kind == "task"
                            ? cat("CASE WHEN k.project_id IS NOT NULL THEN EXISTS(SELECT 1 FROM projects kp WHERE "
                                  "kp.id=k.project_id AND kp.created_by IS NOT DISTINCT FROM $1::uuid AND ",
                                  writableBy("$1", projectScope("kp")), ") ELSE ", createdAndWrites(a, s), " END")
                            : createdAndWrites(a, s);
    // The columns are id, category filed in, private category, creator, created and writes, held
    // privately, and `keeps`. Missing ids become empty text. For the lister, TC gives CP, CP,
    // member, f, t, f: filed in CP and held private by it, but created by someone else.
    setStatement(
        listPrivacyFacts, "listPrivacyFacts", item.kind,
        cat("SELECT ", a, ".id::text,COALESCE((", filedIn(s), ")::text,''),COALESCE((", privateCategoryOf(s),
            ")::text,''),COALESCE(", a, ".created_by::text,''),", createdAndWrites(a, s), ",", heldPrivately(s), ",",
            keeps, " FROM ", item.table, " ", a, " WHERE ", a, ".id=ANY($2::text[]::uuid[]) AND ", visibleTo("$1", s)));
  }
  scope d = documentScope("d");
  // Here $2 is a single document id, not an array. The link count covers only places the actor
  // reads, while the EXISTS column looks at all links. So 0 with true means the document has
  // places but none the actor can see, and 0 with false means it has none. No row comes back when
  // the actor does not read the document.
  setStatement(
      getDocumentPrivacyFacts, "getDocumentPrivacyFacts",
      cat("SELECT d.created_by::text,d.private,(SELECT count(*) FROM document_links l WHERE l.document_id=d.id "
          "AND ",
          visibleTo("$1", documentLinkScope("l")), "),", documentHolder("$1", d), ",",
          documentWriterBlindSeenBy("$1", d), ",EXISTS(SELECT 1 FROM document_links l WHERE l.document_id=d.id),",
          documentCategories(d), "::text[],", documentFiledIn(d), "::text[] FROM documents d WHERE d.id=$2 AND ",
          visibleTo("$1", d)));
}

// A document creator is tied only through a document the acting account ($2) reaches through no
// other place; `otherPlace` tells when a place o is not the item's.
std::string soleDocumentCreators(std::string_view from, std::string_view filter, std::string_view otherPlace) {
  // `from` must name the link l, and the text begins with UNION to follow a select of one account
  // column. One other readable place is enough to drop the creator.
  return cat(" UNION SELECT dd.created_by FROM ", from, " JOIN documents dd ON dd.id=l.document_id WHERE ", filter,
             " AND NOT dd.private AND NOT EXISTS(SELECT 1 FROM document_links o WHERE o.document_id=dd.id AND ",
             otherPlace, " AND ", visibleTo("$2", documentLinkScope("o")), ")");
}

// The inner query d gathers the creator and `members` for each item; the outer one keeps those who
// are current members, are not owners and read the item. `members` must be empty or begin with
// UNION, and may use the item's alias. TA has the member and the viewer as assignees, but the
// viewer does not read it, so only the member is returned.
std::string tiedReaders(const kindTable& item, std::string_view members) {
  std::string a(item.alias);
  scope s = item.scopeOf(a);
  return cat("WITH d AS MATERIALIZED (SELECT ", a, ".id AS item,w.account FROM ", item.table, " ", a,
             " JOIN LATERAL (SELECT ", a, ".created_by AS account", members, ") w ON true WHERE ", a,
             ".id=ANY($1::text[]::uuid[])) SELECT DISTINCT ", a, ".id::text,d.account::text FROM d JOIN ", item.table,
             " ", a, " ON ", a, ".id=d.item JOIN memberships dm ON dm.workspace_id=", a,
             ".workspace_id AND dm.account_id=d.account AND dm.removed_at IS NULL AND dm.role<>'owner' WHERE ",
             visibleTo("d.account", s), " ORDER BY 1,2");
}

void buildTiedReaders() {
  const char* name = "listTiedReaders";
  // A link on one of the project's own tasks must not pass as another place, so the task's project
  // is looked up when the link names none. A link to a goal compares NULL with p.id; IS NOT TRUE
  // turns that into true, and the goal counts as another place.
  std::string notTheProject =
      "(COALESCE(o.project_id,(SELECT ot.project_id FROM tasks ot WHERE ot.id=o.task_id))=p.id) IS NOT TRUE";
  // Assignees are tied only while they can write the project or the task; task creators need no
  // such test. Documents are taken from links on the project and on its tasks.
  setStatement(
      listTiedReaders, name, "project",
      tiedReaders(workKinds[0],
                  cat(" UNION SELECT pa.account_id FROM project_assignees pa WHERE pa.project_id=p.id AND ",
                      writableBy("pa.account_id", projectScope("p")),
                      " UNION SELECT ta.account_id FROM tasks t JOIN task_assignees ta ON ta.task_id=t.id WHERE "
                      "t.project_id=p.id AND ",
                      writableBy("ta.account_id", taskScope("t")),
                      " UNION SELECT t.created_by FROM tasks t WHERE t.project_id=p.id",
                      soleDocumentCreators("document_links l", "l.project_id=p.id", notTheProject),
                      soleDocumentCreators("tasks t2 JOIN document_links l ON l.task_id=t2.id", "t2.project_id=p.id",
                                           notTheProject))));
  // Besides assignees of the routine and of its tasks, who must be able to write, this ties the
  // creators of routine tasks and pauses and the people who recorded completions.
  setStatement(
      listTiedReaders, name, "routine",
      tiedReaders(
          workKinds[1],
          cat(" UNION SELECT ra.account_id FROM routine_assignees ra WHERE ra.routine_id=r.id AND ",
              writableBy("ra.account_id", routineScope("r")),
              " UNION SELECT sa.account_id FROM routine_tasks s JOIN routine_task_assignees sa ON "
              "sa.routine_task_id=s.id WHERE s.routine_id=r.id AND ",
              writableBy("sa.account_id", stepScope("s")),
              " UNION SELECT s.created_by FROM routine_tasks s WHERE s.routine_id=r.id UNION SELECT z.created_by "
              "FROM routine_pauses z WHERE z.routine_id=r.id UNION SELECT c.recorded_by FROM routine_tasks s JOIN "
              "routine_task_completions c ON c.routine_task_id=s.id WHERE s.routine_id=r.id",
              soleDocumentCreators("document_links l", "l.routine_id=r.id", "(o.routine_id=r.id) IS NOT TRUE"))));
  // A goal has no assignees here: its creator and the creators of its documents are the only
  // candidates.
  setStatement(listTiedReaders, name, "goal",
               tiedReaders(workKinds[2],
                           soleDocumentCreators("document_links l", "l.goal_id=g.id", "(o.goal_id=g.id) IS NOT TRUE")));
  setStatement(
      listTiedReaders, name, "task",
      tiedReaders(workKinds[3],
                  cat(" UNION SELECT ta.account_id FROM task_assignees ta WHERE ta.task_id=k.id AND ",
                      writableBy("ta.account_id", taskScope("k")),
                      soleDocumentCreators("document_links l", "l.task_id=k.id", "(o.task_id=k.id) IS NOT TRUE"))));
}

// Counts, per item, the distinct accounts among the given pairs that do not read it. An item whose
// accounts all read it has no row, so the caller must take a missing item as zero. With RP paired
// to reader, removed and admin, and RT1 to viewer, the result is RP 2 and nothing for RT1.
void buildNonReaders() {
  for (const kindTable& item : workKinds) {
    std::string a(item.alias);
    setStatement(countNonReaders, "countNonReaders", item.kind,
                 cat("SELECT f.item::text,count(DISTINCT f.account) FROM unnest($1::text[]::uuid[],$2::text[]::uuid[]) "
                     "AS f(item,account) JOIN ",
                     item.table, " ", a, " ON ", a, ".id=f.item WHERE NOT ", visibleTo("f.account", item.scopeOf(a)),
                     " GROUP BY 1"));
  }
}

}  // namespace

void buildPrivacyStatements() {
  // listPrivateCategories is filled by the first builder and stands for all of them, so that
  // builder must stay among those called here; later calls return at once.
  if (!listPrivateCategories.empty()) return;
  buildPrivateCategories();
  buildCategoryGrants();
  buildFiledItems();
  buildDocumentKeepers();
  buildPrivacyFacts();
  buildTiedReaders();
  buildNonReaders();
}

}  // namespace velkin::store
