/*
 * Composes the note columns, the counts of a person's own saves and the two member rosters, once,
 * into a shared value that is empty until the build function runs. Both rosters pass through the
 * same two conditions, one choosing which members $1 is shown and one requiring $1 to be an active
 * member, and the project roster also requires $1 to read the project.
 */
#include "store/statements/feed/note_roster_statements.h"

#include "store/fragments/labels.h"
#include "store/fragments/note_fragments.h"
#include "store/fragments/work_compositions.h"
#include "store/rules/read_rules.h"
#include "store/rules/restriction.h"
#include "store/rules/rosters.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

NoteRosterStatements values;
bool built = false;

std::string composeNoteColumns() {
  // The surrounding statement must join the author's account as na, while the archiver is looked
  // up here. That object is NULL when archived_by matches no account. Activity is worked out
  // separately for author and archiver, as either may have left.
  return cat("n.id::text,n.target_kind::text,", noteTargetID("n"), ",", noteTargetTitle("n"),
             ",n.kind::text,n.visibility::text,n.body, n.created_by::text,na.display_name,n.created_by=$1,",
             noteActive("n", "n.created_by"),
             ",n.author_kind::text,n.pinned_at IS NOT NULL,n.archived_at IS NOT NULL, (SELECT "
             "jsonb_build_object('account_id',ab.id::text,'display_name',ab.display_name,'is_you',ab.id=$1,"
             "'active_member',",
             noteActive("n", "ab.id"),
             ")::text FROM accounts ab WHERE ab.id=n.archived_by), n.edited_at,n.revision,n.created_at,n.updated_at,"
             "n.workspace_id::text,",
             workspaceLabelOf("n.workspace_id"), ",", noteAddressees("n"));
}

// One capped count: at most $2 rows of the FROM and WHERE.
std::string capped(std::string_view fromWhere) {
  // The LIMIT sits inside the inner select, because beside count(*) it would only limit the single
  // result row. With $2 = 1, three open tasks count as 1, so a result equal to $2 means at least
  // that many.
  return cat("(SELECT count(*) FROM (SELECT 1 FROM ", fromWhere, " LIMIT $2) c)");
}

std::string composeCountOwnSaves() {
  // Six columns read by position: tasks, projects, routines, goals, daily plans, journal entries.
  // The first four also require that $1 can still read what they created; the last two go by the
  // account alone.
  return cat("SELECT ",
             capped(cat("tasks t WHERE t.created_by=$1 AND ", openTaskOf("t"), " AND ",
                        visibleTo("$1", taskScope("t")))),
             ",",
             capped(cat("projects p WHERE p.created_by=$1 AND ", openProjectOf("p"), " AND ",
                        visibleTo("$1", projectScope("p")))),
             ",",
             capped(cat("routines r WHERE r.created_by=$1 AND r.archived_at IS NULL AND ",
                        visibleTo("$1", routineScope("r")))),
             ",",
             capped(cat("goals g WHERE g.created_by=$1 AND g.status='active' AND g.archived_at IS NULL AND ",
                        visibleTo("$1", goalScope("g")))),
             ",", capped("daily_plans d WHERE d.account_id=$1"), ",",
             capped("journal_entries j WHERE j.account_id=$1 AND j.archived_at IS NULL"));
}

// The actor holds an active membership of the roster's workspace: an outsider sees no roster.
constexpr const char* actorIsMember =
    " AND EXISTS(SELECT 1 FROM memberships rq WHERE rq.workspace_id=rm.workspace_id AND rq.account_id=$1 AND "
    "rq.removed_at IS NULL)";

std::string composeListMembers() {
  // The constants '' and false fill the places of the project access and the lost-project mark, so
  // both rosters return the same eight columns. Write access is that of the listed member, not of
  // $1. No order is set here.
  return cat("SELECT rm.account_id::text,ra.display_name,rm.role,rm.joined_at,rm.account_id=$1,'',false,",
             writableBy("rm.account_id", workspaceScope("rw.id")),
             " FROM memberships rm JOIN accounts ra ON ra.id=rm.account_id JOIN workspaces rw ON "
             "rw.id=rm.workspace_id WHERE rm.workspace_id=$2 AND rm.removed_at IS NULL AND ",
             rosterShows("rm.account_id", "rm.workspace_id", "$1"), actorIsMember);
}

// The project is $3 (the text once named it $4 and left $3 unplaced); the actor must be a member and
// read the project.
std::string composeListProjectMembers() {
  // One project scope is tested against two people: the listed member for access, mark and
  // writing, and $1 for whether the roster shows at all.
  scope p = projectScope("p");
  // The seventh column marks a member who cannot read the project but created it, one of its tasks
  // or a document linked to it. A document link counts by its own project first and otherwise by
  // its task's project; the outer COALESCE turns a link with neither into false.
  return cat("SELECT rm.account_id::text,ra.display_name,rm.role,rm.joined_at,rm.account_id=$1,",
             projectAccess("rm.account_id", p), ", NOT ", visibleTo("rm.account_id", p),
             " AND (p.created_by=rm.account_id OR EXISTS(SELECT 1 FROM tasks rt WHERE rt.project_id=p.id AND "
             "rt.created_by=rm.account_id) OR EXISTS(SELECT 1 FROM documents rd JOIN document_links rl ON "
             "rl.document_id=rd.id WHERE rd.workspace_id=p.workspace_id AND rd.created_by=rm.account_id AND "
             "COALESCE(COALESCE(rl.project_id,(SELECT pt.project_id FROM tasks pt WHERE pt.id=rl.task_id))=p.id,"
             "false))), ",
             writableBy("rm.account_id", p),
             " FROM memberships rm JOIN accounts ra ON ra.id=rm.account_id JOIN projects p ON p.id=$3 AND "
             "p.workspace_id=rm.workspace_id WHERE rm.workspace_id=$2 AND rm.removed_at IS NULL AND ",
             rosterShows("rm.account_id", "rm.workspace_id", "$1"), actorIsMember, " AND ", visibleTo("$1", p));
}

}  // namespace

const NoteRosterStatements& noteRosterStatements() { return values; }

void buildNoteRosterStatements() {
  // Later calls return before touching the value, so references already handed out keep their
  // text.
  if (built) return;
  // Filled by position. The two rosters come last and take different parameters, $1 and $2 against
  // $1 to $3, so swapping them would compile and fail only when queried.
  values = {composeNoteColumns(), composeCountOwnSaves(), composeListMembers(), composeListProjectMembers()};
  built = true;
}

}  // namespace velkin::store
