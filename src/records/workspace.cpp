/*
 * Describes, as compile-time tables, the input records for shared workspaces, their members and
 * activity, work sessions, notes and remembered facts. Each record is an array of field entries
 * wrapped in a named RecordDef, and two accessor functions hand the records out as lists of
 * pointers. A field entry holds a key, a member name, a type, omission flags and a description;
 * limits and rules that join several fields stand in the description text, not in the typed part.
 * Write records end with an embedded WorkSessionArg, while the read records and OpenWorkInput go
 * without it. Nothing here runs at startup or changes later, so the tables need no locking.
 */
#include "records/workspace.h"

#include "records/common_fields.h"
#include "records/shared.h"

namespace velkin::core::records {

namespace {

// Fields that several of these records hold word for word.
constexpr FieldDef sharedWorkspaceIDField = {
    .key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
    .description = "Shared workspace ID from list_workspaces."};
// Used by the rename and archive records. Three entries in this block share the key
// expected_revision and differ only in whose revision they ask for, so choosing the wrong one
// compiles and merely misleads the caller about which number to send.
constexpr FieldDef workspaceRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current workspace revision. Reread on conflict."};
// Goes into both the edit and the archive record, and covers comments as well as notes, since the
// two are addressed by the same kind of ID.
constexpr FieldDef noteIDField = {
    .key = "note_id", .member = "NoteID", .type = FieldType::Text,
    .description = "Note or comment ID from list_notes, a digest or a saved write."};
// Counts for one note, not for its item or workspace. After an edit, a following archive call
// needs the revision that the edit left behind, not the one read before it.
constexpr FieldDef noteRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current note revision. Reread on conflict."};
// Shared by the save and update records. Leaving it out reads as inferred in both, so on an update
// an omitted source does not mean "keep what the fact had", unlike decay and until in that same
// record.
constexpr FieldDef memorySourceField = {
    .key = "source", .member = "Source", .type = FieldType::Text,
    .option = JsonOption::OmitEmpty,
    .description = "stated for the user's own words in this conversation, otherwise inferred (the default)."};
// Used where a call acts on one known version of a fact: correcting it and confirming it.
// Forgetting a fact does not ask for it.
constexpr FieldDef memoryRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "The fact's current revision. Reread on conflict."};

// The two include flags widen the list separately: one adds archived workspaces where the user is
// still a member, the other reaches back to those they left or were removed from. A member_count
// of 0 on such a row reflects the reader's standing, so it must not be read as an empty workspace.
// For limit, 0 and omission mean the same, a page of 50, which fits OmitEmpty.
constexpr FieldDef workspaceQueryFields[] = {
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list archived shared workspaces in which the user is still a member, labeled archived."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list every shared workspace the user once belonged to or still belongs to while it is archived (workspace_access says left, removed or archived; member_count is 0 on a row the user reads as a former member: left or removed, or archived when they had left or been removed before)."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum results, 1 to 100. Omit or use 0 for 50. has_more says more exist: pass next_cursor as cursor for the next page."},
    pageCursorField,
};

// A creation has no earlier revision to compare with, so request_key does the work that
// expected_revision does in the edit records. If a call times out and is sent again with the same
// key, it stands for the same workspace; a fresh key on the retry would ask for a second one.
constexpr FieldDef createWorkspaceInputFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "Shared workspace name, 1 to 80 characters."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this creation, 1 to 128 characters. Reuse exactly on retries; use a new key for a new workspace."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The shared entries are copied into this array at compile time, so a changed wording above
// reaches each record that uses it. The name has no omit option or patch flag: this record exists
// to set the name, and a call without one has nothing to do.
constexpr FieldDef workspaceEditInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "New name, 1 to 80 characters."},
    workspaceRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Here false is a command, restore, and not a missing value. That is why archived carries no omit
// option; adding OmitEmpty would blur "restore" with "not given".
constexpr FieldDef workspaceArchiveInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives the workspace, false restores it."},
    workspaceRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Each loop in a workspace has its own revision, so this record spells out expected_revision
// instead of taking the workspace one. If the morning format is at revision 3 and no evening
// format was ever set, an evening call sends 0 even though the workspace itself has a higher
// revision. The text is marked patch because null is a meaningful value here: it clears the
// format, as an empty text does.
constexpr FieldDef loopFormatInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "loop", .member = "Loop", .type = FieldType::Text,
     .description = "morning or evening."},
    {.key = "text", .member = "Text", .type = FieldType::Text,
     .patch = true,
     .description = "The format, at most 1000 characters, in the wording the user adopted. null or an empty text clears it."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "That loop's revision from list_workspaces loop_formats; 0 when none was ever set. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// One record serves four acts, and the IDs tell them apart: workspace_id with moment and text adds
// a hook, while hook_id with expected_revision changes, moves or removes one. No field of its own
// is needed in all four, so each is optional. Text and position also carry the absent flag, as
// leaving them out has a meaning of its own: keep the saved text, keep the place or go last.
// Adding at position 1 where two hooks exist moves those to 2 and 3.
constexpr FieldDef teamHookInputFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Shared workspace ID from list_workspaces, to add a hook. Omit with hook_id."},
    {.key = "hook_id", .member = "HookID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Hook ID from list_hooks team, to change, move or remove that hook. Omit to add one."},
    {.key = "moment", .member = "Moment", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "done, task_created or work_opened. Required to add; a hook keeps its moment."},
    {.key = "text", .member = "Text", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "The hook in the wording the user adopted, at most 500 characters. Required to add; omitted keeps the saved text."},
    {.key = "position", .member = "Position", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "The hook's place among its moment's hooks in that workspace, 1 first; the others shift. Omit to add it last or to keep its place."},
    {.key = "remove", .member = "Remove", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true removes the hook hook_id names. Omit otherwise."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "The hook's revision from list_hooks or a saved write, with hook_id. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Omitting role and sending member give the same result. The limit on owner depends on who is
// calling, which a field entry cannot express, so it is stated in the description alone.
constexpr FieldDef invitationInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "role", .member = "Role", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Role the code grants: member (default), admin, or owner (owners only). viewer is accepted too: a view-only seat that reads and comments on what is shared with it."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// No revision is asked for: the call names one pending invitation, and there is no content in it
// that a stale copy could overwrite. The workspace is still required next to the invitation ID.
constexpr FieldDef revokeInvitationInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "invitation_id", .member = "InvitationID", .type = FieldType::Text,
     .description = "Pending invitation ID from list_workspace_members."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The code is the sole input of its own; the caller is not asked for a workspace ID. Its wording
// matters, because a caller that tidies up case or spacing would no longer pass on what the user
// supplied.
constexpr FieldDef joinInputFields[] = {
    {.key = "code", .member = "Code", .type = FieldType::Text,
     .description = "The invitation code exactly as the user supplied it."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Spells out its own workspace_id rather than using the shared entry, whose text would limit the
// call to shared workspaces. Passing project_id adds information to the rows and is not described
// as filtering them. An empty project_access then means that the project is not private, so it
// must not be taken for "no access"; that case has its own value, none.
constexpr FieldDef memberQueryFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .description = "Workspace ID from list_workspaces."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum members, 1 to 100. Omit or use 0 for 50. has_more says more exist: pass next_cursor as cursor for the next page."},
    pageCursorField,
    {.key = "project_id", .member = "ProjectID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional ID of a project in this workspace that the user reaches, from list_projects. Each row then carries project_access for that project: role (an owner, who always has access), write, read or none; reads_own_rows marks a member off its list who still reads what they created inside; and assignable says who can hold the project and its tasks. On a project that is not private project_access is empty on every row."},
};

// Role and removed exclude each other, yet both are optional as fields, so the table alone does
// not enforce the choice. Role admin by itself is a role change, removed true by itself is a
// removal, and sending both or neither breaks the rule. The descriptions also refer to result
// counters by name, such as project_grants_kept, lists_lowered and to_reassign, so renaming one of
// those in the result means changing the text here too.
constexpr FieldDef setMemberInputFields[] = {
    sharedWorkspaceIDField,
    {.key = "account_id", .member = "AccountID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The member to change, an account_id from list_workspace_members; the user's own id to leave or lower their own role. Never the user's identity for any other purpose."},
    {.key = "role", .member = "Role", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "New role: owner, admin or member. Pass exactly one of role or removed true. viewer is the fourth role: a view-only person reads only what is shared with them and what they created, and changes only what an owner shares with them at write. A person who lowers their own role cannot raise it again themselves. Lowering a role takes nobody off a list: when project_grants_kept in the result is above zero, say that the lists of that many private projects still name the person, and offer to change that with set_access. Making someone a viewer lowers their write to read on every list here (lists_lowered) and keeps their assignments, marked cannot_change (to_reassign)."},
    {.key = "removed", .member = "Removed", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "True removes the member, or lets the user leave with their own account_id. Pass exactly one of role or removed true. Removal keeps the person's assignments, marked cannot_change: to_reassign counts the open work that needs another assignee, among what the user reads. routines_left_behind and goals_left_behind count the live routines and goals the person created that stay with the team, among what the user reads; they keep reading those, and their own verdicts with their notes, but not a step they added to another member's routine."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The arguments select the scope: none reads what is new across shared workspaces, workspace_id
// narrows that to one, include_history turns it into the full record, and item_kind with item_id
// follows one item. The scope decides whether a page may be marked as seen afterwards. Pages
// narrowed by since or kinds may not, because moving the seen point past them would also cover
// rows the user was never shown. The cursor has its own entry instead of the shared one, since it
// works on a single workspace or item and also accepts a value from open_work.
constexpr FieldDef workspaceActivityQueryFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "A workspace id from list_workspaces. A shared workspace: what is new to the user there, or everything recorded there with include_history true. The user's Personal workspace: everything recorded there. Omit it to read what is new across the user's shared workspaces. A workspace the user is not in is an empty page, never an error."},
    {.key = "include_history", .member = "IncludeHistory", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true with workspace_id returns everything recorded in that workspace, the user's own acts and quiet rows included, oldest first, paged with cursor or bounded with since. Such a page has no counts and is never marked."},
    {.key = "item_kind", .member = "ItemKind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "project, task, routine, goal or document: with item_id, the acts on that one item and what it holds (for a routine also the leave, removal and role-change rows of people it or its steps were assigned to), in the workspace it is in now, oldest first, the user's own acts and quiet rows included. Such a page is never marked."},
    {.key = "item_id", .member = "ItemID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "With item_kind: the item's id from a read; never guess one. An id the user cannot read is an empty page, never an error."},
    {.key = "cursor", .member = "Cursor", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "On a read of one workspace or of an item: the next_cursor of the previous page, unchanged, with the same other arguments, or open_work's changes.next_cursor with that item; only rows recorded after its row are returned, exactly."},
    {.key = "since", .member = "Since", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "An RFC 3339 instant with an offset, such as 2026-10-13T07:00:00Z: only rows recorded after it are returned. It is a time bound and can repeat or miss a row saved in the same instant; cursor is exact. A page narrowed with since is never marked."},
    {.key = "for_you_only", .member = "ForYouOnly", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true keeps only the new rows that concern the user: a comment addressed to them, or a change to their access or to work they assigned, are assigned, completed or manage. Mark such a page with for_you_only true."},
    {.key = "kinds", .member = "Kinds", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "At most 20 kinds, such as task_completed or comment_added: only rows of these kinds are returned. A page narrowed with kinds is never marked."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true with include_history also returns, for a workspace the user left, was removed from or that is archived, the acts the user's own account recorded there, each with its id, kind, instant, workspace_id, quiet, application, agent_name, the user's own session, the kind and id of its item and, on a status move, status_change with ids and meanings but null labels; every other field is empty or null."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum rows, 1 to 100. Omit or use 0 for 50. A page may hold fewer rows than asked when they are long; has_more says more exist."},
};

// The call is all or nothing: with 20 marks of which one is refused, the other 19 are not saved
// either. The nested pointer names a record defined further down; taking its address needs just an
// earlier declaration, so the order of the definitions does not matter.
constexpr FieldDef activitySeenInputFields[] = {
    {.key = "marks", .member = "Marks", .type = FieldType::RecordList,
     .description = "1 to 20 entries, one for each workspace to mark: {workspace_id, through_id}, with for_you_only true for a page read with for_you_only, or {workspace_id, all: true}. One refused entry refuses the whole call and nothing is saved.",
     .nested = &WorkspaceActivityMark},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The element type of the marks list. An entry holds either through_id or all true, never both.
// Two points are kept per workspace, and for_you_only picks the for-you one, so marking a filtered
// page leaves the general point where it was. Because a point never moves back, marking an older
// page after a newer one does not make rows new again. WorkSessionArg is not embedded here, as the
// enclosing record carries it once for the whole call.
constexpr FieldDef workspaceActivityMarkFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .description = "A shared workspace the user is an active member of, an id from list_workspaces. A Personal workspace has no seen point and is refused, and so is a former workspace."},
    {.key = "through_id", .member = "ThroughID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The through_id of the page of list_workspace_activity you relayed for this workspace: the user's seen point moves to that row and never back. Omit it only with all true."},
    {.key = "all", .member = "All", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true marks everything recorded in this workspace so far as seen: only on the user's word that they are caught up. Pass no through_id with it."},
    {.key = "for_you_only", .member = "ForYouOnly", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "true for a page read with for_you_only: only the for-you point moves."},
};

// There are two ways in: a name to search for, or item_kind with item_id for an exact item.
// item_kind is legal in both, as a filter in the first and as a required half of the address in
// the second. The agent name is normalized before it is saved: "_Bot 1" is put in lower case, its
// space becomes a dash and the leading underscore is dropped, giving "bot-1". Two names that
// normalize alike therefore end up as the same label.
constexpr FieldDef openWorkInputFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The name of the project, goal, routine or task as the user said it, 1 to 200 characters. An exact match wins; a name of three characters or more may also match as part of a name. Omit it when you pass item_kind with item_id: never send both."},
    {.key = "item_kind", .member = "ItemKind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "project, goal, routine or task. With name it narrows the search to that kind; with item_id it is the kind of that item and is required."},
    {.key = "item_id", .member = "ItemID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "With item_kind: the id of the one item to open exactly, from candidates or an earlier result; never guess one. An archived item can be opened this way. An id the user cannot read is not found, and no session is saved."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "With name: search only this workspace, an id from list_workspaces. A workspace the user is not in finds nothing."},
    {.key = "agent_name", .member = "AgentName", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional, and only for one of several agents working under the same account: a short name for this agent, the same on every call, such as builder-2. A chat assistant omits it: a session opened with a name collects only the saves that pass its id. It is saved in lower case with letters, digits, dot, dash and underscore, at most 32 characters; other characters become a dash and leading characters that are not a letter or digit are dropped. It is a label that other people read as data, and it grants nothing."},
};

// Without session_id the result depends on the calling application, so the same call from another
// application can return another session. Events are ordered by instant, which makes paging exact
// once a session has ended; during live work an event saved in the same moment as the last one on
// a page can be missed. The cursor entry is written out here to carry that warning.
constexpr FieldDef workSessionQueryFields[] = {
    {.key = "session_id", .member = "SessionID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The id of one of the user's own work sessions, from open_work (session.id or sessions) or from the session of a row of the user's own account. Omit it to read the session the user opened most recently from this application. Any other id is not found."},
    {.key = "cursor", .member = "Cursor", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The next_cursor of the previous page, unchanged, with the same session, to read the events after its last one. Events are in order of their instant, so this is exact only once the session is no longer live: while it is live a page can miss a save made in the same moment, and list_workspace_activity with item_kind, item_id and its cursor is the exact way to follow live work."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum events, 1 to 100. Omit or use 0 for 50. A page may hold fewer events than asked when they are long; has_more says more exist."},
};

// Several fields depend on kind: pinned belongs to notes, addressed_to to comments, and a comment
// is always visible to the workspace. The default for visibility depends on the place as well:
// personal on an item in the user's Personal workspace, but on shared work a note has to state it.
// The typed part shows none of these links. author_kind has no omit option because there is no
// default to fall back on, and target_id is optional for the sake of one target kind, workspace.
constexpr FieldDef addNoteInputFields[] = {
    {.key = "target_kind", .member = "TargetKind", .type = FieldType::Text,
     .description = "The item: task, project, milestone, routine, routine_step, goal or workspace."},
    {.key = "target_id", .member = "TargetID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The item's ID from a read; never guess one. Omit only for target_kind workspace, meaning the user's Personal workspace."},
    {.key = "kind", .member = "Kind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "note (the default): dated context about the item; comment: a remark to the other members of a shared workspace. A comment can be posted by anyone who can read the item, a viewer and a person with only read access to its project included, and its author can edit and archive it. When such a person reports a change to an item they cannot change, nothing is saved: say so, and post their words as a comment only at their word, never saving the change somewhere else unasked. A person who reads an item only because they created it is the exception: they read it and cannot comment on it."},
    {.key = "body", .member = "Body", .type = FieldType::Text,
     .description = "The text, 1 to 4000 characters. Save the person's words as they gave them; when a note or comment for the team says \"today\", \"tomorrow\" or a weekday, say in your reply which calendar date that is and offer once to add it, since it is another day for a reader elsewhere and no read shows a teammate's timezone. Text over 4000 characters, or text that needs a title, belongs in a document (create_document)."},
    {.key = "author_kind", .member = "AuthorKind", .type = FieldType::Text,
     .description = "Required, never guessed: person for the person's own words or wording they explicitly accepted, agent for context you composed."},
    {.key = "visibility", .member = "Visibility", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "personal or workspace. On an item in the user's Personal a note is personal unless workspace is passed; on shared work a note must pass one; a comment is always workspace. To share one note later, add a new workspace-visible note with its text and archive the personal one. workspace means everyone who reads the item. A workspace note needs the ability to change the item, so a person who can only read it, a viewer included unless it is shared with them at write, cannot add one: post their words as a comment."},
    {.key = "pinned", .member = "Pinned", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "True pins a note so it leads the item's digest; at most 3 per item; never a comment. A rule the whole team must follow is pinned on the project they work in: a project row carries its pinned_count into every member's morning context and its digest into list_projects, while a note on the shared workspace itself is in no morning or evening context. A pin on a workspace note needs the ability to change the item; a personal note is its author's to pin."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this note, 1 to 128 characters. Reuse exactly on retries; use a new key for a new note."},
    {.key = "addressed_to", .member = "AddressedTo", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "Comment only: the account ids of up to 5 members of the item's workspace this comment is addressed to, from list_workspace_members; never the user's own. Use it only for people the user named. Each must be able to read the item, or the call is refused and nothing is saved. Addressing cannot be changed later, is shown to everyone who reads the comment, grants no access and sends nothing: the person finds it counted as for_you by list_workspace_activity when their own assistant next reads. Omit it otherwise; a name written in the body addresses nobody. On a retry with the same request_key send the same ids."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Unlike in the add record, target_kind is optional, because this query also reads across items:
// by workspace, by personal visibility or by former workspaces. The default for kind follows the
// scope: note with a target, all on the personal and former-workspace reads, while a workspace
// read expects comment or all. Rows and counts may differ by design: an item with two live notes
// and one archived note returns three rows with include_archived, while counts.notes stays at 2.
// Likewise since narrows the rows but not the counts.
constexpr FieldDef noteQueryFields[] = {
    {.key = "target_kind", .member = "TargetKind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The item's kind: task, project, milestone, routine, routine_step, goal or workspace. Omit with workspace_id, visibility personal or include_out_of_reach for a cross-item read."},
    {.key = "target_id", .member = "TargetID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The item's ID; omit only for target_kind workspace, meaning the user's Personal workspace."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Without a target: every recent comment (kind comment) or row (kind all) in this workspace, an id from list_workspaces. In what you tell the user from this read, a row's author is who wrote it, never who holds the item: say who commented on whose task, and take the holders from the item's assignees labels; inside quotation marks give a body whole or mark what you left out, otherwise summarize without them. Mark the cut also when you quote one sentence of a body that holds more. Only rows on items the user reads are returned and counted."},
    {.key = "kind", .member = "Kind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "note, comment or all. Defaults to note with a target and to all on the personal and former-workspace reads; a workspace read takes comment or all. Read comments when the person asks what the team said or when a comments_count you are about to act on is above zero. A weekday or a word like tomorrow in another member's row is their day when they wrote it (created_at): when you turn it into a date, say that the date is your reading of it."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include archived notes and comments, labeled archived with archived_by. Archived rows are not in counts, so this read can return more rows than counts.notes."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Without a target or workspace: what the user wrote in workspaces they left, were removed from or that are archived, their personal notes on items there included (those rows read visibility personal). With workspace_id: the user's own rows in that former workspace and their personal notes on its items. Without a target or workspace, one read answers what they left there. Also returns the user's own notes and comments on items they no longer read in workspaces they still belong to."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum rows, 1 to 100. Omit or use 0 for 50. has_more says more exist: pass next_cursor as cursor for older rows."},
    pageCursorField,
    {.key = "visibility", .member = "Visibility", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "personal: without a target or workspace, the user's own personal notes across every item."},
    {.key = "since", .member = "Since", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "An RFC 3339 instant with an offset, such as 2026-10-13T07:00:00Z: only rows created after it are returned, in every scope and together with cursor; counts stay the scope's live totals. A date alone is refused, because no timezone is guessed. To learn what is new to the user in a shared workspace, comments included, use list_workspace_activity, which keeps a seen point; this bound keeps none."},
};

// Body and pinned are patch fields with OmitZero, so a missing field keeps the saved value. This
// matters most for pinned, where false unpins and must stay distinct from "not given". Visibility,
// kind and addressed_to are not offered here: sharing a personal note takes a new note, and
// addressing is fixed once a comment is posted.
constexpr FieldDef noteEditInputFields[] = {
    noteIDField,
    {.key = "body", .member = "Body", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New text, 1 to 4000 characters; the author only. Omitted preserves."},
    {.key = "pinned", .member = "Pinned", .type = FieldType::Boolean,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "True pins one of the user's notes (at most 3 per item); false unpins it, or another member's workspace-visible note for an owner or admin. Omitted preserves."},
    noteRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Works in both directions through one flag, and false, meaning restore, is a real value, so the
// flag has no omit option. The note stays stored either way, which is what makes a restore
// possible.
constexpr FieldDef noteArchiveInputFields[] = {
    noteIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives, false restores. Nothing is deleted."},
    noteRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Source and decay have defaults, inferred and slow, so the shortest valid save is a content
// sentence with a request key. Until is a calendar day in the user's terms, not an instant with an
// offset like the since bounds above. One key prefix is reserved, so a caller that builds its own
// keys has to avoid it.
constexpr FieldDef memorySaveInputFields[] = {
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .description = "One fact in one sentence that keeps its date, reason or condition, 1 to 1000 characters."},
    memorySourceField,
    {.key = "decay", .member = "Decay", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "lasting, slow (the default) or fast: how soon the fact may stop being true."},
    {.key = "until", .member = "Until", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional last day the fact holds, YYYY-MM-DD, the user's day or later."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this save, 1 to 128 characters, not beginning with velkin:. Reuse exactly on retries."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// A query changes the meaning of limit: 0 or omission gives 50 facts when listing but 20 when
// searching, and a limit of 50 is in range for a listing and out of range for a search. The order
// changes too, with search results coming best match first.
constexpr FieldDef memoryQueryFields[] = {
    {.key = "view", .member = "View", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "current (the default) or history, the replaced versions."},
    {.key = "query", .member = "Query", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Words to search current and replaced facts by, at most 200 characters and 16 words; only matches are returned, best first."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum results, 1 to 100, or with a query 1 to 20. Omit or use 0 for 50, or 20 with a query."},
    pageCursorField,
};

// A plain date is enough here because the call reads for a calendar day. Omitting it relies on the
// saved timezone, so close to midnight the day chosen can differ from the date on the caller's own
// clock.
constexpr FieldDef memoryContextInputFields[] = {
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The day to read for, YYYY-MM-DD; omitted, the user's day from their saved timezone"},
};

// Content is replaced as a whole and has to be sent even when just the decay or the last day
// changes. Until has three states: omitted keeps the day, null clears it and a date sets it. Decay
// has two, keep or set, since its description gives null no meaning.
constexpr FieldDef memoryUpdateInputFields[] = {
    {.key = "memory_id", .member = "MemoryID", .type = FieldType::Text,
     .description = "The id of the fact to correct, from a read."},
    memoryRevisionField,
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .description = "The whole corrected sentence, 1 to 1000 characters."},
    memorySourceField,
    {.key = "decay", .member = "Decay", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "lasting, slow or fast. Omitted keeps the fact's."},
    {.key = "until", .member = "Until", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Last day the fact holds, YYYY-MM-DD. Omitted keeps it; null clears it."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Carries no content: it says that the fact still holds as worded. The revision ties that
// statement to the version the user was shown, so a confirmation cannot land on a sentence that
// was corrected in between.
constexpr FieldDef memoryConfirmInputFields[] = {
    {.key = "memory_id", .member = "MemoryID", .type = FieldType::Text,
     .description = "The id of the fact the user says is still true, from a read."},
    memoryRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Takes the ID of any version, replaced ones included, so there is no single current revision to
// ask for. Forgetting reaches further than the fact: a portrait that lists it in drew_on is erased
// as well.
constexpr FieldDef memoryForgetInputFields[] = {
    {.key = "memory_id", .member = "MemoryID", .type = FieldType::Text,
     .description = "The id of any version of the fact to forget, from a read."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// None of the portrait's own fields has an omit option, because empty values have a meaning: empty
// content with an empty drew_on removes the portrait. A first portrait is sent with revision 0 and
// 1 to 50 fact IDs. The ID list must be complete, since it is what links the portrait to its
// facts; a fact used in the text but left off the list could be forgotten while its words live on
// in the portrait.
constexpr FieldDef memoryPortraitInputFields[] = {
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .description = "The portrait's text, at most 1,500 characters; empty removes the portrait, only on the user's word."},
    {.key = "drew_on", .member = "DrewOn", .type = FieldType::TextList,
     .description = "The ids of every remembered fact the text draws on, 1 to 50, any version of each: on a refresh, each current id whose words stay (when unsure, keep it) and each fact added; the text uses no other fact; forgetting any of them erases the portrait; empty when removing."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "The portrait's revision from get_memory_context; 0 when there is none. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

}  // namespace

// These definitions stand outside the unnamed namespace so that other source files can refer to
// them. A const object at namespace scope has internal linkage unless an earlier declaration marks
// it extern, so a new record needs such a declaration too. constinit makes the compiler reject an
// initializer that would have to run at startup, which keeps the records usable from static
// initializers elsewhere. The quoted name repeats the identifier by hand, so a rename has to
// change both.
constinit const RecordDef WorkspaceQuery{"WorkspaceQuery", workspaceQueryFields};
constinit const RecordDef CreateWorkspaceInput{"CreateWorkspaceInput", createWorkspaceInputFields};
constinit const RecordDef WorkspaceEditInput{"WorkspaceEditInput", workspaceEditInputFields};
constinit const RecordDef WorkspaceArchiveInput{"WorkspaceArchiveInput", workspaceArchiveInputFields};
constinit const RecordDef LoopFormatInput{"LoopFormatInput", loopFormatInputFields};
constinit const RecordDef TeamHookInput{"TeamHookInput", teamHookInputFields};
constinit const RecordDef InvitationInput{"InvitationInput", invitationInputFields};
constinit const RecordDef RevokeInvitationInput{"RevokeInvitationInput", revokeInvitationInputFields};
constinit const RecordDef JoinInput{"JoinInput", joinInputFields};
constinit const RecordDef MemberQuery{"MemberQuery", memberQueryFields};
constinit const RecordDef SetMemberInput{"SetMemberInput", setMemberInputFields};
constinit const RecordDef WorkspaceActivityQuery{"WorkspaceActivityQuery", workspaceActivityQueryFields};
constinit const RecordDef ActivitySeenInput{"ActivitySeenInput", activitySeenInputFields};
// Describes an element of another record's list and not a call's whole input, so it is listed
// under nestedRecords instead of inputRecords.
constinit const RecordDef WorkspaceActivityMark{"WorkspaceActivityMark", workspaceActivityMarkFields};
constinit const RecordDef OpenWorkInput{"OpenWorkInput", openWorkInputFields};
constinit const RecordDef WorkSessionQuery{"WorkSessionQuery", workSessionQueryFields};
constinit const RecordDef AddNoteInput{"AddNoteInput", addNoteInputFields};
constinit const RecordDef NoteQuery{"NoteQuery", noteQueryFields};
constinit const RecordDef NoteEditInput{"NoteEditInput", noteEditInputFields};
constinit const RecordDef NoteArchiveInput{"NoteArchiveInput", noteArchiveInputFields};
constinit const RecordDef MemorySaveInput{"MemorySaveInput", memorySaveInputFields};
constinit const RecordDef MemoryQuery{"MemoryQuery", memoryQueryFields};
constinit const RecordDef MemoryContextInput{"MemoryContextInput", memoryContextInputFields};
constinit const RecordDef MemoryUpdateInput{"MemoryUpdateInput", memoryUpdateInputFields};
constinit const RecordDef MemoryConfirmInput{"MemoryConfirmInput", memoryConfirmInputFields};
constinit const RecordDef MemoryForgetInput{"MemoryForgetInput", memoryForgetInputFields};
constinit const RecordDef MemoryPortraitInput{"MemoryPortraitInput", memoryPortraitInputFields};

namespace {

// The list is kept by hand, in the order of the definitions above, with WorkspaceActivityMark left
// out. A record that is defined but not added here still compiles, yet callers of
// workspaceInputRecords will not see it. The array holds addresses, so it is a compile-time
// constant as well.
constexpr const RecordDef* inputRecords[] = {
    &WorkspaceQuery, &CreateWorkspaceInput, &WorkspaceEditInput, &WorkspaceArchiveInput, &LoopFormatInput,
    &TeamHookInput, &InvitationInput, &RevokeInvitationInput, &JoinInput, &MemberQuery, &SetMemberInput,
    &WorkspaceActivityQuery, &ActivitySeenInput, &OpenWorkInput, &WorkSessionQuery, &AddNoteInput, &NoteQuery,
    &NoteEditInput, &NoteArchiveInput, &MemorySaveInput, &MemoryQuery, &MemoryContextInput,
    &MemoryUpdateInput, &MemoryConfirmInput, &MemoryForgetInput, &MemoryPortraitInput,
};

// A record belongs here when it is reached through another record's nested pointer and is defined
// in this file. WorkSessionArg is embedded widely but is not defined here, so it is not listed.
constexpr const RecordDef* nestedRecords[] = {
    &WorkspaceActivityMark,
};

}  // namespace

// Returns a view of the static array, with no copy and no allocation. The span stays valid for the
// whole run of the program, and the const on both the pointer and the record keeps callers from
// changing either.
std::span<const RecordDef* const> workspaceInputRecords() { return inputRecords; }
// Kept apart from the input list so that a caller can tell element types from records that
// describe a whole input. The view has the same lifetime and const guarantees as the input list.
std::span<const RecordDef* const> workspaceNestedRecords() { return nestedRecords; }

}  // namespace velkin::core::records
