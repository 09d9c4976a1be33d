/*
 * Builds the SQL texts that read claims on tasks and the queues of projects: what a queue holds,
 * what is under way, and which task to hand out next. Small helpers return fragments that are
 * joined with the shared read and write rules, and buildClaimStatements puts the results into
 * namespace-level strings and registers them. The fragments rely on shared aliases, such as t for
 * the task and p for its project, and on $1 being the account. The category strings
 * readableCategoryIds and taskCategoryFilter are copied in during the build, so they must be
 * filled before it.
 */
#include "store/statements/claims/claim_statements.h"

#include "store/fragments/assignees.h"
#include "store/fragments/list_columns.h"
#include "store/fragments/work_compositions.h"
#include "store/registry/registry.h"
#include "store/rules/read_rules.h"
#include "store/rules/write_rules.h"
#include "store/statements/categories/category_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {

// A claim's lease runs from its own point through its holder's activity on the task; a gap of the
// lease length or more ends it for good.
const std::string_view taskClaimLease =
    "WITH c AS (SELECT wc.* FROM work_claims wc WHERE wc.task_id=$1),"
    " points AS (SELECT c.from_seq AS seq,c.renewed_at AS at FROM c UNION ALL SELECT a.seq,a.recorded_at FROM c"
    " JOIN workspace_activity a ON a.task_id=$1 AND a.account_id=c.account_id AND a.workspace_id=c.workspace_id"
    " AND a.seq>c.from_seq AND a.recorded_at>c.renewed_at),"
    " walked AS (SELECT seq,at,max(at) OVER (ORDER BY seq ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS"
    " latest FROM points),"
    " counted AS (SELECT w.seq,w.at,bool_or(w.latest IS NOT NULL AND w.at>=w.latest+make_interval(mins =>"
    " c.lease_minutes)) OVER (ORDER BY w.seq ROWS UNBOUNDED PRECEDING) AS ended FROM walked w CROSS JOIN c)"
    " SELECT c.id::text,c.account_id::text,c.workspace_id::text,c.token_hash,c.lease_minutes,(SELECT max(n.at) FROM"
    " counted n WHERE NOT n.ended)+make_interval(mins => c.lease_minutes),EXISTS(SELECT 1 FROM memberships hm WHERE"
    " hm.workspace_id=c.workspace_id AND hm.account_id=c.account_id AND hm.removed_at IS NULL) FROM c";

// These hold nothing useful until buildClaimStatements has run, unlike taskClaimLease, which is a
// constant.
base::Timestamp unixEpoch;
base::Pattern hex32Pattern;
std::string stepClaimLease;
std::string projectQueueFrom;
std::string listProjectQueues;
std::string listQueueWork;
std::string listProjectQueueEntries;
std::string routedCategoryFilter;
std::string listQueueHandoffs;
std::string pickRoutedTask;
std::string listTaskRuleHolders;

namespace {

// Names the seven columns of taskClaimLease by position, so both must change together. With a
// lease of 30 minutes from 10:00 and activity at 10:20 and 10:55, the gap of 35 minutes ends the
// lease and expires is 10:50.
constexpr std::string_view leaseColumns = " AS lease(id,holder,workspace,hash,minutes,expires,active)";
// $4 is the present time. A lease that expires exactly then is over, and so is one whose holder
// has left the workspace.
constexpr std::string_view inForce = "lease.active AND lease.workspace=t.workspace_id::text AND lease.expires>$4";
// The task's newest route is a withdrawal or a move, or it has none.
constexpr std::string_view routeLetsGo =
    "COALESCE((SELECT r.action IN ('withdraw','move') FROM task_routes r WHERE r.task_id=t.id ORDER BY "
    "r.route_revision DESC LIMIT 1),true)";
// For queries that start from a route r. Of revisions 1 and 2 of one task, only the row of 2
// passes.
constexpr std::string_view newestRoute =
    "NOT EXISTS (SELECT 1 FROM task_routes newer WHERE newer.task_id=t.id AND newer.route_revision>r.route_revision)";

// In the statements built here $1 is the account, so the lease text is tied to the outer task row
// instead. It must not use t as an alias of its own, or t.id would bind to that.
std::string leaseText() { return replacedParameter(taskClaimLease, "$1", "t.id"); }

// True as well for a task without any claim. The holder is not compared with $1, so the caller's
// own claim in force also rules the task out.
std::string noClaimInForce() {
  return cat("NOT EXISTS(SELECT 1 FROM (", leaseText(), ")", leaseColumns, " WHERE ", inForce, ")");
}

// False for an account without a membership too, so its negation alone does not prove membership;
// projectQueueFrom pairs it with a visibility test.
std::string viewer(std::string_view workspace) {
  return cat("EXISTS(SELECT 1 FROM memberships acl_v WHERE acl_v.workspace_id=", workspace, " AND acl_v.account_id=",
             "$1", " AND acl_v.removed_at IS NULL AND acl_v.role='viewer')");
}

// $1 holds the task live, or nobody does.
std::string heldOrFree() {
  // The first rule is asked for $1, the second for other holders through hl and hw, which must be
  // the aliases unheldLive uses for them.
  const scope t = taskScope("t");
  return cat("(", heldLiveBy("task", "t", "$1", writableOpenly("$1", t), writableBy("$1", t)), " OR ",
             unheldLive("task", "t", writableOpenly("hl.account_id", t), writableBy("hw.account_id", t)), ")");
}

// Fits only inside queueEntries, whose e and p it refers to. A started task is offered only if a
// worker of this very queue has a session on it. Started ones come first, then the earliest due
// date, with undated tasks last.
std::string nextTask() {
  return cat("SELECT t.id,t.title,t.revision FROM tasks t WHERE t.project_id=p.id AND t.workspace_id=p.workspace_id AND ",
             openTaskOf("t"), " AND ", routeLetsGo,
             " AND (t.status_meaning<>'started' OR EXISTS( SELECT 1 FROM agent_sessions b JOIN work_sessions s ON "
             "s.id=b.session_id JOIN project_queues worker_queue ON worker_queue.id=b.worker_queue WHERE "
             "worker_queue.id=e.queue_id AND worker_queue.worker_mode IS NOT NULL AND s.task_id=t.id AND "
             "s.workspace_id=t.workspace_id)) AND ",
             writableBy("$1", taskScope("t")), " AND ", heldOrFree(), " AND NOT ",
             hasOpenPrerequisite("dependent_task_id", "t.id", "$1", false), " AND ", noClaimInForce(),
             " ORDER BY (t.status_meaning='started') DESC,t.due_date NULLS LAST,t.created_at,t.id LIMIT 1");
}

// The first matching state wins, so a paused entry of an archived project shows "paused".
// "waiting" means there are open tasks the reader sees but none to take now. The left join keeps
// entries without a next task, with empty text and revision 0. A NULL $5 takes in each category.
std::string queueEntries() {
  return cat("SELECT e.project_id::text,p.name,e.paused,CASE WHEN e.paused THEN 'paused' WHEN p.archived_at IS NOT "
             "NULL THEN 'archived' WHEN p.status<>'active' THEN p.status::text WHEN ",
             hasOpenPrerequisite("dependent_project_id", "p.id", "$1", false),
             " THEN 'blocked' WHEN n.id IS NOT NULL THEN 'ready' WHEN EXISTS(SELECT 1 FROM tasks wt WHERE "
             "wt.project_id=p.id AND ",
             openTaskOf("wt"), " AND ", visibleTo("$1", taskScope("wt")),
             ") THEN 'waiting' ELSE 'empty' END,COALESCE(n.id::text,''),COALESCE(n.title,''),COALESCE(n.revision,0)"
             " FROM project_queue_entries e JOIN projects p ON p.id=e.project_id AND p.workspace_id=$3 LEFT JOIN "
             "LATERAL (",
             nextTask(), ") n ON true WHERE e.queue_id=$2 AND ($5::uuid IS NULL OR p.category_id=$5) AND ",
             visibleTo("$1", projectScope("p")), " ORDER BY e.position");
}

// Work under way: started tasks and those with a claim in force. An unclaimed task has NULL lease
// columns, which COALESCE turns into false. At most 21 rows come back, so 21 may mean there are
// more.
std::string queueWork() {
  return cat("SELECT t.id::text,p.id::text,COALESCE(", inForce, ",false),t.status_meaning='started'"
             " FROM project_queue_entries e JOIN projects p ON p.id=e.project_id AND p.workspace_id=$3"
             " JOIN tasks t ON t.project_id=p.id AND t.workspace_id=p.workspace_id",
             leaseOfTask(), " WHERE ", routeLetsGo, " AND e.queue_id=$2 AND ($5::uuid IS NULL OR p.category_id=$5) AND ",
             visibleTo("$1", projectScope("p")), " AND ", visibleTo("$1", taskScope("t")), " AND ", openTaskOf("t"),
             " AND (t.status_meaning='started' OR (", inForce, ")) ORDER BY e.position,t.id LIMIT 21");
}

// The same two flags for tasks routed to destination $2. The inner select names them so that the
// outer one can filter on them.
std::string handoffs() {
  return cat("SELECT id::text,COALESCE(project_id::text,''),claimed,started FROM (SELECT t.id,t.project_id,"
             "t.status_meaning='started' AS started,COALESCE(",
             inForce, ",false) AS claimed FROM task_routes r JOIN tasks t ON t.id=r.task_id", leaseOfTask(),
             " WHERE r.destination_id=$2 AND t.workspace_id=$3 AND ", newestRoute, " AND ", routedCategoryFilter,
             " AND ", visibleTo("$1", taskScope("t")), " AND ", openTaskOf("t"),
             ") handoff WHERE started OR claimed ORDER BY id LIMIT 21");
}

// Takes the route decided longest ago. An approval holds for one revision: given at 3, it is
// passed over once the task is at 4. Project conditions apply only to tasks that have a project.
std::string pick() {
  return cat("SELECT t.id::text,COALESCE(t.project_id::text,''),t.title,t.revision,r.route_revision FROM task_routes r "
             "JOIN tasks t ON t.id=r.task_id LEFT JOIN projects p ON p.id=t.project_id"
             " WHERE r.destination_id=$2 AND t.workspace_id=$3 AND ",
             newestRoute, " AND ", routedCategoryFilter,
             " AND (r.action<>'approve' OR r.task_revision=t.revision) AND (r.eligible_after IS NULL OR "
             "r.eligible_after<=$4) AND ",
             openTaskOf("t"), " AND ", writableBy("$1", taskScope("t")),
             " AND (t.project_id IS NULL OR (p.workspace_id=t.workspace_id AND p.archived_at IS NULL AND "
             "p.status='active' AND ",
             visibleTo("$1", projectScope("p")), " AND NOT ",
             hasOpenPrerequisite("dependent_project_id", "p.id", "$1", false), ")) AND ", heldOrFree(), " AND NOT ",
             hasOpenPrerequisite("dependent_task_id", "t.id", "$1", false), " AND ", noClaimInForce(),
             " ORDER BY r.decided_at,t.id LIMIT 1");
}

void statement(const char* name, const std::string& text) {
  registerValue({name, std::nullopt, ValueKind::statement, text, ""});
}

}  // namespace

// The left join keeps a task without a claim. The text must follow a FROM that already has t.
std::string leaseOfTask() { return cat(" LEFT JOIN LATERAL (", leaseText(), ")", leaseColumns, " ON true"); }

void buildClaimStatements() {
  // stepClaimLease doubles as the mark that the build has run, so a second call registers nothing
  // twice.
  if (!stepClaimLease.empty()) return;
  registerValue({"taskClaimLease", std::nullopt, ValueKind::statement, std::string(taskClaimLease), ""});
  unixEpoch = {0, 0};
  registerValue({"unixEpoch", std::nullopt, ValueKind::text, *base::formatRFC3339Nano(unixEpoch), ""});
  hex32Pattern = base::Pattern::compile("core", "hex32Pattern", "^[0-9a-f]{32}$");
  registerValue({"hex32Pattern", std::nullopt, ValueKind::pattern, hex32Pattern.expression(), ""});
  // $1 becomes the routine step and $2 the date, which narrows the claim but not the activity. The
  // searched pieces must stay letter for letter as they are in taskClaimLease.
  stepClaimLease = replaced(replaced(taskClaimLease, "wc.task_id=$1", "wc.routine_task_id=$1 AND wc.on_date=$2"),
                            "a.task_id=$1", "a.routine_step_id=$1");
  statement("stepClaimLease", stepClaimLease);
  // A member who is no viewer lists every queue of the workspace; anyone, the queues of the
  // categories they read. An outsider lists none.
  projectQueueFrom = cat(" FROM project_queues q WHERE ((q.workspace_id=$2 AND ",
                         visibleIncludingArchived("q.workspace_id", "$1"), " AND NOT ", viewer("q.workspace_id"),
                         ") OR q.category_id IN (", readableCategoryIds, " AND dc.workspace_id=$2))");
  // The string starts with a space so it can follow a select list; the registered form drops it.
  registerValue({"projectQueueFrom", std::nullopt, ValueKind::from, projectQueueFrom.substr(1), ""});
  // The workspace column repeats $2, because a queue let in through its category is not tested on
  // its own workspace_id.
  listProjectQueues =
      cat("SELECT q.id::text,$2::uuid::text,q.name,q.revision,q.paused,COALESCE(q.category_id::text,''), "
          "COALESCE(q.assignee_id::text,''), COALESCE(q.agent_id::text,''),COALESCE(q.assigned_by::text,''),"
          "q.assigned_at, COALESCE(q.worker_mode,''),COALESCE(q.stage,''),q.destination_ids::text[],q.dispatcher_hash,"
          "q.dispatcher_until,COALESCE(q.dispatcher_revision,0)",
          projectQueueFrom);
  statement("listProjectQueues", listProjectQueues);
  listQueueWork = queueWork();
  statement("listQueueWork", listQueueWork);
  listProjectQueueEntries = queueEntries();
  statement("listProjectQueueEntries", listProjectQueueEntries);
  // $3 is the workspace in the two statements below, so the category moves to $5. This must
  // precede handoffs and pick, which copy the filter.
  routedCategoryFilter = replacedParameter(taskCategoryFilter, "$3", "$5");
  // $2 to $4 are the statements' own parameters.
  registerValue({"routedCategoryFilter", std::nullopt, ValueKind::condition, routedCategoryFilter,
                 "tasks t CROSS JOIN (SELECT $2::text,$3::text,$4::text) own"});
  listQueueHandoffs = handoffs();
  statement("listQueueHandoffs", listQueueHandoffs);
  pickRoutedTask = pick();
  statement("pickRoutedTask", pickRoutedTask);
  // Here $1 is the task, not the account. The write rule is asked for each assignee in turn, and
  // those who may not write are left out.
  listTaskRuleHolders =
      cat("SELECT ha.account_id::text FROM tasks t JOIN task_assignees ha ON ha.task_id=t.id WHERE t.id=$1 AND ",
          writableBy("ha.account_id", taskScope("t")), " ORDER BY 1");
  statement("listTaskRuleHolders", listTaskRuleHolders);
}

}  // namespace velkin::store
