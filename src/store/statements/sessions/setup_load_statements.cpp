/*
 * Composes three SQL statements about setup loads and keeps them in one struct that is filled on
 * the first build. They share no state beyond that struct, and each takes the acting account as $1
 * and applies the read rules to it. One lists live loads with counts of what is still open, one
 * finds loaded texts that contain "{{", and one looks for another load of the same pack in a
 * workspace. Until buildSetupLoadStatements has run, the accessor returns empty strings.
 */
#include "store/statements/sessions/setup_load_statements.h"

#include "store/fragments/work_compositions.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

SetupLoadStatements values;
bool built = false;

std::string composeListSetupLoads() {
  // Both counts are subqueries, so a load stays one row however many items it has, and a load with
  // none shows 0. They count only what $1 may read. The project is an inner join, so a load whose
  // project is not open or not readable drops out. l.workspace_id is the workspace stored on the
  // load, while ws is the one its project belongs to. A true $2 keeps only loads not yet
  // announced.
  return cat("SELECT l.id::text,v.title,l.version,l.loaded_at,l.consent_note,l.announced_at IS NULL,"
             "COALESCE(sp.follows_pack_id::text,''),l.workspace_id::text, ws.id::text,ws.name,ws.kind,p.id::text,"
             "p.name,p.revision,"
             "(SELECT count(*) FROM setup_load_items i JOIN tasks t ON t.id=i.item_id WHERE i.load_id=l.id AND "
             "i.kind='task' AND ",
             openTaskOf("t"), " AND ", visibleTo("$1", taskScope("t")),
             "),(SELECT count(*) FROM setup_load_items i JOIN routine_pauses rp ON rp.id=i.item_id JOIN routines r ON "
             "r.id=rp.routine_id WHERE i.load_id=l.id AND i.kind='routine_pause' AND rp.ends_on IS NULL AND "
             "r.archived_at IS NULL AND ",
             visibleTo("$1", pauseScope("rp")), " AND ", visibleTo("$1", routineScope("r")),
             ") FROM setup_loads l JOIN setup_packs sp ON sp.id=l.pack_id JOIN setup_pack_versions v ON "
             "v.pack_id=l.pack_id AND v.version=l.version JOIN projects p ON p.id=l.project_id JOIN workspaces ws ON "
             "ws.id=p.workspace_id WHERE l.account_id=$1 AND l.undone_at IS NULL AND (NOT $2::bool OR l.announced_at "
             "IS NULL) AND ",
             openProjectOf("p"), " AND ", visibleTo("$1", projectScope("p")),
             " ORDER BY l.builtin,l.loaded_at,l.id LIMIT $3");
}

// One branch of the placeholders: the load, the rank, the local key and the item's two texts.
std::string placeholderBranch(std::string_view rank, std::string_view kind, std::string_view join,
                              std::string_view a, std::string_view b, std::string_view live,
                              std::string_view readable) {
  // The join text must introduce the alias that a, b, live and readable use. The test on kind ties
  // an item id to the right table, and o and k are there only for the outer sort.
  return cat("SELECT it.load_id,", rank, " AS o,it.local_key AS k,", a, " AS a,", b, " AS b FROM items it JOIN ", join,
             " WHERE it.kind='", kind, "' AND ", live, " AND ", readable);
}

std::string composeListSetupPlaceholders() {
  // Each kind is a branch with the same five columns, and '' fills in where a kind has no second
  // text. UNION ALL keeps items with equal texts as separate rows. Sorting by the key's length
  // before the key puts "t2" ahead of "t10", which plain text order would reverse. The load is not
  // part of the order, so the rows of several loads in $2 can be mixed.
  return cat(
      "WITH items AS (SELECT li.load_id,li.kind,li.item_id,li.local_key FROM setup_load_items li WHERE "
      "li.load_id=ANY($2::text[]::uuid[])) SELECT x.load_id::text,x.a,x.b FROM (",
      placeholderBranch("1", "project", "projects p ON p.id=it.item_id", "p.name", "COALESCE(p.description,'')",
                        "p.archived_at IS NULL", visibleTo("$1", projectScope("p"))),
      " UNION ALL ",
      placeholderBranch("2", "milestone", "project_milestones m ON m.id=it.item_id", "m.name", "''",
                        "m.archived_at IS NULL", visibleTo("$1", milestoneScope("m"))),
      " UNION ALL ",
      placeholderBranch("3", "task", "tasks t ON t.id=it.item_id", "t.title", "COALESCE(t.note,'')",
                        "t.archived_at IS NULL", visibleTo("$1", taskScope("t"))),
      " UNION ALL ",
      placeholderBranch("4", "routine", "routines r ON r.id=it.item_id", "r.name", "COALESCE(r.description,'')",
                        "r.archived_at IS NULL", visibleTo("$1", routineScope("r"))),
      " UNION ALL ",
      placeholderBranch("5", "routine_step", "routine_tasks s ON s.id=it.item_id JOIN routines sr ON sr.id=s.routine_id",
                        "s.name", "''", "s.archived_at IS NULL AND sr.archived_at IS NULL",
                        cat(visibleTo("$1", stepScope("s")), " AND ", visibleTo("$1", routineScope("sr")))),
      " UNION ALL ",
      placeholderBranch("6", "document", "documents d ON d.id=it.item_id", "d.title", "COALESCE(d.content,'')",
                        "d.archived_at IS NULL", visibleTo("$1", documentScope("d"))),
      " UNION ALL ",
      placeholderBranch("7", "note", "notes n ON n.id=it.item_id", "n.body", "''", "n.archived_at IS NULL",
                        visibleTo("$1", noteRowScope("n"))),
      ") x WHERE strpos(x.a,'{{')>0 OR strpos(x.b,'{{')>0 ORDER BY x.o,length(x.k),x.k");
}

std::string composeFindEarlierSetupLoad() {
  // The project's read rule stands inside the lateral join, so a load whose project $1 may not
  // read is still found, with '' for the project's id and name; in the outer WHERE it would remove
  // the load. True sorts after false, so DESC on undone_at IS NULL puts live loads before undone
  // ones, and the latest comes first within each group.
  return cat("SELECT el.id::text,ev.title,el.version,COALESCE(fp.id,''),COALESCE(fp.name,'') FROM setup_loads el JOIN "
             "setup_pack_versions ev ON ev.pack_id=el.pack_id AND ev.version=el.version JOIN workspaces ew ON "
             "ew.id=el.workspace_id LEFT JOIN LATERAL (SELECT p.id::text AS id,p.name FROM projects p WHERE "
             "p.id=el.project_id AND ",
             visibleTo("$1", projectScope("p")),
             ") fp ON true WHERE el.pack_id=$2::uuid AND el.workspace_id=$3::uuid AND el.id<>$4::uuid AND "
             "(el.account_id=$1::uuid OR ",
             memberOf("ew.id", "$1"), ") ORDER BY el.undone_at IS NULL DESC,el.loaded_at DESC,el.id LIMIT 1");
}

}  // namespace

const SetupLoadStatements& setupLoadStatements() { return values; }

void buildSetupLoadStatements() {
  if (built) return;
  // The members are filled by position and all are strings, so this order must follow the
  // struct's: a swap would still compile.
  values = {composeListSetupLoads(), composeListSetupPlaceholders(), composeFindEarlierSetupLoad()};
  built = true;
}

}  // namespace velkin::store
