/*
 * Builds SQL text for the category that work shows and for a category's place in its workspace;
 * nothing here runs a query. categoryShown checks the alias, picks the row that carries the
 * category and wraps categoryLive in a subselect on that row. categoryNameShown looks up the name
 * from that id, and categoryPlace counts over the FROM clause of categoriesCounted. The fragments
 * nest inside one another, so each layer needs aliases that its inner layers do not reuse.
 */
#include "store/fragments/categories.h"

#include "base/panic/panic.h"
#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

bool startsCategoryAlias(std::string_view text) {
  constexpr std::string_view prefix = "ctg_";
  // Only the first four characters are compared, so CTG_p is caught while tctg_ passes.
  return text.size() >= prefix.size() && holdsReserved(text.substr(0, prefix.size()), prefix);
}

// The category of the row r of table, carried in column, as the actor reads it.
std::string carried(std::string_view table, std::string_view r, std::string_view match, const scope& s,
                    std::string_view actor) {
  // Two checks apply: the actor must read the carrying row as well as the category. Failing either
  // gives NULL.
  return cat("(SELECT ", categoryLive(cat(r, ".category_id"), actor), " FROM ", table, " ", r, " WHERE ", r, ".id=",
             match, " AND ", visibleTo(actor, s), ")");
}

}  // namespace

std::string categoryAlias(std::string_view alias, std::string_view actor) {
  // The alias is tested at its start, the actor throughout, because an actor may be a whole
  // expression. An inner SQL alias hides an outer one of the same name, so a clash would bind to
  // the fragment's own row.
  if (startsCategoryAlias(alias) || holdsReserved(actor, "ctg_"))
    base::panic(cat("core: the category fragments declare the aliases that start ctg_; a row or an actor expression "
                    "never names one: ",
                    alias, ", ", actor));
  return rowAlias(alias);
}

std::string categoryLive(std::string_view id, std::string_view actor) {
  std::string i = rowExpression(id);
  // Archiving hides an open category but not a private one, whose id is still given to an actor
  // who reads it.
  return cat("(SELECT ctg_c.id FROM workspace_categories ctg_c JOIN workspaces ctg_w ON ctg_w.id=ctg_c.workspace_id "
             "WHERE ctg_c.id=",
             i, " AND (ctg_c.archived_at IS NULL OR ctg_c.private) AND ", memberOf("ctg_w.id", actor), " AND ",
             visibleToNamed(actor, categoryScope("ctg_c")), ")");
}

std::string categoryShown(std::string_view kind, std::string_view alias, std::string_view actor) {
  std::string a = categoryAlias(alias, actor);
  if (kind == "goal") return carried("goals", "ctg_g", cat(a, ".id"), goalScope("ctg_g"), actor);
  if (kind == "project") return carried("projects", "ctg_p", cat(a, ".id"), projectScope("ctg_p"), actor);
  if (kind == "routine") return carried("routines", "ctg_r", cat(a, ".id"), routineScope("ctg_r"), actor);
  if (kind == "routine_step") return carried("routines", "ctg_r", cat(a, ".routine_id"), routineScope("ctg_r"), actor);
  // The project decides for a task that has one. If that yields NULL, there is no fallback to the
  // task's own category.
  if (kind == "task")
    return cat("CASE WHEN ", a, ".project_id IS NOT NULL THEN ",
               carried("projects", "ctg_p", cat(a, ".project_id"), projectScope("ctg_p"), actor), " ELSE ",
               carried("tasks", "ctg_k", cat(a, ".id"), taskScope("ctg_k"), actor), " END");
  base::panic(cat("core: a kind of work that takes no category: ", kind));
}

std::string categoryNameShown(std::string_view kind, std::string_view a, std::string_view actor) {
  // A NULL id matches no row, so the name is NULL as well.
  return cat("(SELECT ctg_n.name FROM workspace_categories ctg_n WHERE ctg_n.id=", categoryShown(kind, a, actor), ")");
}

std::string categoriesCounted(std::string_view workspace, std::string_view actor) {
  std::string w = rowExpression(workspace);
  // The text stops inside the WHERE clause, so a caller puts a select list before it and may
  // append further AND conditions.
  return cat("FROM workspace_categories ctg_o JOIN workspaces ctg_ow ON ctg_ow.id=ctg_o.workspace_id WHERE "
             "ctg_o.workspace_id=",
             w, " AND ctg_o.archived_at IS NULL AND ", memberOf("ctg_ow.id", actor), " AND ",
             visibleTo(actor, categoryScope("ctg_o")));
}

std::string categoryPlace(std::string_view alias, std::string_view actor) {
  std::string a = categoryAlias(alias, actor);
  // Categories hidden from the actor leave no gap: with three live ones in order and the second
  // unreadable, the third has place 2. Equal positions share a place.
  return cat("CASE WHEN ", a, ".archived_at IS NULL THEN (SELECT count(*)::smallint ",
             categoriesCounted(cat(a, ".workspace_id"), actor), " AND ctg_o.position<=", a, ".position) END");
}

}  // namespace velkin::store
