/*
 * Builds the SQL statements of the account export from pairs of field and expression, together
 * with fragments for embedding in such SQL. The table pattern and the mail kinds are state shared
 * by the whole process: buildExportTablePattern must run before newExportKind, and setMailKinds
 * before switchableMailKinds, or those two panic.
 */
#include "store/readers/export_kinds.h"

#include "base/panic/panic.h"
#include "store/fragments/assignees.h"
#include "store/text/sql_text.h"

namespace velkin::store {

base::Pattern exportTablePattern;

namespace {

std::vector<mailKindEntry> mailKinds;

}  // namespace

void buildExportTablePattern() {
  if (exportTablePattern.built()) return;
  exportTablePattern = base::Pattern::compile("core", "exportTablePattern", "^FROM ([a-z_]+) ");
}

exportKind exportKindOf(std::string_view name, std::string_view table, std::string_view from,
                        const std::vector<exportPair>& pairs) {
  if (pairs.size() > exportFieldLimit)
    base::panic(cat("core: an export kind has at most ", std::to_string(exportFieldLimit), " fields, and ", name,
                    " has ", std::to_string(pairs.size())));
  exportKind k;
  k.name = std::string(name);
  k.table = std::string(table);
  std::string list;
  for (const auto& [field, expression] : pairs) {
    k.fields.push_back(field);
    if (!list.empty()) list += ",";
    // The pairs a, x.a and b, x.b give 'a',x.a,'b',x.b. The field becomes a quoted key, while the
    // expression stays bare SQL.
    list += cat("'", field, "',", expression);
  }
  k.query = cat("SELECT json_build_object(", list, ")::text ", from);
  return k;
}

exportKind newExportKind(std::string_view name, std::string_view from, const std::vector<exportPair>& pairs) {
  if (!exportTablePattern.built()) base::panic("core: the export table pattern is read before it is built");
  std::string table;
  // The pattern wants lower-case letters and a space after the table: "FROM tasks t" gives tasks,
  // while "FROM tasks" panics.
  if (!exportTablePattern.capturePart(from, &table))
    base::panic(cat("core: an export kind reads no table first: ", name));
  return exportKindOf(name, table, from, pairs);
}

std::string exportAssignees(std::string_view kind, std::string_view item) {
  // The item is an SQL expression such as t.id, not a value. The account is tested first, so an
  // item held by the account and by others reads 'you'.
  assigneeTable t = assigneeTableOf(assigneeTables(), kind);
  return cat("CASE WHEN EXISTS(SELECT 1 FROM ", t.table, " xa WHERE xa.", t.column, "=", item,
             " AND xa.account_id=$1::uuid) THEN 'you' WHEN EXISTS(SELECT 1 FROM ", t.table, " xa WHERE xa.", t.column,
             "=", item, ") THEN 'another member' END");
}

void setMailKinds(std::vector<mailKindEntry> kinds) { mailKinds = std::move(kinds); }

std::string switchableMailKinds() {
  if (mailKinds.empty()) base::panic("core: the mail kinds are read before mail's table is given");
  std::string rows;
  for (size_t p = 0; p < mailKinds.size(); ++p) {
    const mailKindEntry& k = mailKinds[p];
    if (!k.switchable) continue;
    if (!rows.empty()) rows += ",";
    // The position is the index in the whole table, so a skipped kind leaves a gap: with only the
    // first of three kinds not switchable, the rows carry 1 and 2.
    rows += cat("('", k.code, "',", k.on ? "true" : "false", ",", std::to_string(p), ")");
  }
  if (rows.empty()) base::panic("core: no mail kind may be switched off, so the VALUES list of switchable kinds is empty");
  return rows;
}

}  // namespace velkin::store
