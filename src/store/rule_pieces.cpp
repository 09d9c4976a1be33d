/*
 * Builds the SQL tests on memberships and access lists from which larger access rules are put
 * together. Arguments are pasted in as they are, so each must already be a placeholder or a column
 * expression. Tests that nest use different acl_ aliases, so an inner one does not hide the outer
 * row. seerTest and categoryListTest read acl_c without declaring it, so they work only inside a
 * query that opens that alias, as privateCategoryTest and viewerClause do.
 */
#include "store/rule_pieces.h"

#include "store/sql_text.h"

namespace velkin::store {

std::string ownerTest(std::string_view x, std::string_view a) {
  return cat("EXISTS(SELECT 1 FROM memberships acl_r WHERE acl_r.workspace_id=", x, " AND acl_r.account_id=", a,
             " AND acl_r.removed_at IS NULL AND acl_r.role='owner')");
}

std::string viewerTest(std::string_view x, std::string_view a) {
  return cat("EXISTS(SELECT 1 FROM memberships acl_v WHERE acl_v.workspace_id=", x, " AND acl_v.account_id=", a,
             " AND acl_v.removed_at IS NULL AND acl_v.role='viewer')");
}

std::string seerTest(std::string_view s) {
  return cat(
      "EXISTS(SELECT 1 FROM memberships acl_q JOIN workspaces acl_qw ON acl_qw.id=acl_q.workspace_id WHERE "
      "acl_q.workspace_id=acl_c.workspace_id AND acl_q.account_id=",
      s,
      " AND acl_q.removed_at IS NULL AND acl_qw.archived_at IS NULL AND (acl_q.role='owner' OR EXISTS(SELECT 1 "
      "FROM item_access acl_ql WHERE acl_ql.category_id=acl_c.id AND acl_ql.account_id=",
      s, ")))");
}

std::string categoryListTest(std::string_view a, std::string_view s) {
  std::string entry =
      cat("EXISTS(SELECT 1 FROM item_access acl_k WHERE acl_k.category_id=acl_c.id AND acl_k.account_id=", a, ")");
  // With no seer the entry of a decides alone; otherwise s must also be a current member of the
  // unarchived workspace, and either its owner or listed on the category.
  if (s.empty()) return entry;
  return cat("(", entry, " AND ", seerTest(s), ")");
}

std::string privateCategoryTest(std::string_view c, std::string_view x, std::string_view a, std::string_view s) {
  return cat("EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", c, " AND acl_c.workspace_id=", x,
             " AND acl_c.private AND NOT ", categoryListTest(a, s), ")");
}

std::string viewerClause(std::string_view x, std::string_view a, std::string_view s, bool named,
                         std::string_view c) {
  // Takes the viewer test out of the rule: where the clause is negated, the text reads AND NOT
  // false.
  if (named) return "false";
  if (c.empty()) return viewerTest(x, a);
  return cat("(", viewerTest(x, a), " AND NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", c,
             " AND acl_c.workspace_id=", x, " AND acl_c.private AND ", categoryListTest(a, s), "))");
}

// list is a column of item_access: task_id, t.id and $1 give acl_i.task_id=t.id AND
// acl_i.account_id=$1.
std::string itemListEntry(std::string_view list, std::string_view id, std::string_view a, bool writeLevel) {
  return cat("EXISTS(SELECT 1 FROM item_access acl_i WHERE acl_i.", list, "=", id, " AND acl_i.account_id=", a,
             writeLevel ? " AND acl_i.level='write')" : ")");
}

// Ends after an AND with the bracket of EXISTS still open: the caller appends a condition, which
// may use acl_m and acl_w, and then the closing bracket.
std::string liveMembershipOpen(std::string_view w, std::string_view a) {
  return cat(
      "EXISTS(SELECT 1 FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id WHERE "
      "acl_m.workspace_id=",
      w, " AND acl_m.account_id=", a, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NULL AND ");
}

std::string projectMatch(std::string_view project, bool tied, std::string_view workspace) {
  if (!tied) return cat("acl_p.id=", project);
  return cat("acl_p.id=", project, " AND acl_p.workspace_id=", workspace);
}

}  // namespace velkin::store
