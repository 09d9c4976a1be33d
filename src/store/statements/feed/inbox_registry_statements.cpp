/*
 * Composes the conditions that limit inbox items and registry entries to what the account $1 may
 * see, together with the inbox columns and three input patterns. Callers put their own SELECT list
 * in front of a FROM text, and the inbox columns rely on the alias i which that text defines. The
 * readable category text is copied in while building, so it must be filled before the build
 * function here runs.
 */
#include "store/statements/feed/inbox_registry_statements.h"

#include "base/panic/panic.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/rules/scope.h"
#include "store/statements/categories/category_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

InboxRegistryStatements values;
bool built = false;

// An approval item shows only to an active owner who reads its task, and only once decided or while
// it is still the open gate of an approval queue the owner may act for.
std::string approvalShown() {
  // The gate is open while no later route has an action other than 'defer'. For a gate at revision
  // 4, a deferral at 5 leaves the item showing, and any other action at 5 hides it unless an
  // outcome is set. A queue without an assignee serves every active owner, one with an assignee
  // only that person.
  return cat(" AND (i.kind<>'approval'  OR (", ownerTest("i.workspace_id", "$1"),
             " AND EXISTS(SELECT 1 FROM tasks t WHERE t.id=i.task_id AND t.workspace_id=i.workspace_id AND ",
             visibleTo("$1", taskScope("t")),
             ") AND (i.outcome IS NOT NULL OR EXISTS(SELECT 1 FROM task_routes ar JOIN project_queues aq ON "
             "aq.id=ar.destination_id WHERE ar.task_id=i.task_id AND i.gate_revision=ar.route_revision AND NOT "
             "EXISTS(SELECT 1 FROM task_routes nr WHERE nr.task_id=ar.task_id AND nr.route_revision>ar.route_revision "
             "AND nr.action<>'defer') AND aq.stage='approval' AND (aq.assignee_id IS NULL OR aq.assignee_id=$1)))))");
}

std::string composeInboxFrom() {
  // readableCategoryIds is an unfinished subquery: the text after it adds a condition on its alias
  // dc and closes the brackets. An unreadable source task hides the whole item. In the supervisor
  // branch, IS NOT DISTINCT FROM lets an item and an agent both without a category match, which a
  // plain = would drop.
  return cat(" FROM inbox_items i JOIN workspaces w ON w.id=i.workspace_id WHERE ",
             visibleTo("$1", workspaceScope("w.id")), " AND (i.category_id IS NULL OR i.category_id IN (",
             readableCategoryIds, " AND dc.workspace_id=i.workspace_id))",
             " AND (i.source_task_id IS NULL OR EXISTS (SELECT 1 FROM tasks src WHERE src.id=i.source_task_id AND "
             "src.workspace_id=i.workspace_id AND ",
             visibleTo("$1", taskScope("src")), "))", approvalShown(),
             " AND (i.recipient_id=$1 OR EXISTS (SELECT 1 FROM registry_entries r WHERE r.id=i.agent_id AND "
             "r.workspace_id=i.workspace_id AND r.category_id IS NOT DISTINCT FROM i.category_id AND "
             "r.supervisor_id=$1 AND NOT r.paused AND NOT ",
             viewerTest("i.workspace_id", "$1"), "))");
}

std::string composeInboxColumns() {
  // An unreadable task_id only blanks its column, and the item still shows. The two subqueries
  // stand as single values, so PostgreSQL raises an error if one finds more than one row. The
  // times are left nullable, while missing ids and texts become ''.
  return cat("i.id::text,i.workspace_id::text,coalesce(i.category_id::text,''),coalesce(i.recipient_id::text,''),"
             "coalesce(i.agent_id::text,''),coalesce(i.sender_id::text,''),i.kind,i.body,i.created_at,i.revision,"
             "i.is_read,i.presented,i.wake_at,coalesce(i.outcome,''),i.review_at,coalesce(i.handled_by::text,''),"
             "i.handled_at,coalesce(i.reason,''),i.forwarded,coalesce(i.source_task_id::text,''),"
             "coalesce((SELECT t.id::text FROM tasks t WHERE t.id=i.task_id AND t.workspace_id=i.workspace_id AND ",
             visibleTo("$1", taskScope("t")),
             "),''),coalesce((SELECT ar.destination_id::text FROM task_routes ar WHERE i.kind='approval' AND "
             "ar.task_id=i.task_id AND i.gate_revision=ar.route_revision),'')");
}

// Entries without a category show to an active member of the live workspace who is not a viewer (the
// text once let anyone through there); the others to whoever reads their category.
std::string composeRegistryFrom() {
  // The table has no alias, so the rules name registry_entries in full and a caller cannot rename
  // it. A NULL category never satisfies IN, which leaves such entries to the first branch alone.
  return cat(" FROM registry_entries WHERE workspace_id=$2 AND ((category_id IS NULL AND ",
             visibleTo("$1", workspaceScope("registry_entries.workspace_id")), " AND NOT ",
             viewerTest("registry_entries.workspace_id", "$1"), ") OR category_id IN (", readableCategoryIds,
             " AND dc.workspace_id=$2))");
}

}  // namespace

const InboxRegistryStatements& inboxRegistryStatements() { return values; }

void buildInboxRegistryStatements() {
  if (built) return;
  // With an empty text the SQL would read "IN ( AND ...", so the build stops here and not at the
  // first query.
  if (readableCategoryIds.empty()) base::panic("core: the inbox and the registry need the readable categories first");
  // Filled aside and moved over at the end, so an exception on the way leaves the shared value and
  // the flag as they were.
  InboxRegistryStatements v;
  v.inboxFrom = composeInboxFrom();
  v.inboxColumns = composeInboxColumns();
  // One leading letter plus up to 63 more characters allows 1 to 64 in all. The registry name
  // counts the same way, 1 + 95 = 96.
  v.identifierPattern = base::Pattern::compile("core", "identifierPattern", "^[a-z][a-z0-9_]{0,63}$");
  v.hex64Pattern = base::Pattern::compile("core", "hex64Pattern", "^[0-9a-f]{64}$");
  v.registryFrom = composeRegistryFrom();
  v.registryNamePattern = base::Pattern::compile("core", "registryNamePattern", "^[A-Za-z0-9][A-Za-z0-9._-]{0,95}$");
  values = std::move(v);
  built = true;
}

}  // namespace velkin::store
