// Kinds 26 to 51 of the export: goals and their links, notes, documents, work sessions, activity,
// loop formats, memories, life areas, hooks, setup loads, the interview, applications, readiness,
// e-mail, notification settings and templates.
#include "store/export/export_catalogue.h"
#include "store/export/export_catalogue_parts.h"
#include "store/fragments/activity.h"
#include "store/fragments/categories.h"
#include "store/readers/export_readers.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/statements/documents/documents.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// Turns each kind of exported row into a name, SQL text from FROM to ORDER BY, and an ordered list
// of output fields; nothing here runs a statement. In that text $1 is the exporting account, and
// the main row's alias has to agree between the clause, the scopes used on it and exportFields.
// Kinds without a statement start from fixedExportKind with bare field names. remainingExportKinds
// calls the builders in catalogue order and attaches a read function to the kinds that need one
// before adding them.
exportKind goals() {
  return newExportKind("goals",
                       cat("FROM goals g WHERE g.created_by=$1 AND ",
                           visibleOrOwn("g.created_by=$1", "$1", goalScope("g")), " ORDER BY g.created_at,g.id"),
                       exportFields("g", {{"id"},
                                          {"workspace_id"},
                                          {"workspace", memberWorkspaceName("g.workspace_id")},
                                          {"title"},
                                          {"description"},
                                          {"status"},
                                          {"target_date"},
                                          {"target_value"},
                                          {"current_value"},
                                          {"unit"},
                                          {"created_at"},
                                          {"updated_at"},
                                          {"archived_at"},
                                          {"revision"},
                                          {"private"},
                                          {"category", categoryNameShown("goal", "g", "$1")}}));
}

// A link of $1's goal, where $1 reads or created the linked item.
exportKind goalLink(std::string_view name, std::string_view beginning, std::string_view linkedOwn, const scope& linked,
                    std::string_view linkedColumn) {
  // Tied to the link row through gl.goal_id, so a link belongs to the account when its goal does.
  // The text serves twice: as a plain WHERE condition and as the own side of visibleOrOwn.
  const std::string own = "EXISTS(SELECT 1 FROM goals og WHERE og.id=gl.goal_id AND og.created_by=$1)";
  // beginning stops inside the join's ON condition, right after AND, and rowsFor completes it with
  // the check on the linked item. The join is an inner one, so a link whose item fails the check
  // drops out entirely instead of showing an id the account may not see.
  return newExportKind(name,
                       cat(beginning, rowsFor(true, linkedOwn, "$1", linked), " WHERE ", own, " AND ",
                           visibleOrOwn(own, "$1", goalLinkScope("gl")), " ORDER BY gl.goal_id,gl.created_at"),
                       exportFields("gl", {{"goal_id"}, {linkedColumn}, {"created_at"}}));
}

// Selects by author, so notes written by other members stay out even where the account can read
// them. archived_by goes through personMark and comes out as null, 'you' or 'another member', not
// as an account id.
exportKind notes() {
  return newExportKind("notes",
                       cat("FROM notes n WHERE n.created_by=$1 AND ",
                           visibleOrOwn("n.created_by=$1", "$1", noteRowScope("n")), " ORDER BY n.created_at,n.id"),
                       exportFields("n", {{"id"},
                                          {"workspace_id"},
                                          {"workspace", memberWorkspaceName("n.workspace_id")},
                                          {"kind"},
                                          {"author_kind"},
                                          {"visibility"},
                                          {"target_kind"},
                                          {"task_id"},
                                          {"project_id"},
                                          {"milestone_id"},
                                          {"routine_id"},
                                          {"routine_step_id"},
                                          {"goal_id"},
                                          {"target_workspace_id"},
                                          {"body"},
                                          {"pinned_at"},
                                          {"edited_at"},
                                          {"archived_at"},
                                          {"archived_by", personMark("n.archived_by")},
                                          {"created_at"},
                                          {"updated_at"},
                                          {"revision"}}));
}

// Follows the creator of the document, not of the link, so a link added by someone else is
// exported with created_by as 'another member'. The brackets around the two link checks are
// needed: AND binds tighter than OR, and without them the archive check alone would let a link
// through.
exportKind documentLinks() {
  return newExportKind(
      "document_links",
      cat("FROM document_links l JOIN documents d ON d.id=l.document_id WHERE d.created_by=$1 AND ",
          documentReadableOrArchived, " AND (", visibleTo("$1", documentLinkScope("l")), " OR ",
          visibleInArchive("$1", documentLinkScope("l")), ") ORDER BY l.document_id,l.created_at,l.id"),
      exportFields("l", {{"document_id"},
                         {"kind"},
                         {"project_id"},
                         {"goal_id"},
                         {"task_id"},
                         {"routine_id"},
                         {"target_workspace_id"},
                         {"category_id"},
                         {"created_by", personMark("l.created_by")},
                         {"created_at"}}));
}

// A change's titles and texts only on the documents $1 created.
std::string ownDocumentText(std::string_view column) {
  // A CASE without ELSE gives NULL, so the field stays in the object and the field list holds for
  // every row. old_title becomes CASE WHEN d.created_by=$1 THEN dc.old_title END, so the statement
  // around it has to use the aliases d and dc.
  return cat("CASE WHEN d.created_by=$1 THEN dc.", column, " END");
}

// Chosen by who made the change, so changes to other people's documents can appear. Those need the
// document to be visible to the account; the archived case is open only to the document's creator.
// Positions and lengths are written on every row, unlike the four text columns.
exportKind documentChanges() {
  return newExportKind(
      "document_changes",
      cat("FROM document_changes dc JOIN documents d ON d.id=dc.document_id WHERE dc.changed_by=$1 AND (",
          visibleTo("$1", documentRowScope("d")), " OR (d.created_by=$1 AND ",
          visibleInArchive("$1", documentRowScope("d")), ")) ORDER BY dc.document_id,dc.revision"),
      exportFields("dc", {{"document_id"},
                          {"revision"},
                          {"kind"},
                          {"changed_at"},
                          {"at_char"},
                          {"new_length"},
                          {"length_after"},
                          {"old_title", ownDocumentText("old_title")},
                          {"new_title", ownDocumentText("new_title")},
                          {"old_text", ownDocumentText("old_text")},
                          {"new_text", ownDocumentText("new_text")},
                          {"reverted_to"}}));
}

// A reference has no rule of its own and follows its source document. The target is not joined, so
// a reference with a null target_document_id still gives a row with its target_title.
exportKind documentReferences() {
  return newExportKind(
      "document_references",
      cat("FROM document_references dr JOIN documents d ON d.id=dr.source_document_id WHERE d.created_by=$1 AND (",
          visibleTo("$1", documentRowScope("d")), " OR ", visibleInArchive("$1", documentRowScope("d")),
          ") ORDER BY dr.source_document_id,dr.id"),
      exportFields("dr", {{"source_document_id"}, {"target_title"}, {"target_document_id"}, {"created_at"}}));
}

// account_id alone decides here, with no read rule. The id settles the order of sessions created
// at the same moment.
exportKind workSessions() {
  return newExportKind("work_sessions", "FROM work_sessions wn WHERE wn.account_id=$1 ORDER BY wn.created_at,wn.id",
                       exportFields("wn", {{"id"},
                                           {"agent_name"},
                                           {"workspace_id"},
                                           {"project_id"},
                                           {"goal_id"},
                                           {"routine_id"},
                                           {"task_id"},
                                           {"opened_at"},
                                           {"last_opened_at"},
                                           {"last_active_at"},
                                           {"created_at"}}));
}

exportKind activity() {
  // The category id is looked up instead of copied: the subselect returns it only if the account
  // can see both the category and its workspace. Otherwise it finds no row and the field is NULL,
  // while the activity entry itself is still exported.
  const std::string category =
      cat("(SELECT ec.id FROM workspace_categories ec JOIN workspaces ecw ON ecw.id=ec.workspace_id WHERE "
          "ec.id=a.category_id AND ",
          visibleTo("$1", workspaceScope("ecw.id")), " AND ", visibleTo("$1", categoryScope("ec")), ")");
  return newExportKind("activity",
                       cat("FROM workspace_activity a WHERE a.account_id=$1 AND ", activityShown(3, "$1"),
                           " ORDER BY a.recorded_at,a.id"),
                       exportFields("a", {{"id"},
                                          {"workspace_id"},
                                          {"kind"},
                                          {"quiet"},
                                          {"recorded_at"},
                                          {"task_id"},
                                          {"project_id"},
                                          {"milestone_id"},
                                          {"routine_id"},
                                          {"routine_step_id"},
                                          {"goal_id"},
                                          {"document_id"},
                                          {"note_id"},
                                          {"verdict_id"},
                                          {"member", personMark("a.member_id")},
                                          {"from_project_id"},
                                          {"open_to_members"},
                                          {"from_status_id"},
                                          {"to_status_id"},
                                          {"format_loop"},
                                          {"format_cleared"},
                                          {"role_from"},
                                          {"role_to"},
                                          {"turn_date"},
                                          {"category_id", category},
                                          {"category_change"},
                                          {"hook_moment"},
                                          {"hook_change"}}));
}

exportKind loopFormats() {
  return newExportKind(
      "loop_formats", "FROM workspace_loop_formats fx WHERE fx.set_by=$1 ORDER BY fx.workspace_id,fx.loop",
      exportFields("fx", {{"workspace_id"}, {"loop"}, {"body"}, {"set_by_role"}, {"set_at"}, {"revision"}}));
}

// Areas with a position come first; the rest follow by name regardless of case. With work placed
// and Alpha and beta not, the order is work, Alpha, beta. The id fixes the order of areas that tie
// on both.
exportKind lifeAreas() {
  return newExportKind(
      "life_areas",
      "FROM life_areas la WHERE la.account_id=$1::uuid ORDER BY la.position NULLS LAST,lower(la.name),la.id",
      exportFields("la", {{"id"}, {"name"}, {"position"}, {"archived_at"}, {"created_at"}, {"updated_at"}}));
}

// Filings of the five kinds, where $1 reads the filed item (or created it, for work).
exportKind lifeAreaFilings() {
  // The item tables are joined with LEFT JOIN because a filing points at one of them: an inner
  // join on tasks would lose a filed goal. The CASE applies just the rule for the filing's kind,
  // and ELSE false drops an unknown one. The LATERAL subselect names the item's workspace fw.id so
  // that two fields can share it; for a goal filing COALESCE passes over the nulls and ends at
  // fg.workspace_id.
  const std::string from =
      cat("FROM life_area_filings lf LEFT JOIN workspaces lw ON lw.id=lf.workspace_id LEFT JOIN tasks ft ON "
          "ft.id=lf.task_id LEFT JOIN projects fp ON fp.id=lf.project_id LEFT JOIN routines fr ON fr.id=lf.routine_id "
          "LEFT JOIN goals fg ON fg.id=lf.goal_id CROSS JOIN LATERAL (SELECT "
          "COALESCE(lf.workspace_id,ft.workspace_id,fp.workspace_id,fr.workspace_id,fg.workspace_id) AS id) fw WHERE "
          "lf.account_id=$1::uuid AND CASE lf.kind WHEN 'workspace' THEN ",
          visibleTo("$1", workspaceScope("lw.id")), " WHEN 'task' THEN ",
          visibleOrOwn("ft.created_by=$1", "$1", taskScope("ft")), " WHEN 'project' THEN ",
          visibleOrOwn("fp.created_by=$1", "$1", projectScope("fp")), " WHEN 'routine' THEN ",
          visibleOrOwn("fr.created_by=$1", "$1", routineScope("fr")), " WHEN 'goal' THEN ",
          visibleOrOwn("fg.created_by=$1", "$1", goalScope("fg")), " ELSE false END ORDER BY lf.filed_at,lf.id");
  // item_id takes the first target column that is not null, so it relies on a filing having a
  // single target. workspace_id has to read fw.id, because lf.workspace_id is the filed item
  // itself when a workspace is filed.
  return newExportKind(
      "life_area_filings", from,
      exportFields("lf", {{"life_area_id"},
                          {"kind"},
                          {"item_id", "COALESCE(lf.workspace_id,lf.project_id,lf.routine_id,lf.goal_id,lf.task_id)"},
                          {"workspace_id", "fw.id"},
                          {"workspace", memberWorkspaceName("fw.id")},
                          {"filed_at"}}));
}

// The column body is exported as text, the name the personal hooks kind uses too. Sorting by
// position last keeps the hooks of one moment in their order.
exportKind teamHooks() {
  return newExportKind("team_hooks",
                       "FROM workspace_hooks wx WHERE wx.set_by=$1 ORDER BY wx.workspace_id,wx.moment,wx.position",
                       exportFields("wx", {{"workspace_id"},
                                           {"moment"},
                                           {"position"},
                                           {"text", "wx.body"},
                                           {"set_by_role"},
                                           {"set_at"},
                                           {"revision"}}));
}

// sv is joined on pack and version together, so the title is that of the version loaded, not of
// the newest one. Joining on the pack alone would repeat a load for every version of its pack.
exportKind setupLoads() {
  return newExportKind(
      "setup_loads",
      "FROM setup_loads sl JOIN setup_packs sp ON sp.id=sl.pack_id JOIN setup_pack_versions sv ON "
      "sv.pack_id=sl.pack_id AND sv.version=sl.version WHERE sl.account_id=$1 ORDER BY sl.loaded_at,sl.id",
      exportFields("sl", {{"id"},
                          {"pack", "sp.code"},
                          {"title", "sv.title"},
                          {"version"},
                          {"workspace_id"},
                          {"project_id"},
                          {"consent_note"},
                          {"loaded_at"},
                          {"announced_at"},
                          {"undone_at"}}));
}

// There is no ORDER BY, so several interviews of one account would come in no fixed order.
exportKind businessInterview() {
  return newExportKind("business_interview", "FROM business_interviews bi WHERE bi.account_id=$1",
                       exportFields("bi", {{"status"},
                                           {"consent_at"},
                                           {"consent_version"},
                                           {"answers"},
                                           {"revision"},
                                           {"created_at"},
                                           {"updated_at"},
                                           {"finished_at"},
                                           {"pack", "bi.pack_code"},
                                           {"pack_ready_at"},
                                           {"operator_reads"},
                                           {"operator_read_at"}}));
}

exportKind businessInterviewOffer() {
  return newExportKind("business_interview_offer", "FROM business_interview_offers bo WHERE bo.account_id=$1",
                       exportFields("bo", {{"declines"}, {"last_declined_on"}, {"updated_at"}}));
}

exportKind readinessMarks() {
  return newExportKind("readiness_marks", "FROM readiness_marks rm WHERE rm.account_id=$1 ORDER BY rm.step",
                       exportFields("rm", {{"step"}, {"marked_at"}}));
}

exportKind emails() {
  return newExportKind("emails", "FROM mail_outbox mo WHERE mo.account_id=$1 ORDER BY mo.created_at,mo.id",
                       exportFields("mo", {{"kind"}, {"state"}, {"reason"}, {"created_at"}, {"finished_at"}}));
}

// One object per switchable e-mail kind: the account's setting, else the kind's default. The store
// keeps mail_preferences.kind as text, so it compares with the VALUES list's text codes.
exportKind notifications() {
  // The clause opens with a subselect, so the table is passed by hand, which the newExportKind
  // calls do not do. The account condition has to stay in ON: in WHERE it would drop the kinds the
  // account never set. k.position is selected only for the outer ORDER BY and is not exported.
  return exportKindOf("notifications", "mail_preferences",
                      cat("FROM (SELECT k.kind,COALESCE(mp.enabled,k.enabled) AS enabled,mp.updated_at,k.position FROM "
                          "(VALUES ",
                          switchableMailKinds(),
                          ") k(kind,enabled,position) LEFT JOIN mail_preferences mp ON mp.account_id=$1::uuid AND "
                          "mp.kind=k.kind) n ORDER BY n.position"),
                      exportFields("n", {{"kind"}, {"enabled"}, {"updated_at"}}));
}

// The join on latest_version gives the content of one version per template. created_at and
// updated_at belong to the template row, while saved_at belongs to that version. Only a personal
// workspace the account created qualifies.
exportKind templates() {
  return newExportKind(
      "templates",
      cat("FROM project_templates pt JOIN project_template_versions pv ON pv.template_id=pt.id AND "
          "pv.version=pt.latest_version JOIN workspaces pw ON pw.id=pt.workspace_id AND pw.kind='personal' AND "
          "pw.created_by=$1::uuid WHERE ",
          visibleTo("$1", templateScope("pt")), " ORDER BY pt.created_at,pt.id"),
      exportFields("pt", {{"id"},
                          {"name"},
                          {"version", "pv.version"},
                          {"snapshot", "pv.snapshot"},
                          {"blanks", "pv.blanks"},
                          {"dated", "pv.dated"},
                          {"anchor_name", "pv.anchor_name"},
                          {"created_at"},
                          {"updated_at"},
                          {"archived_at"},
                          {"saved_at", "pv.saved_at"}}));
}

}  // namespace

// Position is part of the result: the catalogue test compares kinds index by index, with goals as
// number 26. A kind added, moved or removed here needs the same change in expectedKinds, and one
// with a statement also in that test's row counts.
std::vector<exportKind> remainingExportKinds() {
  std::vector<exportKind> kinds;
  // Kinds 26 to 51 make 26 entries. This is only a capacity, so push_back still works if the
  // number falls behind.
  kinds.reserve(26);
  kinds.push_back(goals());
  kinds.push_back(goalLink("goal_projects", "FROM goal_projects gl JOIN projects lp ON lp.id=gl.project_id AND ",
                           "lp.created_by=$1", projectScope("lp"), "project_id"));
  kinds.push_back(goalLink("goal_routines", "FROM goal_routines gl JOIN routines lr ON lr.id=gl.routine_id AND ",
                           "lr.created_by=$1", routineScope("lr"), "routine_id"));
  kinds.push_back(goalLink("goal_tasks", "FROM goal_tasks gl JOIN tasks lt ON lt.id=gl.task_id AND ",
                           "lt.created_by=$1", taskScope("lt"), "task_id"));
  kinds.push_back(notes());
  // Neither a statement nor a function is set, so this entry only declares the kind's table and
  // the order of its fields.
  kinds.push_back(fixedExportKind("documents", "documents",
                                  {"id", "workspace_id", "workspace", "title", "format", "file", "created_at",
                                   "updated_at", "archived_at", "revision", "private"}));
  kinds.push_back(documentLinks());
  kinds.push_back(documentChanges());
  kinds.push_back(documentReferences());
  kinds.push_back(workSessions());
  kinds.push_back(activity());
  kinds.push_back(loopFormats());
  // exportMemoryRows has to give records with exactly these fields in this order, or the test of
  // the read kinds fails. fixedExportKind leaves the function unset, so read is assigned before
  // the kind is moved into the list.
  exportKind memories =
      fixedExportKind("memories", "memories",
                      {"id", "family_id", "replaces_id", "content", "source", "decay", "until", "state", "confirmed_at",
                       "created_at", "replaced_at", "forgotten_at", "revision", "saved_with"});
  memories.read = asExportRead(exportMemoryRows);
  kinds.push_back(std::move(memories));
  exportKind portrait =
      fixedExportKind("memory_portrait", "memory_portraits",
                      {"state", "content", "drew_on", "written_at", "cleared_at", "revision", "saved_with"});
  portrait.read = asExportRead(exportPortraitRows);
  kinds.push_back(std::move(portrait));
  kinds.push_back(lifeAreas());
  kinds.push_back(lifeAreaFilings());
  // These are the account's own hooks, filled by a reader; team_hooks, added next, takes its rows
  // from workspace_hooks with a statement.
  exportKind hooks = fixedExportKind("hooks", "personal_hooks",
                                     {"moment", "position", "text", "revision", "updated_at", "saved_with"});
  hooks.read = asExportRead(exportHookRows);
  kinds.push_back(std::move(hooks));
  kinds.push_back(teamHooks());
  kinds.push_back(setupLoads());
  kinds.push_back(businessInterview());
  kinds.push_back(businessInterviewOffer());
  exportKind applications = fixedExportKind("applications", "account_applications", {"application", "first_seen_at"});
  applications.read = asExportRead(exportApplicationRows);
  kinds.push_back(std::move(applications));
  kinds.push_back(readinessMarks());
  kinds.push_back(emails());
  kinds.push_back(notifications());
  kinds.push_back(templates());
  return kinds;
}

}  // namespace velkin::store
