/*
 * Composes SQL fragments that select activity entries and decide which of them an account may see;
 * no query runs here. Actors, tasks and times arrive as SQL expressions such as "$1" and are
 * pasted into the text, so callers pass expressions and not values. The fragments expect the entry
 * under the alias a, except where the alias is an argument. The small helpers build single tests,
 * activityShown combines them into the full visibility rule, and the last functions answer when a
 * task last changed and who was on a category's list.
 */
#include "store/fragments/activity.h"

#include "base/panic/panic.h"
#include "store/fragments/labels.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

constexpr std::string_view unassignmentKinds =
    "('task_unassigned','project_unassigned','routine_unassigned','routine_step_unassigned')";

// The task history's readable flag: the task is readable, or the caller created it.
std::string historyReadable() { return cat("(", visibleTo("$1", taskScope("t")), " OR t.created_by=$1)"); }

// Gives the column to the account that recorded the entry and an empty string to everyone else.
std::string ownOnly(std::string_view column) {
  return cat("CASE WHEN a.account_id=$1 THEN ", column, " ELSE '' END");
}

std::string itemResolves(std::string_view column, std::string_view from, std::string_view alias,
                         const std::string& rule) {
  return cat("(a.", column, " IS NULL OR EXISTS(SELECT 1 FROM ", from, " ", alias, " WHERE ", alias, ".id=a.", column,
             " AND ", rule, "))");
}

// The actor reads the item, or created it.
std::string readsOrCreated(std::string_view actor, const scope& s, std::string_view alias) {
  return cat("(", visibleTo(actor, s), " OR ", alias, ".created_by=", actor, ")");
}

// An entry without a note passes. One whose note is archived, or no longer has a row, does not.
std::string noteLive(std::string_view entry) {
  return cat("(", entry, ".note_id IS NULL OR EXISTS(SELECT 1 FROM notes lan WHERE lan.id=", entry,
             ".note_id AND lan.archived_at IS NULL))");
}

// The entries that count as changes to a task: recorded in the workspace the task is in now, of a
// change kind, and not about an archived note. IS NOT DISTINCT FROM lets a task without a
// workspace match entries without one, where = would yield NULL. An empty account means entries by
// anyone.
std::string changeEntries(std::string_view entry, std::string_view task, std::string_view account) {
  // An empty list would leave nothing after IN and make the SQL invalid, so the kinds must be
  // built before this is called.
  if (taskChangeKinds.empty()) base::panic("core: the task change kinds are not built");
  std::string out = cat(entry, ".task_id=", task, ".id AND ", entry, ".workspace_id IS NOT DISTINCT FROM (", task,
                        ".workspace_id) AND ", entry, ".kind IN ", taskChangeKinds, " AND ", noteLive(entry));
  if (!account.empty()) out += cat(" AND ", entry, ".account_id IS NOT DISTINCT FROM (", account, ")");
  return out;
}

}  // namespace

// In mode 1 the rows can include the caller's own entries on tasks they can no longer read, so
// title and project id are blanked unless the task is readable or theirs. The other modes filter
// on the task itself, and the flag is simply true.
std::string activityColumnsFor(int mode) {
  std::string r = mode == 1 ? historyReadable() : std::string("true");
  // The order of the cases matters. The caller's own personal workspace is active even when
  // archived; after that, archived wins over any membership state. No membership row reads as
  // removed, and an ended membership reads as left only if the member ended it.
  std::string workspaceLabel = cat(
      "(SELECT jsonb_build_object('kind',aw.kind,'name',aw.name,'access',CASE WHEN aw.kind='personal' AND "
      "aw.created_by=$1 THEN 'active' ELSE CASE WHEN aw.archived_at IS NOT NULL THEN 'archived' WHEN am.account_id "
      "IS NULL THEN 'removed' WHEN am.removed_at IS NULL THEN 'active' WHEN am.removed_by=am.account_id THEN 'left' "
      "ELSE 'removed' END END)::text FROM workspaces aw LEFT JOIN memberships am ON am.workspace_id=aw.id AND "
      "am.account_id=$1 WHERE aw.id=t.workspace_id)");
  return cat("a.id::text,a.task_id::text,a.task_revision,a.kind,a.recorded_at,COALESCE(a.effective_date::text,''),",
             ownOnly("a.timezone_at_recording"), ",", ownOnly("a.date_source"),
             ",a.revision,a.withdrawn,a.updated_at, CASE WHEN ", r, " THEN t.title ELSE '' END,CASE WHEN ", r,
             " THEN COALESCE(t.project_id::text,'') ELSE '' END,COALESCE(p.name,''),", r, ", t.workspace_id::text,",
             workspaceLabel, ",", accountLabel("a.account_id", "t.workspace_id", "$1"));
}

// The project rule sits in the join condition and not in WHERE, so an unreadable project leaves
// the entry in place with empty p columns. Mode 1 adds creators and the caller's own entries, mode
// 2 keeps only own entries on readable tasks, and mode 3 asks for write access to the task.
std::string activityFromFor(int mode) {
  std::string rt = visibleTo("$1", taskScope("t"));
  std::string rp = visibleTo("$1", projectScope("p"));
  std::string out = " FROM task_activity a JOIN tasks t ON t.id=a.task_id LEFT JOIN projects p ON p.id=t.project_id AND ";
  switch (mode) {
    case 1:
      return cat(out, "(", rt, " OR t.created_by=$1) AND (", rp, " OR p.created_by=$1) WHERE (", rt,
                 " OR a.account_id=$1)");
    case 2: return cat(out, rp, " WHERE ", rt, " AND a.account_id=$1");
    case 3: return cat(out, rp, " WHERE ", writableBy("$1", taskScope("t")));
    default: return cat(out, rp, " WHERE ", rt);
  }
}

// Tests whether the actor can read the entry's workspace. An entry without a workspace gives
// false.
std::string activityMember(std::string_view actor) {
  return cat("EXISTS(SELECT 1 FROM workspaces lw WHERE lw.id=a.workspace_id AND ",
             visibleTo(actor, workspaceScope("lw.id")), ")");
}

// Every item the entry names must be readable. The category is tested only for the two document
// place kinds; for other kinds an unreadable category passes here, which is why activityShown
// tests it again for category_changed.
std::string activityItemsResolve(std::string_view a) {
  return cat("(a.category_id IS NULL OR a.kind NOT IN ('document_place_added','document_place_removed') OR "
             "EXISTS(SELECT 1 FROM workspace_categories lc JOIN workspaces lcw ON lcw.id=lc.workspace_id WHERE "
             "lc.id=a.category_id AND ",
             visibleTo(a, workspaceScope("lcw.id")), " AND ", visibleTo(a, categoryScope("lc")), "))",
             " AND ", itemResolves("task_id", "tasks", "lt", visibleTo(a, taskScope("lt"))),
             " AND ", itemResolves("project_id", "projects", "lp", visibleTo(a, projectScope("lp"))),
             " AND ", itemResolves("milestone_id", "project_milestones", "ls", visibleTo(a, milestoneScope("ls"))),
             " AND ", itemResolves("routine_id", "routines", "lr", visibleTo(a, routineScope("lr"))),
             " AND ", itemResolves("routine_step_id", "routine_tasks", "le", visibleTo(a, stepScope("le"))),
             " AND ", itemResolves("goal_id", "goals", "lg", visibleTo(a, goalScope("lg"))));
}

std::string activityDocumentResolves(std::string_view actor) {
  return itemResolves("document_id", "documents", "ld", visibleTo(actor, documentScope("ld")));
}

// Archiving a note hides the entries that announced it, while an entry such as note_archived stays
// visible to those who can read the note.
std::string activityNoteResolves(std::string_view actor) {
  return cat("(a.note_id IS NULL OR EXISTS(SELECT 1 FROM notes ln WHERE ln.id=a.note_id AND (a.kind NOT IN "
             "('comment_added','note_added') OR ln.archived_at IS NULL) AND ",
             visibleTo(actor, noteRowScope("ln")), "))");
}

// True for an account's own unassignment that came along with leaving or changing role, when the
// actor can no longer reach the item. The cause must have the same time, lie at most 50 seq
// earlier, and have only similar unassignments in between. With member_left at seq 100, entries
// 101 to 103 match; if 102 were of another kind, 103 would not. Projects and routines count only
// for their own unassignment kinds, so a readable parent does not keep a step's entry.
std::string activityLeftWith(std::string_view a) {
  std::string ct = readsOrCreated(a, taskScope("lc"), "lc");
  std::string cp = readsOrCreated(a, projectScope("lp"), "lp");
  std::string cr = readsOrCreated(a, routineScope("lr"), "lr");
  // For a step, the creator test looks at the routine it belongs to.
  std::string cs = cat("(", visibleTo(a, stepScope("lq")),
                       " OR EXISTS(SELECT 1 FROM routines orr WHERE orr.id=lq.routine_id AND orr.created_by=", a, "))");
  return cat("(a.kind IN ", unassignmentKinds,
             " AND a.member_id=a.account_id AND EXISTS(SELECT 1 FROM workspace_activity lv WHERE "
             "lv.workspace_id=a.workspace_id AND lv.kind IN ('member_left','member_role_changed') AND "
             "lv.account_id=a.account_id AND lv.member_id=a.account_id AND lv.recorded_at=a.recorded_at AND "
             "lv.seq<a.seq AND lv.seq>=a.seq-50 AND NOT EXISTS(SELECT 1 FROM workspace_activity lb WHERE "
             "lb.workspace_id=a.workspace_id AND lb.seq>lv.seq AND lb.seq<a.seq AND (lb.kind NOT IN ",
             unassignmentKinds,
             " OR lb.account_id IS DISTINCT FROM a.account_id OR lb.recorded_at<>a.recorded_at)))"
             " AND NOT EXISTS(SELECT 1 FROM tasks lc WHERE lc.id=a.task_id AND ", ct, ")",
             " AND NOT EXISTS(SELECT 1 FROM projects lp WHERE lp.id=a.project_id AND a.kind='project_unassigned' AND ",
             cp, ")",
             " AND NOT EXISTS(SELECT 1 FROM routines lr WHERE lr.id=a.routine_id AND a.kind='routine_unassigned' AND ",
             cr, ")", " AND NOT EXISTS(SELECT 1 FROM routine_tasks lq WHERE lq.id=a.routine_step_id AND ", cs, "))");
}

// Also true when the document's row is gone, since no readable document is found then.
std::string activityDocumentLeft(std::string_view actor) {
  return cat("(a.kind IN ('document_unplaced','document_place_moved_out') AND NOT EXISTS(SELECT 1 FROM documents lu "
             "WHERE lu.id=a.document_id AND ",
             visibleTo(actor, documentScope("lu")), "))");
}

// Mode 0 gives what a member may see, mode 1 adds the member's own entries, mode 2 gives own
// entries in workspaces the actor cannot read, and mode 3 gives own entries in both. Own entries
// leave out those that activityLeftWith or activityDocumentLeft matches.
std::string activityShown(int mode, std::string_view a) {
  if (mode < 0 || mode > 3) base::panic("core: an activity mode that is not one");
  std::string m = activityMember(a);
  std::string own =
      cat("(a.account_id=", a, " AND NOT ", activityLeftWith(a), " AND NOT ", activityDocumentLeft(a), ")");
  if (mode == 2) return cat("(NOT ", m, " AND ", own, ")");
  if (mode == 3) return cat("((", m, " AND ", own, ") OR (NOT ", m, " AND ", own, "))");
  std::string vw = cat("EXISTS(SELECT 1 FROM memberships acl_v WHERE acl_v.workspace_id=a.workspace_id AND "
                       "acl_v.account_id=",
                       a, " AND acl_v.removed_at IS NULL AND acl_v.role='viewer')");
  // Entries about work moved out skip the item tests. They reach members other than viewers if
  // open to members, and otherwise the account that recorded them, the addressees and current
  // owners.
  std::string mo = cat("(a.kind='work_moved_out' AND ((a.open_to_members AND NOT ", vw, ") OR a.account_id=", a,
                       " OR EXISTS(SELECT 1 FROM workspace_activity_addressees ma WHERE ma.activity_id=a.id AND "
                       "ma.account_id=",
                       a,
                       ") OR EXISTS(SELECT 1 FROM memberships rm WHERE rm.workspace_id=a.workspace_id AND "
                       "rm.account_id=",
                       a, " AND rm.removed_at IS NULL AND rm.role='owner')))");
  // Access changes reach their addressees, again without the item tests.
  std::string ac = cat("(a.kind IN ('", joinedWith(accessChangeKinds, "','"),
                       "') AND EXISTS(SELECT 1 FROM workspace_activity_addressees ra WHERE ra.activity_id=a.id AND "
                       "ra.account_id=",
                       a, "))");
  // A viewer sees entries about themselves or about at least one item, so an entry on another
  // member that names no item is withheld. Category access kinds never pass through this branch.
  std::string v = cat(
      "((CASE WHEN ", vw, " THEN (a.member_id=", a,
      " OR num_nonnulls(a.task_id,a.project_id,a.milestone_id,a.routine_id,a.routine_step_id,a.goal_id,a.document_id,"
      "a.note_id,a.category_id)>0) ELSE true END AND ",
      activityItemsResolve(a), " AND ", activityDocumentResolves(a), " AND ", activityNoteResolves(a),
      " AND a.kind NOT IN ('", joinedWith(categoryAccessKinds, "','"),
      "') AND (a.kind<>'category_changed' OR EXISTS(SELECT 1 FROM workspace_categories lk JOIN workspaces lkw ON "
      "lkw.id=lk.workspace_id WHERE lk.id=a.category_id AND ",
      visibleTo(a, workspaceScope("lkw.id")), " AND ", visibleTo(a, categoryScope("lk")), "))) OR ", mo, " OR ", ac,
      ")");
  if (mode == 0) return cat("(", m, " AND ", v, ")");
  return cat("(", m, " AND (", v, " OR ", own, "))");
}

// Looser than the tests in activityShown: the document is not checked for the two place kinds, and
// the note only for update, archive and restore.
std::string activitySubject(std::string_view a) {
  return cat("(", activityItemsResolve(a),
             " AND (a.document_id IS NULL OR a.kind IN ('document_place_added','document_place_removed') OR "
             "EXISTS(SELECT 1 FROM documents ld WHERE ld.id=a.document_id AND ",
             visibleTo(a, documentScope("ld")),
             ")) AND (a.kind NOT IN ('note_updated','note_archived','note_restored') OR EXISTS(SELECT 1 FROM notes "
             "ln WHERE ln.id=a.note_id AND ",
             visibleTo(a, noteRowScope("ln")), ")))");
}

// Takes the time of the entry with the highest seq, not the latest recorded_at, and falls back to
// the task's creation when no entry matches.
std::string lastActivityOf(std::string_view task, std::string_view account) {
  return cat("COALESCE((SELECT la.recorded_at FROM workspace_activity la WHERE ", changeEntries("la", task, account),
             " ORDER BY la.seq DESC LIMIT 1),", task, ".created_at)");
}

// Both bounds are inclusive. The account narrows the entries only; a task created since then
// counts whoever created it.
std::string changedSinceOf(std::string_view task, std::string_view since, std::string_view account) {
  return cat("(", task, ".created_at>=", since, " OR EXISTS(SELECT 1 FROM workspace_activity lc WHERE ",
             changeEntries("lc", task, account), " AND lc.recorded_at>=", since, "))");
}

// Modes 0 and 2 ignore the condition. In the others it decides for each row whether entries by
// anyone count or only those of $1.
std::string lastActivityFor(int mode, std::string_view condition, std::string_view task) {
  if (mode == 0) return lastActivityOf(task, "");
  if (mode == 2) return lastActivityOf(task, "$1");
  return cat("(CASE WHEN ", condition, " THEN ", lastActivityOf(task, ""), " ELSE ", lastActivityOf(task, "$1"),
             " END)");
}

// The value is an expression over ac. The fallback is used when the category is missing,
// unreadable or in another workspace, and also when the value itself is NULL, so both need
// compatible types.
std::string activityCategory(std::string_view value, std::string_view fallback, std::string_view a) {
  return cat("COALESCE((SELECT ", value,
             " FROM workspace_categories ac JOIN workspaces acw ON acw.id=ac.workspace_id WHERE ac.id=a.category_id "
             "AND ac.workspace_id=a.workspace_id AND ",
             visibleTo(a, workspaceScope("acw.id")), " AND ", visibleTo(a, categoryScope("ac")), "),", fallback, ")");
}

// Tests whether person p was on the category's list just after entry e. The person's latest list
// change up to and including e decides, and joining the workspace after it cancels it. Added at
// seq 10 with e at 20 gives true; a removal at 12 or a member_joined at 15 gives false, as does
// having no list change at all.
std::string activityOnListAfter(std::string_view e, std::string_view p) {
  return cat("EXISTS(SELECT 1 FROM (SELECT lp.change,la.seq FROM workspace_activity_people lp JOIN workspace_activity "
             "la ON la.id=lp.activity_id WHERE lp.account_id=",
             p, " AND la.workspace_id=", e, ".workspace_id AND la.category_id=", e, ".category_id AND la.kind IN ('",
             joinedWith(categoryAccessKinds, "','"), "') AND la.seq<=", e,
             ".seq ORDER BY la.seq DESC LIMIT 1) ll WHERE ll.change<>'removed' AND NOT EXISTS(SELECT 1 FROM "
             "workspace_activity lj WHERE lj.member_id=",
             p, " AND lj.kind='member_joined' AND lj.workspace_id=", e, ".workspace_id AND lj.seq>ll.seq AND lj.seq<=",
             e, ".seq))");
}

}  // namespace velkin::store
