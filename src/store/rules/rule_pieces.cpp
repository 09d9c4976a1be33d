/*
 * Holds the SQL fragments from which the access rules are put together, each appended to a string
 * the caller owns. Arguments are pasted as they come, so callers check them first. The category
 * pieces nest: privateCategoryTestInto and viewerClauseInto open a sub-select on acl_c,
 * categoryListTestInto tests the list inside it, and seerTestInto narrows that to what the seer
 * may know. The forms that return a string wrap these.
 */
#include "store/rules/rule_pieces.h"

#include "store/text/sql_text.h"

namespace velkin::store {

void ownerTestInto(std::string& out, std::string_view x, std::string_view a) {
  append(out, "EXISTS(SELECT 1 FROM memberships acl_r WHERE acl_r.workspace_id=", x, " AND acl_r.account_id=", a,
         " AND acl_r.removed_at IS NULL AND acl_r.role='owner')");
}

void viewerTestInto(std::string& out, std::string_view x, std::string_view a) {
  append(out, "EXISTS(SELECT 1 FROM memberships acl_v WHERE acl_v.workspace_id=", x, " AND acl_v.account_id=", a,
         " AND acl_v.removed_at IS NULL AND acl_v.role='viewer')");
}

// Refers to acl_c without defining it, so it is valid only inside a sub-select that binds that
// alias to a category.
void seerTestInto(std::string& out, std::string_view s) {
  append(out,
         "EXISTS(SELECT 1 FROM memberships acl_q JOIN workspaces acl_qw ON acl_qw.id=acl_q.workspace_id WHERE "
         "acl_q.workspace_id=acl_c.workspace_id AND acl_q.account_id=",
         s,
         " AND acl_q.removed_at IS NULL AND acl_qw.archived_at IS NULL AND (acl_q.role='owner' OR EXISTS(SELECT 1 "
         "FROM item_access acl_ql WHERE acl_ql.category_id=acl_c.id AND acl_ql.account_id=",
         s, ")))");
}

// The brackets are needed with a seer because privateCategoryTestInto puts NOT in front, and NOT
// binds tighter than AND: without them only the first EXISTS would be negated.
void categoryListTestInto(std::string& out, std::string_view a, std::string_view s) {
  if (!s.empty()) out += "(";
  append(out, "EXISTS(SELECT 1 FROM item_access acl_k WHERE acl_k.category_id=acl_c.id AND acl_k.account_id=", a, ")");
  if (s.empty()) return;
  out += " AND ";
  seerTestInto(out, s);
  out += ")";
}

// With a seer, an entry the seer may not know of counts as absent, so the category then holds the
// actor back.
void privateCategoryTestInto(std::string& out, std::string_view c, std::string_view x, std::string_view a,
                             std::string_view s) {
  append(out, "EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", c, " AND acl_c.workspace_id=", x,
         " AND acl_c.private AND NOT ");
  categoryListTestInto(out, a, s);
  out += ")";
}

// Callers negate this or join it with OR, so each form is a closed expression. Named gives false,
// and NOT false leaves the rest of the rule to decide. An empty category leaves the plain viewer
// test; otherwise a viewer listed in the row's private category is let through.
void viewerClauseInto(std::string& out, std::string_view x, std::string_view a, std::string_view s, bool named,
                      std::string_view c) {
  if (named) {
    out += "false";
    return;
  }
  if (c.empty()) {
    viewerTestInto(out, x, a);
    return;
  }
  out += "(";
  viewerTestInto(out, x, a);
  append(out, " AND NOT EXISTS(SELECT 1 FROM workspace_categories acl_c WHERE acl_c.id=", c,
         " AND acl_c.workspace_id=", x, " AND acl_c.private AND ");
  categoryListTestInto(out, a, s);
  out += "))";
}

// The list is a column name of item_access: task_id with t.id tests acl_i.task_id=t.id. Without
// writeLevel an entry of any level will do.
void itemListEntryInto(std::string& out, std::string_view list, std::string_view id, std::string_view a,
                       bool writeLevel) {
  append(out, "EXISTS(SELECT 1 FROM item_access acl_i WHERE acl_i.", list, "=", id, " AND acl_i.account_id=", a,
         writeLevel ? " AND acl_i.level='write')" : ")");
}

// Ends in AND with the bracket open, so the caller must add a condition, which may use acl_m and
// acl_w, and then close it.
void liveMembershipOpenInto(std::string& out, std::string_view w, std::string_view a) {
  append(out,
         "EXISTS(SELECT 1 FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id WHERE "
         "acl_m.workspace_id=",
         w, " AND acl_m.account_id=", a, " AND acl_m.removed_at IS NULL AND acl_w.archived_at IS NULL AND ");
}

// Without tied the id alone decides; tied also demands the scope's workspace. A NULL project
// matches no row.
void projectMatchInto(std::string& out, std::string_view project, bool tied, std::string_view workspace) {
  append(out, "acl_p.id=", project);
  if (tied) append(out, " AND acl_p.workspace_id=", workspace);
}

std::string ownerTest(std::string_view x, std::string_view a) { return appended(ownerTestInto, x, a); }

std::string viewerTest(std::string_view x, std::string_view a) { return appended(viewerTestInto, x, a); }

std::string seerTest(std::string_view s) { return appended(seerTestInto, s); }

std::string categoryListTest(std::string_view a, std::string_view s) { return appended(categoryListTestInto, a, s); }

std::string privateCategoryTest(std::string_view c, std::string_view x, std::string_view a, std::string_view s) {
  return appended(privateCategoryTestInto, c, x, a, s);
}

std::string viewerClause(std::string_view x, std::string_view a, std::string_view s, bool named,
                         std::string_view c) {
  return appended(viewerClauseInto, x, a, s, named, c);
}

std::string itemListEntry(std::string_view list, std::string_view id, std::string_view a, bool writeLevel) {
  return appended(itemListEntryInto, list, id, a, writeLevel);
}

std::string liveMembershipOpen(std::string_view w, std::string_view a) { return appended(liveMembershipOpenInto, w, a); }

std::string projectMatch(std::string_view project, bool tied, std::string_view workspace) {
  return appended(projectMatchInto, project, tied, workspace);
}

}  // namespace velkin::store
