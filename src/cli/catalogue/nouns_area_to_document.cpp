/*
 * Declares the nouns from area to document with their verbs, each tying a command to a tool, an
 * input record and a summary. Where several verbs call one tool, options keep them apart: one
 * fixes a value, another requires or omits fields, so that each command offers only the flags that
 * make sense for it. Options name fields by their JSON key, never by the flag, and a text with
 * several keys separates them by spaces. The builder says which nouns are wanted, so one call may
 * declare a single noun or all of them.
 */
#include "cli/catalogue/catalogue.h"
#include "cli/catalogue/own_records.h"
#include "records/area.h"
#include "records/document.h"
#include "records/routine.h"
#include "records/shared.h"
#include "records/task.h"
#include "records/workspace.h"

namespace velkin::cli {

using namespace core::records;
using namespace option;

// The verbs are written inside each if, so a noun that is not wanted costs no verb() calls; the
// tests count on this when they ask for one noun alone. The order of nouns and of verbs within
// them is visible outside, because the tests compare lists of commands in catalogue order. Where a
// key list is split over several source lines, the pieces join without a separator, so every piece
// but the last has to end in a space. Otherwise two keys would fuse into one that no record has.
void declareNounsAreaToDocument(catalogueBuilder& b) {
  // Three tools serve six of the seven verbs. "add" hides the ID and the revision, since a new
  // area has neither, while "edit" requires both. It does not require a name or a position, so
  // either may be given alone. "archive" and "restore" differ only in the fixed value of archived.
  // "file" and "unfile" mirror each other: the first needs the area and hides the unfile switch,
  // the second fixes that switch to true and hides the area, so no command can ask for both at
  // once.
  if (b.wants("area")) b.noun("area", {
      verb(ListLifeAreasInput, "list", "list_life_areas",
           "List your life areas and their counts, or one area's work with --life-area-id"),
      verb(SaveLifeAreaInput, "add", "save_life_area",
           "Create a life area",
           {requires_("name"),
            omits("life_area_id expected_revision")}),
      verb(SaveLifeAreaInput, "edit", "save_life_area",
           "Rename a life area (--name) or move it (--position)",
           {requires_("life_area_id expected_revision")}),
      verb(LifeAreaArchiveInput, "archive", "set_life_area_archived",
           "Archive a life area",
           {fixed("archived", true)}),
      verb(LifeAreaArchiveInput, "restore", "set_life_area_archived",
           "Restore an archived life area",
           {fixed("archived", false)}),
      verb(LifeAreaFilingInput, "file", "set_life_area_filing",
           "File work in a life area (items via --input)",
           {requires_("life_area_id"),
            omits("unfile")}),
      verb(LifeAreaFilingInput, "unfile", "set_life_area_filing",
           "Take work's own filings away (items via --input)",
           {fixed("unfile", true),
            omits("life_area_id")}),
  });
  // Each verb has a tool and a record to itself, so there is nothing to keep apart and no options
  // are needed. Which flags are required is then decided by the records alone.
  if (b.wants("inbox")) b.noun("inbox", {
      verb(InboxDelivery, "send", "send_inbox_item",
           "Send an inbox item"),
      verb(InboxFilter, "list", "list_inbox",
           "Review inbox"),
      verb(InboxDecision, "handle", "handle_inbox_item",
           "Handle an inbox item"),
      verb(InboxSettings, "preferences", "inbox_preferences",
           "Inbox preferences"),
  });
  // "assign" here calls assign_task_agent for an agent and a task. It is a different tool from the
  // set_assignees behind "task assign", and from the queue's own "assign", though the verbs share
  // a name.
  if (b.wants("registry")) b.noun("registry", {
      verb(RegistryQuery, "list", "list_registry_entries",
           "List team agents and tools"),
      verb(RegistryInput, "save", "save_registry_entry",
           "Save a team agent or tool"),
      verb(AgentAssignmentInput, "assign", "assign_task_agent",
           "Assign an agent to a task"),
      verb(AgentTaskInput, "start", "start_agent_session",
           "Start an agent work session"),
      verb(AgentHistoryQuery, "history", "get_agent_history",
           "Show an agent's work history"),
  });
  // Eight verbs write through one tool and one record that covers many operations, so each verb
  // omits the fields of the other operations. "add" hides the queue's ID and revision; the other
  // seven require both. "pause" and "resume" differ only in the fixed paused value and leave
  // project_id optional, which selects between a project entry and the whole queue. "remove"
  // requires project_id, so it cannot be given for a queue alone. A field added to the record
  // shows up as a flag on all eight until it is added to the lists where it does not belong.
  if (b.wants("queue")) b.noun("queue", {
      verb(ListProjectQueuesInput, "list", "list_project_queues",
           "List queue names or preview the next task with --queue-id"),
      verb(SaveProjectQueueInput, "add", "save_project_queue",
           "Create a queue",
           {requires_("name"),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key assign clear assignee_id agent_id dispatcher "
                  "dispatcher_token queue_id expected_revision remove")}),
      verb(SaveProjectQueueInput, "set", "save_project_queue",
           "Rename a queue or add or move a project",
           {requires_("queue_id expected_revision"),
            omits("route task_id task_revision route_revision destination_id destination_revision reason "
                  "eligible_after claim_token request_key stage assign clear assignee_id agent_id dispatcher "
                  "dispatcher_token remove paused")}),
      verb(SaveProjectQueueInput, "pause", "save_project_queue",
           "Pause the queue or a project entry",
           {requires_("queue_id expected_revision"),
            fixed("paused", true),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key stage destination_ids instructions "
                  "reference_document_ids assign clear assignee_id agent_id dispatcher dispatcher_token "
                  "remove name position")}),
      verb(SaveProjectQueueInput, "resume", "save_project_queue",
           "Resume the queue or a project entry",
           {requires_("queue_id expected_revision"),
            fixed("paused", false),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key stage destination_ids instructions "
                  "reference_document_ids assign clear assignee_id agent_id dispatcher dispatcher_token "
                  "remove name position")}),
      verb(SaveProjectQueueInput, "remove", "save_project_queue",
           "Remove a project from the queue only",
           {requires_("queue_id expected_revision project_id"),
            fixed("remove", true),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key stage destination_ids instructions "
                  "reference_document_ids assign clear assignee_id agent_id dispatcher dispatcher_token "
                  "paused name position")}),
      verb(SaveProjectQueueInput, "assign", "save_project_queue",
           "Assign a queue",
           {requires_("queue_id expected_revision"),
            fixed("assign", true),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key stage destination_ids instructions "
                  "reference_document_ids name project_id category_id paused remove position dispatcher "
                  "dispatcher_token")}),
      verb(SaveProjectQueueInput, "dispatcher", "save_project_queue",
           "Acquire, renew or release a queue dispatcher lease",
           {requires_("queue_id expected_revision dispatcher"),
            omits("worker_mode route task_id task_revision route_revision destination_id destination_revision "
                  "reason eligible_after claim_token request_key stage destination_ids instructions "
                  "reference_document_ids name project_id category_id paused remove position assign clear "
                  "assignee_id agent_id")}),
      verb(SaveProjectQueueInput, "route", "save_project_queue",
           "Route a task",
           {requires_("queue_id expected_revision route task_id task_revision reason"),
            omits("worker_mode stage destination_ids instructions reference_document_ids assign clear "
                  "assignee_id agent_id dispatcher dispatcher_token remove name project_id category_id paused "
                  "position")}),
      verb(ClaimQueueTaskInput, "claim", "claim_queue_task",
           "Claim the task shown by the latest queue preview"),
  });
  // Follows the pattern of area, with one difference: a category lives in a shared workspace.
  // "add" therefore requires the workspace as well as the name, and "edit" omits it, so a rename
  // or a move in position cannot name another workspace. "set" requires a category and hides the
  // clear switch; "clear" fixes the switch to true and hides the category, so the two requests
  // cannot be mixed in one command.
  if (b.wants("category")) b.noun("category", {
      verb(ListWorkspaceCategoriesInput, "list", "list_workspace_categories",
           "List your shared workspaces' categories and their counts, or one category's work with --category-id"),
      verb(SaveWorkspaceCategoryInput, "add", "save_workspace_category",
           "Create a category in a shared workspace",
           {requires_("workspace_id name"),
            omits("category_id expected_revision")}),
      verb(SaveWorkspaceCategoryInput, "edit", "save_workspace_category",
           "Rename a category (--name) or move it (--position)",
           {requires_("category_id expected_revision"),
            omits("workspace_id")}),
      verb(WorkspaceCategoryArchiveInput, "archive", "set_workspace_category_archived",
           "Archive a category",
           {fixed("archived", true)}),
      verb(WorkspaceCategoryArchiveInput, "restore", "set_workspace_category_archived",
           "Restore an archived category",
           {fixed("archived", false)}),
      verb(WorkCategoryInput, "set", "set_work_category",
           "Put work in a category (items via --input)",
           {requires_("category_id"),
            omits("clear")}),
      verb(WorkCategoryInput, "clear", "set_work_category",
           "Take work's category away (items via --input)",
           {fixed("clear", true),
            omits("category_id")}),
  });
  // "set" writes and "get" previews, through separate tools with separate records, so a preview
  // needs no switch that could be forgotten.
  if (b.wants("access")) b.noun("access", {
      verb(AccessInput, "set", "set_access",
           "Make work private or share it, through --input"),
      verb(AccessPreviewInput, "get", "get_access",
           "Preview who would read work after a change"),
  });
  // Adding, editing and removing share save_hook. A new hook needs a moment and a text, and has no
  // ID or revision to give. "edit" hides moment, so an existing hook keeps the moment it was added
  // for. Both "edit" and "remove" require the ID with the expected revision. "remove" fixes the
  // remove switch to true and hides moment, text and position; the other two hide the switch, so
  // neither can delete a hook by a stray flag.
  if (b.wants("hook")) b.noun("hook", {
      verb(HookListInput, "list", "list_hooks",
           "List your hooks, your teams' hooks and the ready-made wordings"),
      verb(HookInput, "add", "save_hook",
           "Add one of your hooks for a moment",
           {requires_("moment text"),
            omits("hook_id expected_revision remove")}),
      verb(HookInput, "edit", "save_hook",
           "Change a hook's text (--text) or move it (--position)",
           {requires_("hook_id expected_revision"),
            omits("moment remove")}),
      verb(HookInput, "remove", "save_hook",
           "Remove one of your hooks; the result holds its text",
           {fixed("remove", true),
            requires_("hook_id expected_revision"),
            omits("moment text position")}),
  });
  // "show" uses the record without fields, so it offers no flags from its input, not even a work
  // session. "decline" takes the record that carries only the work session argument.
  if (b.wants("interview")) b.noun("interview", {
      verb(noInput, "show", "get_business_interview",
           "Read your business interview, its consent sentence and its guidance; follow workflow.instructions"),
      verb(BusinessInterviewInput, "save", "save_business_interview",
           "Save answers to your business interview (sections and a workflow via --input)"),
      verb(WorkSessionArg, "decline", "decline_business_interview",
           "Record that you put off the business interview"),
  });
  // "links" replaces the goal's links as a whole, so links left out of the input are not kept.
  // "move" uses the general move_to_workspace tool, which needs to be told what it moves:
  // item_kind is fixed to "goal", and the general item_id is offered as --goal-id, so the user
  // sees a flag that fits the noun. The value still goes under the JSON key item_id, because a
  // rename changes the flag only.
  if (b.wants("goal")) b.noun("goal", {
      verb(GoalQuery, "list", "list_goals",
           "List goals with their components"),
      verb(CreateGoalInput, "add", "create_goal",
           "Create a goal (links via --input)"),
      verb(GoalEditInput, "edit", "update_goal",
           "Edit title, description, status, target date or measure"),
      verb(GoalArchiveInput, "archive", "set_goal_archived",
           "Archive a goal",
           {fixed("archived", true)}),
      verb(GoalArchiveInput, "restore", "set_goal_archived",
           "Restore an archived goal",
           {fixed("archived", false)}),
      verb(GoalLinksInput, "links", "set_goal_links",
           "Replace a goal's links (links via --input)"),
      verb(MoveInput, "move", "move_to_workspace",
           "Move a goal between Personal and a shared workspace",
           {fixed("item_kind", "goal"),
            flagName("item_id", "goal-id")}),
  });
  // "hook add", "hook edit" and "hook remove" are single verbs with two-word names, which makes
  // "hook" a group word under this noun. Apart from "hook add", they omit workspace_id and go by
  // the hook's own ID. set_workspace_member has three verbs: "role" requires an account and a role
  // and hides the removed switch; "remove" fixes removed to true and requires the account; "leave"
  // fixes it too but hides the account. Leaving out account_id is all that separates leaving from
  // removing someone, so "remove" has to keep it required.
  if (b.wants("workspace")) b.noun("workspace", {
      verb(WorkspaceQuery, "list", "list_workspaces",
           "List the workspaces you belong to"),
      verb(CreateWorkspaceInput, "add", "create_workspace",
           "Create a shared workspace"),
      verb(WorkspaceEditInput, "edit", "update_workspace",
           "Rename a shared workspace"),
      verb(WorkspaceArchiveInput, "archive", "set_workspace_archived",
           "Archive a shared workspace",
           {fixed("archived", true)}),
      verb(WorkspaceArchiveInput, "restore", "set_workspace_archived",
           "Restore an archived shared workspace",
           {fixed("archived", false)}),
      verb(LoopFormatInput, "format", "set_workspace_loop_format",
           "Set or clear a shared workspace's morning or evening format",
           {requires_("workspace_id loop text")}),
      verb(TeamHookInput, "hook add", "set_workspace_hook",
           "Add a hook to a shared workspace for a moment (owners and admins)",
           {requires_("workspace_id moment text"),
            omits("hook_id expected_revision remove")}),
      verb(TeamHookInput, "hook edit", "set_workspace_hook",
           "Change a team hook's text (--text) or move it (--position)",
           {requires_("hook_id expected_revision"),
            omits("workspace_id moment remove")}),
      verb(TeamHookInput, "hook remove", "set_workspace_hook",
           "Remove a team hook; the result holds its text",
           {fixed("remove", true),
            requires_("hook_id expected_revision"),
            omits("workspace_id moment text position")}),
      verb(InvitationInput, "invite", "create_workspace_invitation",
           "Create a single-use invitation code (printed once on stdout)"),
      verb(RevokeInvitationInput, "revoke", "revoke_workspace_invitation",
           "Revoke a pending invitation"),
      verb(JoinInput, "join", "join_workspace",
           "Join with a code the person supplied"),
      verb(MemberQuery, "members", "list_workspace_members",
           "List a workspace's members"),
      verb(SetMemberInput, "role", "set_workspace_member",
           "Change a member's role",
           {requires_("account_id role"),
            omits("removed")}),
      verb(SetMemberInput, "remove", "set_workspace_member",
           "Remove a member",
           {fixed("removed", true),
            requires_("account_id"),
            omits("role")}),
      verb(SetMemberInput, "leave", "set_workspace_member",
           "Leave a workspace",
           {fixed("removed", true),
            omits("account_id role")}),
      verb(WorkspaceActivityQuery, "activity", "list_workspace_activity",
           "Read what is new in your shared workspaces, or the history of one workspace or one item"),
      verb(ActivitySeenInput, "seen", "mark_workspace_activity_seen",
           "Mark workspace news as seen (marks via --input)"),
  });
  // Both verbs take their records as they are. Their tools are among the 37 that the tests expect
  // outside workSessionTools(), although both deal with sessions.
  if (b.wants("work")) b.noun("work", {
      verb(OpenWorkInput, "open", "open_work",
           "Open a piece of work by name and start or resume its session"),
      verb(WorkSessionQuery, "session", "get_work_session",
           "Read what a work session saved (without --session-id: --work-session, else the latest from this application)"),
  });
  // "add" sets no require list of its own, so what it demands comes from the record; the summary
  // mentions the author kind because of that. "archive" and "restore" share a tool and a record
  // and fix archived to opposite values, so the switch never appears as a flag.
  if (b.wants("note")) b.noun("note", {
      verb(AddNoteInput, "add", "add_note",
           "Add a note or comment (--author-kind is required)"),
      verb(NoteQuery, "list", "list_notes",
           "Read notes and comments"),
      verb(NoteEditInput, "edit", "update_note",
           "Edit a note's text or pin"),
      verb(NoteArchiveInput, "archive", "set_note_archived",
           "Archive a note or comment",
           {fixed("archived", true)}),
      verb(NoteArchiveInput, "restore", "set_note_archived",
           "Restore a note or comment",
           {fixed("archived", false)}),
  });
  // "forget" is the one verb of this noun with a confirmation text, since it takes the earlier
  // versions along, while "update" keeps the old one as history. "portrait" treats its fields in
  // three ways: content is read from a file or standard input, drew_on splits at commas, and
  // expected_revision is offered as --revision. Giving --drew-on 3,4 and then --drew-on 5 yields
  // the list 3, 4, 5, because each giving adds to the one before it.
  if (b.wants("memory")) b.noun("memory", {
      verb(MemorySaveInput, "save", "save_memory",
           "Remember one fact about you"),
      verb(MemoryQuery, "list", "list_memories",
           "List or search remembered facts (--query searches, --view history lists replaced versions)"),
      verb(MemoryContextInput, "context", "get_memory_context",
           "Read what Velkin keeps about you, bounded"),
      verb(MemoryUpdateInput, "update", "update_memory",
           "Correct a fact; the old version is kept as history"),
      verb(MemoryConfirmInput, "confirm", "confirm_memory",
           "Mark a fact as still true"),
      verb(MemoryForgetInput, "forget", "forget_memory",
           "Forget a fact and every earlier version, for good",
           {confirms("Forget this memory and every earlier version of it, for good? The text cannot be recovered.")}),
      verb(MemoryPortraitInput, "portrait", "save_memory_portrait",
           "Write your About you portrait (text from --file PATH or --file -), or remove it with --remove",
           {textFromFile("content", "drew_on"),
            commaList("drew_on"),
            flagName("expected_revision", "revision"),
            remark("The text comes from --file PATH, or from standard input with --file -, never a flag; --drew-on takes ID,ID or repeats; --remove removes the portrait.")}),
  });
  // "edit", "append" and "replace" have tools of their own, so they need no options to stay apart.
  // "attach" and "detach" share one, and "attach" fixes remove to false instead of omitting it, so
  // both verbs state the direction outright. "move" uses the same tool as "goal move", with
  // item_kind fixed to "document" and item_id offered as --document-id. It also fixes share_notes
  // to false and omits category_id, so neither can be chosen on this command. The tests expect
  // exactly those two fixed values.
  if (b.wants("document")) b.noun("document", {
      verb(DocumentListInput, "list", "list_documents",
           "List or search documents"),
      verb(DocumentReadInput, "get", "get_document",
           "Read one document, or one part of a long one"),
      verb(DocumentCreateInput, "add", "create_document",
           "Save a document (who reads it via --input)",
           {remark("For a file on disk use velkin document import --path FILE: --content \"$(cat FILE)\" loses the line breaks at the file's end to the shell, and a flag's value is visible in the process list.")}),
      verb(DocumentUpdateInput, "edit", "update_document",
           "Change the title, or replace the whole content of a short document (one passage: document replace)"),
      verb(DocumentAppendInput, "append", "append_to_document",
           "Add text to the end of a document"),
      verb(DocumentReplaceInput, "replace", "replace_in_document",
           "Replace one exact passage and leave the rest as it is"),
      verb(DocumentArchiveInput, "archive", "set_document_archived",
           "Archive a document",
           {fixed("archived", true)}),
      verb(DocumentArchiveInput, "restore", "set_document_archived",
           "Restore an archived document",
           {fixed("archived", false)}),
      verb(DocumentBelongingInput, "attach", "set_document_belonging",
           "Make a document belong to a place",
           {fixed("remove", false)}),
      verb(DocumentBelongingInput, "detach", "set_document_belonging",
           "Take a document out of a place",
           {fixed("remove", true)}),
      verb(DocumentChangeQuery, "history", "list_document_changes",
           "Read a document's changes"),
      verb(DocumentRevertInput, "revert", "revert_document",
           "Bring back the content of an earlier change"),
      verb(MoveInput, "move", "move_to_workspace",
           "Move a document you created between Personal and a shared workspace: it leaves every place it belongs to, and a team it leaves no longer has it (the rule: --workspace-id in document list --help)",
           {fixed("item_kind", "document"),
            flagName("item_id", "document-id"),
            fixed("share_notes", false),
            omits("category_id")}),
  });
}

}  // namespace velkin::cli
