/*
 * Builds the SQL for a text key that describes who reads a project or a task, so that two items
 * can be compared by comparing keys. A key is either private: and the access list, or
 * category:<id> or workspace, then a bar and the list. A task with a project takes the project's
 * key, otherwise one built from its own setting in the same form.
 */
#include "store/rules/link_keys.h"

#include "base/panic/panic.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// The entries of a list as "account:level", ascending, joined by commas.
std::string listText(std::string_view x, std::string_view from) {
  // The same entry text is aggregated and sorted on, so equal lists give equal text whatever order
  // the rows come in. Without the COALESCE an empty list would be NULL and turn the whole joined
  // key into NULL.
  std::string entry = cat(x, ".account_id::text||':'||", x, ".level::text");
  return cat("COALESCE((SELECT string_agg(", entry, ",',' ORDER BY ", entry, ") FROM ", from, "),'')");
}

// A restricted project leaves its category out of the key. An open project in a shared category
// and with an empty list gives 'workspace|'; a project that is not found gives NULL.
std::string projectKey(const scope& s) {
  std::string list = listText("acl_g", "project_access acl_g WHERE acl_g.project_id=acl_p.id");
  return cat("(SELECT CASE WHEN acl_p.restricted THEN 'private:'||", list,
             " ELSE COALESCE((SELECT 'category:'||acl_c.id::text FROM workspace_categories acl_c WHERE "
             "acl_c.id=acl_p.category_id AND acl_c.workspace_id=acl_p.workspace_id AND acl_c.private),'workspace')||'|'||",
             list, " END FROM projects acl_p WHERE ", projectMatch(s.project, s.tied, s.workspace), ")");
}

}  // namespace

std::string linkKey(const scope& s) {
  requireScope(s);
  bool plain = s.place.empty() && s.note.empty() && s.document.empty() && s.template_.empty() && s.item.from.empty();
  if (plain && !s.project.empty() && s.own.list.empty()) return projectKey(s);
  // Here own.list serves twice: it marks the scope as a task and is the item_access column that
  // the list is matched on.
  if (plain && !s.project.empty() && s.own.list == "task_id") {
    std::string list = listText("acl_i", cat("item_access acl_i WHERE acl_i.", s.own.list, "=", s.own.id));
    std::string ownKey = cat(
        "CASE WHEN ", s.own.private_, " THEN 'private:'||", list,
        " ELSE COALESCE((SELECT 'category:'||acl_c.id::text FROM workspace_categories acl_c WHERE acl_c.id=",
        s.own.category, " AND acl_c.workspace_id=", s.workspace, " AND acl_c.private),'workspace')||'|'||", list,
        " END");
    return cat("(CASE WHEN ", s.project, " IS NOT NULL THEN ", projectKey(s), " ELSE ", ownKey, " END)");
  }
  base::panic("core: a link joins a task or a project");
}

}  // namespace velkin::store
