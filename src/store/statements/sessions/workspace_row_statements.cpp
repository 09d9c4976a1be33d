/*
 * Builds one select list for a workspace row w with the caller's membership m, and keeps it in a
 * file-wide string that the accessor hands out by reference. The build must run first, since the
 * accessor returns an empty string until then. A query using the list must supply both aliases and
 * bind the caller's account as $1.
 */
#include "store/statements/sessions/workspace_row_statements.h"

#include "base/panic/panic.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

std::string columns;

// The access CASE of the workspace label, on w and m instead of aw and am.
std::string accessCase() {
  std::string label = workspaceLabelOf("x.id");
  // The cut starts at the CASE on aw.archived_at and stops before the " END" in front of
  // ")::text", so the column list writes an END of its own after the piece. A change to the
  // label's wording breaks these two searches and ends in the panic.
  size_t from = label.find("CASE WHEN aw.archived_at");
  size_t to = label.find(" END)::text", from);
  if (from == std::string::npos || to == std::string::npos)
    base::panic("core: the workspace label holds no access CASE");
  std::string_view piece = std::string_view(label).substr(from, to - from);
  std::string out;
  out.reserve(piece.size());
  for (size_t i = 0; i < piece.size();) {
    std::string_view rest = piece.substr(i);
    // For example "aw.archived_at" becomes "w.archived_at": the second letter and the dot are kept
    // and three characters skipped.
    if (rest.starts_with("aw.") || rest.starts_with("am.")) {
      out += rest[1];
      out += '.';
      i += 3;
    } else {
      out += piece[i++];
    }
  }
  return out;
}

}  // namespace

const std::string& workspaceRowColumns() { return columns; }

void buildWorkspaceRowColumns() {
  if (!columns.empty()) return;
  // Without a live membership, the two counts guarded by this are 0.
  constexpr std::string_view activeMember = "CASE WHEN m.account_id IS NOT NULL AND m.removed_at IS NULL THEN ";
  columns = cat("w.id::text,w.kind,w.name,COALESCE(m.role,''),w.revision,w.archived_at IS NOT NULL,", activeMember,
                "(SELECT count(*) FROM memberships wm WHERE wm.workspace_id=w.id AND wm.removed_at IS NULL) ELSE 0 "
                "END,",
                activeMember, viewerCount("w.id"), " ELSE 0 END,w.created_at,CASE WHEN w.kind='personal' THEN 'active' "
                "ELSE ", accessCase(), " END,w.kind='shared' AND w.archived_at IS NULL AND w.created_by=$1,"
                "(SELECT count(*) FROM documents d WHERE d.workspace_id=w.id AND d.archived_at IS NULL AND ",
                visibleTo("$1", documentScope("d")), ")");
}

}  // namespace velkin::store
