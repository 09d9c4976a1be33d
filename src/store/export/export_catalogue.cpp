/*
 * Composes the export's kinds once into a file-level vector and supplies the SQL expression
 * helpers their fields use. buildExportKinds first builds the tables and statements the kinds
 * embed, then joins the two partial lists, checks the names and registers the result. Until then
 * exportKinds returns an empty list.
 */
#include "store/export/export_catalogue.h"

#include "base/panic/panic.h"
#include "store/export/export_catalogue_parts.h"
#include "store/fragments/assignees.h"
#include "store/registry/registry.h"
#include "store/statements/documents/documents.h"
#include "store/statements/feed/inbox_registry_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

std::vector<exportKind> kinds;

}  // namespace

// NULL is tested first because a NULL column compared with $1 is not true and would fall through
// to 'another member'.
std::string personMark(std::string_view column) {
  return cat("CASE WHEN ", column, " IS NULL THEN NULL WHEN ", column,
             "=$1::uuid THEN 'you' ELSE 'another member' END");
}

// A subquery without a matching row yields NULL, so neither a NULL workspace nor a missing
// membership needs a case of its own.
std::string memberWorkspaceName(std::string_view workspace) {
  return cat("(SELECT xw.name FROM workspaces xw WHERE xw.id=", workspace,
             " AND EXISTS(SELECT 1 FROM memberships xm WHERE xm.workspace_id=xw.id AND xm.account_id=$1::uuid))");
}

std::string assigneesCount(std::string_view kind, std::string_view item) {
  assigneeTable t = assigneeTableOf(assigneeTables(), kind);
  return cat("(SELECT count(*) FROM ", t.table, " xa WHERE xa.", t.column, "=", item, ")");
}

// A field without an expression is the column of its own name: alias t with title gives t.title. A
// given expression is kept as it stands, so it must carry its own alias.
std::vector<exportPair> exportFields(std::string_view alias, std::initializer_list<exportField> fields) {
  std::vector<exportPair> pairs;
  pairs.reserve(fields.size());
  for (const exportField& f : fields)
    pairs.emplace_back(std::string(f.name), f.expression.empty() ? cat(alias, ".", f.name) : f.expression);
  return pairs;
}

exportKind fixedExportKind(std::string_view name, std::string_view table, std::vector<std::string> fields) {
  exportKind k;
  k.name = std::string(name);
  k.table = std::string(table);
  k.fields = std::move(fields);
  return k;
}

const std::vector<exportKind>& exportKinds() { return kinds; }

// A filled vector marks the work as done. It is assigned only after the name check, so a duplicate
// name leaves it empty.
void buildExportKinds() {
  if (!kinds.empty()) return;
  buildExportTablePattern();
  buildAssigneeTables();
  buildInboxRegistryStatements();
  buildDocumentStatements();
  std::vector<exportKind> all = firstExportKinds(inboxRegistryStatements().inboxFrom);
  std::vector<exportKind> rest = remainingExportKinds();
  all.reserve(all.size() + rest.size());
  for (exportKind& k : rest) all.push_back(std::move(k));
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (all[i].name == all[j].name) base::panic(cat("core: two export kinds are named ", all[i].name));
  kinds = std::move(all);
  // A query kind is its statement; any other kind its fields.
  for (const exportKind& k : kinds) {
    if (!k.query.empty())
      registerValue({"exportKinds", k.name, ValueKind::statement, k.query, ""});
    else
      registerValue({"exportKinds", k.name, ValueKind::text, joinedWith(k.fields, ","), ""});
  }
}

}  // namespace velkin::store
