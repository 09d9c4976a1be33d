/*
 * Composes, once, a query for the recent items of each of four kinds from one shared template, and
 * keeps them in a map by kind beside a map of table names. Callers read both through
 * recentItemStatements, which gives empty maps until buildRecentItemStatements has run.
 */
#include "store/statements/sessions/recent_item_statements.h"

#include "store/fragments/work_compositions.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

RecentItemStatements values;
bool built = false;

std::string recentOf(std::string_view table, std::string_view a, std::string_view name, std::string_view status,
                     std::string_view instant, std::string_view conditions) {
  // An empty $2 means every workspace. NULLIF turns it into NULL before the cast, because casting
  // '' to uuid would raise an error.
  return cat("SELECT ", a, ".id::text,", a, ".", name, ",", a, ".workspace_id::text,COALESCE((SELECT fw.name FROM "
             "workspaces fw WHERE fw.id=", a, ".workspace_id),''),", status, ",", a, ".", instant, " FROM ", table, " ",
             a, " WHERE ($2='' OR ", a, ".workspace_id=NULLIF($2,'')::uuid) AND ", conditions, " ORDER BY ", a, ".",
             instant, " DESC,", a, ".id DESC LIMIT $3");
}

}  // namespace

const RecentItemStatements& recentItemStatements() { return values; }

void buildRecentItemStatements() {
  if (built) return;
  RecentItemStatements v;
  // A document has a table here but no entry in recentItemsOf, so a kind found in one map may be
  // absent from the other.
  v.itemTables = {{"task", "tasks"}, {"project", "projects"}, {"routine", "routines"}, {"goal", "goals"},
                  {"document", "documents"}};
  // Tasks are ordered by created_at and the other kinds by updated_at. Routines have the constant
  // 'active' in the status column, which keeps the row shape equal.
  v.recentItemsOf = {
      {"project", recentOf("projects", "p", "name", "p.status::text", "updated_at",
                           cat("p.archived_at IS NULL AND ", visibleTo("$1", projectScope("p"))))},
      {"goal", recentOf("goals", "g", "title", "g.status::text", "updated_at",
                        cat("g.archived_at IS NULL AND ", visibleTo("$1", goalScope("g"))))},
      {"routine", recentOf("routines", "r", "name", "'active'", "updated_at",
                           cat("r.archived_at IS NULL AND ", visibleTo("$1", routineScope("r"))))},
      {"task", recentOf("tasks", "t", "title", "t.status_meaning", "created_at",
                        cat(openTaskOf("t"), " AND ", visibleTo("$1", taskScope("t"))))},
  };
  values = std::move(v);
  built = true;
}

}  // namespace velkin::store
