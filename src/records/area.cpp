/*
 * Describes, as constant tables, the JSON inputs for life areas, the inbox, the registry, project
 * queues, categories, access, hooks and the business interview. A row holds a field's key, name,
 * type, JSON option, two flags and explaining text, and for record types the record it refers to.
 * Each table is wrapped in one RecordDef, and two lists sort those into inputs and the records
 * nested in them, handed out as spans. Row order matters, because keys are written in field order.
 * Limits such as 1 to 100 stand in the texts alone; no row carries them as numbers.
 */
#include "records/area.h"

namespace velkin::core::records {
namespace {

// Two reads share this table. Without life_area_id it lists the areas, and with it the open work
// of that one area. The limit belongs to the second read, so sending just a limit of 10 changes
// nothing. No key is required, which lets an empty object ask for the live areas. Being a read, it
// embeds no WorkSessionArg.
constexpr FieldDef kListLifeAreasInputFields[] = {
    {"life_area_id", "LifeAreaID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Area ID from list_life_areas: lists the open work in that area across every workspace. Omit to list the areas."},
    {"include_archived", "IncludeArchived", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true: archived areas are listed too, each marked archived. Omit for live areas only."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The next_cursor of the previous page, unchanged, with the same other arguments; omit for the first page."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Items per page of an area's items, 1 to 100. Omit or use 0 for 50. Ignored without life_area_id."},
};

// Creates an area or edits one, depending on life_area_id. That is why none of its own keys is
// required: the name is needed just to create and the revision just to edit, and a single
// JsonOption cannot say so. The second flag is true for name and position, where leaving the key
// out keeps what is saved. To move an area to the front, send its ID, its revision and position 1;
// the name stays. The last row has an empty key because it stands for the fields of WorkSessionArg
// and not for a field of its own.
constexpr FieldDef kSaveLifeAreaInputFields[] = {
    {"life_area_id", "LifeAreaID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Area ID from list_life_areas, to rename or move that area. Omit to create one."},
    {"name", "Name", FieldType::Text, JsonOption::OmitEmpty, false, true,
     "The area's name, 1 to 80 characters, unique among the user's areas ignoring case. Required to create; omitted keeps the saved name."},
    {"position", "Position", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "The area's place in the user's order of live areas, 1 first; the others shift. Omit to put a new area last, or to keep an area's place."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Current area revision from list_life_areas or a saved write, when editing; omit or 0 to create. Reread on conflict."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Works on an area that exists, so its three own keys are required, the revision included, unlike
// in SaveLifeAreaInput. One boolean serves both directions. JsonOption::None keeps the key in the
// written JSON when the value is false, so a restore does not look like a call that forgot it.
constexpr FieldDef kLifeAreaArchiveInputFields[] = {
    {"life_area_id", "LifeAreaID", FieldType::Text, JsonOption::None, false, false,
     "Area ID from list_life_areas, with include_archived for an archived one."},
    {"archived", "Archived", FieldType::Boolean, JsonOption::None, false, false,
     "true archives the area; false restores it."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false,
     "Current area revision from list_life_areas. Reread on conflict."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// life_area_id and unfile exclude each other: the first files the items, the second takes their
// own filings away. Both are therefore optional, although a call needs one of them. The items row
// points to LifeAreaItemRef, which is defined further down. That works because the record is
// already declared and the address of a static object is a constant.
constexpr FieldDef kLifeAreaFilingInputFields[] = {
    {"items", "Items", FieldType::RecordList, JsonOption::None, false, false,
     "The work to file or unfile, at most 50, each kind and id once.", &LifeAreaItemRef},
    {"life_area_id", "LifeAreaID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "A live area's ID from list_life_areas: the items are filed in it. Omit with unfile."},
    {"unfile", "Unfile", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true: take away the items' own filings, so each follows its defaults again. Omit with life_area_id."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// One element of LifeAreaFilingInput's items. Both keys are required, because the ID is looked up
// according to the kind. It accepts workspace as a kind, which WorkCategoryItemRef does not, so
// the two records cannot stand in for each other.
constexpr FieldDef kLifeAreaItemRefFields[] = {
    {"kind", "Kind", FieldType::Text, JsonOption::None, false, false,
     "task, project, routine, goal or workspace."},
    {"id", "ID", FieldType::Text, JsonOption::None, false, false,
     "The item's ID from a read: list_tasks, list_projects, list_routines, list_goals, or list_workspaces for a workspace."},
};

// The receiver is either recipient_id or agent_id. Both are optional in the table because one
// replaces the other. Required are the workspace, the kind, the body and the request_key. That key
// tells a retry from a new message: repeat it when the same delivery is sent again after a lost
// answer, and choose a new one for a different message.
constexpr FieldDef kInboxDeliveryFields[] = {
    {"source_task_id", "SourceTaskID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Optional source task. Both participants must have current access. A link grants no access."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace from list_workspaces."},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Optional shared category. Match the agent scope exactly."},
    {"recipient_id", "RecipientID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "One account from list_workspace_members. Omit with agent_id."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Registered role instead of recipient_id."},
    {"kind", "Kind", FieldType::Text, JsonOption::None, false, false,
     "request, report, suggestion or information."},
    {"body", "Body", FieldType::Text, JsonOption::None, false, false,
     "Short message, 1 to 2000 characters. Do not include secrets."},
    {"request_key", "RequestKey", FieldType::Text, JsonOption::None, false, false,
     "Stable unique delivery key. Reuse only for identical retries."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Each row narrows or widens one read, and none is required. An empty filter asks for the first 50
// personal deliveries, without history and snoozed items. agent_id does not add to that list but
// replaces it with the deliveries of a supervised agent.
constexpr FieldDef kInboxFilterFields[] = {
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Unchanged next_cursor of the previous page."},
    {"include_handled", "IncludeHandled", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "Include history and snoozed items."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Limit to one workspace."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Only this supervised agent instead of personal deliveries."},
    {"item_id", "ItemID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Read one item by receipt if still visible."},
    {"query", "Query", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Literal message or reason search."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Page size, 1 to 100, default 50."},
};

// The action decides which optional rows count: until goes with snooze, title with accept, task_id
// with attach, and recipient_id or agent_id with forward and escalate. The first four rows are
// needed for each action, so a snooze sends those four and until. The revision and the request_key
// guard different things: one shows that the item was read in its present state, the other that a
// repeated call is the same decision.
constexpr FieldDef kInboxDecisionFields[] = {
    {"item_id", "ItemID", FieldType::Text, JsonOption::None, false, false,
     "Visible delivery ID from list_inbox."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false,
     "Revision just read."},
    {"action", "Action", FieldType::Text, JsonOption::None, false, false,
     "read, presented, snooze, dismiss, decline, save, accept, attach, forward or escalate. The last four require explicit authorization."},
    {"request_key", "RequestKey", FieldType::Text, JsonOption::None, false, false,
     "Stable key for this decision. Reuse unchanged on retries."},
    {"reason", "Reason", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Private disposition reason up to 500 characters."},
    {"until", "Until", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Future RFC3339 instant for snooze."},
    {"title", "Title", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "For accept, the agreed task title visible in the same scope. The message text stays private."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "For attach, an existing task that may receive this message as a shared note."},
    {"recipient_id", "RecipientID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Destination member for forward or escalate."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Destination role instead of a member."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Two IDs choose among three targets. With neither, the settings are those of the personal inbox;
// with both, those of a supervised role; with workspace_id alone, the owner's limit on senders. A
// call that gives no changes is a read. The second flag is true for the seven limits, switches and
// day counts, where leaving a key out has to differ from giving false or 0. For example, tip_days
// 0 turns the timer off, while no tip_days asks for no change.
constexpr FieldDef kInboxSettingsFields[] = {
    {"hourly_sender_limit", "HourlySenderLimit", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "Workspace owner only. Positive message count per sending account across recipients in a rolling hour. Defaults to 60. Omit agent_id."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Supervised role in workspace_id. Omit both for your personal inbox."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "With agent_id for role preferences. Alone for the owner-managed workspace sender limit."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Use the current revision on changes. Zero for defaults."},
    {"mode", "Mode", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "immediate, digest (default) or silent. Omit all changes to read."},
    {"tips", "Tips", FieldType::Boolean, JsonOption::OmitEmpty, false, true,
     "Receive contextual product tips."},
    {"releases", "Releases", FieldType::Boolean, JsonOption::OmitEmpty, false, true,
     "Receive release announcements."},
    {"tip_days", "TipDays", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "Expire new tips after this many days. Zero disables the timer."},
    {"information_days", "InformationDays", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "Archive new information after this many days. Zero disables."},
    {"report_days", "ReportDays", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "Flag unattended new reports for escalation after this many days. Zero disables."},
    {"suggestion_days", "SuggestionDays", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "Resurface new suggestions after this many days. Zero disables."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// workspace_id is the one required key. entry_id reads a single entry in detail, task_id gives the
// agent assigned to a task, and with neither the entries come page by page. The key entry_id is
// paired with the name EntryID here but with ID in RegistryInput, so do not derive one column from
// the other.
constexpr FieldDef kRegistryQueryFields[] = {
    {"entry_id", "EntryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Read one entry with its agent instructions and visible reference documents."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace ID from list_workspaces."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Return only the agent assigned to this visible task."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Next cursor from the preceding page."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Page size, 1 to 100, default 50."},
};

// Saves an agent or a tool, and some rows fit just one of them: supervisor_id an agent, connector
// a read-only tool. Without entry_id it creates. With it the entry is replaced, so the name is
// required even when it does not change. Instructions and reference documents are the exception,
// as leaving them out preserves them. To clear them, send an empty string or []. category_id
// counts on creation alone, since an edit keeps the parent.
constexpr FieldDef kRegistryInputFields[] = {
    {"instructions", "Instructions", FieldType::Text, JsonOption::OmitEmpty, false, true,
     "Agent instructions, up to 4000 characters. Omit to preserve or pass an empty string to clear. Guidance grants no authority."},
    {"reference_document_ids", "ReferenceDocumentIDs", FieldType::TextList, JsonOption::OmitEmpty, false, false,
     "Reference documents. Up to 10 distinct IDs of active documents in this workspace. Replaces the list without granting access. Omit to preserve or pass [] to clear."},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "On creation, restrict this agent or tool to one active category from list_workspace_categories. Omit for the workspace. Edits keep the parent."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace ID from list_workspaces."},
    {"entry_id", "ID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Existing entry ID for a replacement."},
    {"name", "Name", FieldType::Text, JsonOption::None, false, false,
     "Directory name visible within its parent, 1 to 200 characters."},
    {"supervisor_id", "SupervisorID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "For an agent only. Active member account ID from list_workspace_members."},
    {"connector", "Connector", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "For a read-only tool only. Canonical HTTPS endpoint without credentials, query or fragment."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Last read revision for a replacement. Omit for creation."},
    {"paused", "Paused", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "True to stop new sessions or retire a connector. False by default."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Adds an agent to a task, or takes it off when remove is true. Both directions need the same four
// keys. The revision is that of the task and not of the agent, because it is the task that
// changes. Other agents on the task are not affected by a removal, as agent_id names a single
// role.
constexpr FieldDef kAgentAssignmentInputFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace from list_workspaces."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::None, false, false,
     "Role ID to add or remove."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::None, false, false,
     "Task ID from get_task."},
    {"task_revision", "TaskRevision", FieldType::Integer, JsonOption::None, false, false,
     "Revision of the task just read."},
    {"remove", "Remove", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "Remove only this agent from the task."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Names a role and a task within one workspace, with the same three IDs as AgentAssignmentInput.
// It has no task_revision and no remove, so a caller needs no fresh read of the task's revision
// before using it. Its own three keys are all required.
constexpr FieldDef kAgentTaskInputFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace from list_workspaces."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::None, false, false,
     "Role ID from list_registry_entries."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::None, false, false,
     "Task ID from get_task."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Pages are smaller here than in RegistryQuery: at most 50 events with 25 as the default, against
// 100 and 50. Keep that in mind when copying a limit row from one table to the other. Both IDs are
// required, so a history is read for one agent at a time.
constexpr FieldDef kAgentHistoryQueryFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Shared workspace ID."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::None, false, false,
     "Agent ID from list_registry_entries."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Next cursor from the preceding page."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Maximum events, 1 to 50, default 25."},
};

// One read with three depths. workspace_id alone lists the queues by name; queue_id adds the
// ordered projects and the next eligible task of one queue; task_id together with queue_id reads
// the journal and the stage decisions of one task. The limit counts queues, so it matters for the
// first depth. A cursor is good for the workspace it came from.
constexpr FieldDef kListProjectQueuesInputFields[] = {
    {"task_id", "TaskID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "With a queue ID, read the latest worker journal and recent stage decisions for this task in the same scope."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Workspace ID from list_workspaces."},
    {"queue_id", "QueueID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Queue ID for the ordered projects and next eligible task. Omit to list queue names."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Maximum queues, 1 to 100, default 50."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The next_cursor from the previous page with the same workspace."},
};

// Several operations share this table, each with its own rows, so workspace_id is the one own key
// that is required. Name and expected_revision save the queue, project_id with position, paused or
// remove edits an entry, assign sets both responsibilities, dispatcher handles the lease, and
// route moves a task. Four revisions must not be mixed up: those of the queue, the task, its
// latest route and the destination queue. paused depends on project_id: with it one entry is
// paused, without it the whole queue.
constexpr FieldDef kSaveProjectQueueInputFields[] = {
    {"worker_mode", "WorkerMode", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Owner policy for queue worker sessions. Use observe, solo, optional or required. Use off to restore ordinary claims."},
    {"stage", "Stage", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Create an explicit intake, work or approval stage. Omit for automatic project selection."},
    {"destination_ids", "DestinationIDs", FieldType::TextList, JsonOption::OmitEmpty, false, false,
     "Owner-defined outgoing stages in the same scope. Up to 20. Pass [] to clear."},
    {"route", "Route", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Route a task. Use enter for intake, transfer for handoff, approve or return at an approval gate, defer to wait or withdraw to end routing."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Original task ID."},
    {"task_revision", "TaskRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Current task revision."},
    {"route_revision", "RouteRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Latest route revision. Zero before the first route."},
    {"destination_id", "DestinationID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Allowed destination for transfer, approve or return."},
    {"destination_revision", "DestinationRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Revision of the destination queue."},
    {"reason", "Reason", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Record the decision, scope and evidence in up to 2000 characters. Never include secrets."},
    {"eligible_after", "EligibleAfter", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "For defer only, a future RFC3339 time."},
    {"claim_token", "ClaimToken", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Private proof for handing off a claimed task."},
    {"request_key", "RequestKey", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Unique retry key for one routing decision."},
    {"instructions", "Instructions", FieldType::Text, JsonOption::OmitEmpty, false, true,
     "Queue instructions, up to 4000 characters. Omit to preserve or pass an empty string to clear. Guidance grants no authority."},
    {"reference_document_ids", "ReferenceDocumentIDs", FieldType::TextList, JsonOption::OmitEmpty, false, false,
     "Reference documents. Up to 10 distinct IDs of active documents in this workspace. Replaces the list without granting access. Omit to preserve or pass [] to clear."},
    {"assign", "Assign", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "Assign a queue. Replace both responsibilities together. Owner only."},
    {"assignee_id", "AssigneeID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Current eligible member ID for a human assignment."},
    {"agent_id", "AgentID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Active registered agent in the same scope as the queue."},
    {"clear", "Clear", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "With assign, remove both assignments. Leaves task claims intact."},
    {"dispatcher", "Dispatcher", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Supervisor only. Acquire, renew or release a 90-second dispatch lease using acquire, renew or release."},
    {"dispatcher_token", "DispatcherToken", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Private dispatcher token for renewal or release. Never post or print it."},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "On creation, restrict the queue to one active category from list_workspace_categories. Omit for the workspace. The parent is fixed."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Workspace ID from list_workspaces."},
    {"queue_id", "QueueID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "ID from list_project_queues. Omit to create a queue."},
    {"name", "Name", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Queue name, 1 to 200 characters, unique within its parent. Required on create."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Queue revision from the last read. Required for an edit."},
    {"project_id", "ProjectID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Project from this workspace to include, move, pause or remove."},
    {"position", "Position", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Project position, starting at 1. Omit to keep its place or append a new entry."},
    {"paused", "Paused", FieldType::Boolean, JsonOption::OmitEmpty, false, true,
     "Pause or resume the named project entry, or the queue when project_id is absent."},
    {"remove", "Remove", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "Remove only the named entry. The project and its tasks are unchanged."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// An ordinary claim needs the five required keys, and the queue revision, the task and its
// revision must come from the same preview. Mixing two previews could pair a task with a queue
// state it was not offered in. worker_action turns the call into a step of a worker session, which
// uses most of the other rows. attempt_key and recovery_secret belong together: a retry repeats
// both. The secret's 128 bits make 32 hex digits, at 4 bits a digit.
constexpr FieldDef kClaimQueueTaskInputFields[] = {
    {"worker_action", "WorkerAction", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Queue worker sessions. Use preview, acquire, inspect, renew, checkpoint, reconcile, delegate, report, verify or cancel. Omit for ordinary claims."},
    {"agent_revision", "AgentRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Current revision of the queue agent."},
    {"attempt_key", "AttemptKey", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Unique retry key per attempt. Reuse it only with the original private recovery secret."},
    {"recovery_secret", "RecoverySecret", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Private random 128-bit secret as 32 lowercase hex digits. Generate and retain securely before acquiring."},
    {"worker_revision", "WorkerRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Expected journal revision for changes."},
    {"contributor", "Contributor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Unique host-reported contributor label within this attempt."},
    {"resource", "Resource", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Exclusive reservation name, such as a worktree, file or migration number."},
    {"progress", "Progress", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Objective, evidence, verification or handoff. Up to 1000 characters. Never include secrets."},
    {"route_revision", "RouteRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Latest route revision. Zero before the first route."},
    {"dispatcher_token", "DispatcherToken", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Required for an agent-managed queue. Use the active private dispatcher token."},
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::None, false, false,
     "Workspace ID from list_workspaces."},
    {"queue_id", "QueueID", FieldType::Text, JsonOption::None, false, false,
     "Queue ID from list_project_queues."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false,
     "Queue revision from the preview."},
    {"task_id", "TaskID", FieldType::Text, JsonOption::None, false, false,
     "The task in next from the same preview."},
    {"task_revision", "TaskRevision", FieldType::Integer, JsonOption::None, false, false,
     "The revision of that task from next."},
    {"lease_minutes", "LeaseMinutes", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Lease length in minutes under the work claim rules."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// The counterpart of ListLifeAreasInput for categories, with two differences. workspace_id can
// narrow the list to one shared workspace, and the limit applies to both forms of the read, the
// list of categories as well as the items of one category. With no key given, it asks for the live
// categories of each shared workspace the user belongs to.
constexpr FieldDef kListWorkspaceCategoriesInputFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "A shared workspace id from list_workspaces: only its categories. Omit for every shared workspace the user belongs to."},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Category ID from list_workspace_categories: lists the open work in that category. Omit to list the categories."},
    {"include_archived", "IncludeArchived", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true: archived categories are listed too, each marked archived. Omit for live categories only."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The next_cursor of the previous page, unchanged, with the same other arguments; omit for the first page."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Rows per page, categories or a category's items, 1 to 100. Omit or use 0 for 50."},
};

// category_id decides between creating and editing. workspace_id, private and share_with are for
// creating: an existing category already has its workspace, and its access is changed through
// set_access. share_with makes sense only together with private true. The second flag is true for
// name, position and private. Names may have 40 characters here, while a life area's name may have
// 80, so the two name rows are not copies of each other.
constexpr FieldDef kSaveWorkspaceCategoryInputFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The shared workspace to create the category in, an id from list_workspaces. Omit when editing."},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Category ID from list_workspace_categories, to rename or move that category. Omit to create one."},
    {"name", "Name", FieldType::Text, JsonOption::OmitEmpty, false, true,
     "The category's name, 1 to 40 characters, unique in its workspace ignoring case. Required to create; omitted keeps the saved name."},
    {"position", "Position", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "The category's place among the live categories of its workspace that the user sees, 1 first; the others shift. Omit to put a new one last, or to keep a category's place."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Current category revision from list_workspace_categories or a saved write, when editing; omit or 0 to create. Reread on conflict."},
    {"private", "Private", FieldType::Boolean, JsonOption::OmitEmpty, false, true,
     "On create only, and only for an owner: true creates the category private, read by the people in share_with and the owners. Change it later with set_access."},
    {"share_with", "ShareWith", FieldType::RecordList, JsonOption::OmitEmpty, false, false,
     "On create only, with private true: the people who read the new category, each at read or write, from list_workspace_members.", &AccessShare},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Has the same shape as LifeAreaArchiveInput, with a category in place of the area. The ID of an
// archived category is found by listing with include_archived, so a restore usually starts with
// that read, which also gives the revision required here.
constexpr FieldDef kWorkspaceCategoryArchiveInputFields[] = {
    {"category_id", "CategoryID", FieldType::Text, JsonOption::None, false, false,
     "Category ID from list_workspace_categories, with include_archived for an archived one."},
    {"archived", "Archived", FieldType::Boolean, JsonOption::None, false, false,
     "true archives the category; false restores it."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false,
     "Current category revision from list_workspace_categories. Reread on conflict."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Follows LifeAreaFilingInput: category_id puts the items in, clear takes them out, and a call
// gives one of the two. The category has to be of the items' own workspace, so items from two
// workspaces need two calls.
constexpr FieldDef kWorkCategoryInputFields[] = {
    {"items", "Items", FieldType::RecordList, JsonOption::None, false, false,
     "The work to put in the category or take out of it, at most 50, each kind and id once.", &WorkCategoryItemRef},
    {"category_id", "CategoryID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "A live category's ID from list_workspace_categories, of the items' own workspace. Omit with clear."},
    {"clear", "Clear", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true: take each item's category away. Omit with category_id."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// One element of WorkCategoryInput's items. Workspace is not among the kinds, as a category itself
// lies inside a workspace. A kind added here needs its list tool named in the text of id as well,
// because that is where callers learn which read gives the ID.
constexpr FieldDef kWorkCategoryItemRefFields[] = {
    {"kind", "Kind", FieldType::Text, JsonOption::None, false, false,
     "project, routine, goal or task."},
    {"id", "ID", FieldType::Text, JsonOption::None, false, false,
     "The item's ID from a read: list_projects, list_routines, list_goals or list_tasks."},
};

// private has three meanings: true, false, and left out for no change. Its second flag is true, as
// false is a real request here and not an absence. share_with holds AccessShare records because
// each person gets a level, while unshare is a plain list of texts, since taking someone off needs
// no level. To make one project private and let a colleague write to it, send one item, private
// true and one share at write. The revisions sit in the items, not beside them.
constexpr FieldDef kAccessInputFields[] = {
    {"items", "Items", FieldType::RecordList, JsonOption::None, false, false,
     "The work to change, at most 50 items of one shared workspace, each once: kind is project, routine, goal, task (a task in no project), document, template or category; id from a read; expected_revision its current revision from the same read.", &AccessItem},
    {"private", "Private", FieldType::Boolean, JsonOption::OmitEmpty, false, true,
     "true makes each item private: only the people it is shared with and the owners read it. false makes it not private: it follows its category, or the workspace, again, and keeps on its list only the people who would otherwise stop reading it. Omit to leave it as it is."},
    {"share_with", "ShareWith", FieldType::RecordList, JsonOption::OmitEmpty, false, false,
     "People to add to each item, or give another level, from list_workspace_members: level read or write. Only an owner names a view-only person at write. On work that is not private they are added to the people it follows. On a category only together with private true, or on a category already private.", &AccessShare},
    {"unshare", "Unshare", FieldType::TextList, JsonOption::OmitEmpty, false, false,
     "People to take off each item's list. Someone who created the item reads what they created even off the list."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// arguments has the type Raw because its shape is that of whichever tool is named, so no single
// record could describe it. Both keys are required. The tools that can be previewed are listed in
// the text of the first row, and a change to that set has to be made there too.
constexpr FieldDef kAccessPreviewInputFields[] = {
    {"tool", "Tool", FieldType::Text, JsonOption::None, false, false,
     "The change to preview: set_access, set_workspace_member, set_work_category, create_task, create_project, create_routine, create_goal, move_to_workspace, update_task with project_id, start_from_template or set_document_belonging."},
    {"arguments", "Arguments", FieldType::Raw, JsonOption::None, false, false,
     "The arguments you would send to that tool, exactly."},
};

// One element of AccessInput's items. The three texts are empty because the items row of
// AccessInput explains kind, id and expected_revision together; a new kind is described there.
// Each item carries its own revision, as up to 50 items in one call can have been changed at
// different times.
constexpr FieldDef kAccessItemFields[] = {
    {"kind", "Kind", FieldType::Text, JsonOption::None, false, false, ""},
    {"id", "ID", FieldType::Text, JsonOption::None, false, false, ""},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false, ""},
};

// The limit counts workspaces and not hooks, so a page with the default of 5 may hold far more
// than five hooks. This is also why its range ends at 7, much lower than in the other lists of
// this file.
constexpr FieldDef kHookListInputFields[] = {
    {"workspace_id", "WorkspaceID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "A shared workspace id from list_workspaces: only its team hooks. Omit for every workspace the user belongs to."},
    {"cursor", "Cursor", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The next_cursor of the previous page, unchanged, with the same other arguments; omit for the first page."},
    {"limit", "Limit", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "Workspaces of team per page, 1 to 7. Omit or use 0 for 5."},
};

// Adds, changes or removes one hook. Without hook_id it adds, and then moment and text are needed.
// With hook_id it changes the hook, and with remove true as well it takes it away. text and
// position have the second flag true, because leaving them out keeps the saved value. moment does
// not, since a hook never changes its moment. Positions count within one moment: the second hook
// of done has position 2, however many hooks the other moments have.
constexpr FieldDef kHookInputFields[] = {
    {"hook_id", "HookID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Hook ID from list_hooks, to change, move or remove that hook. Omit to add one."},
    {"moment", "Moment", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "done, task_created, work_opened, plan_saved or review_finished. Required to add; a hook keeps its moment."},
    {"text", "Text", FieldType::Text, JsonOption::OmitEmpty, false, true,
     "The hook in the wording the user adopted, at most 500 characters. Required to add; omitted keeps the saved text."},
    {"position", "Position", FieldType::Integer, JsonOption::OmitEmpty, false, true,
     "The hook's place among its moment's hooks, 1 first; the others shift. Omit to add it last or to keep its place."},
    {"remove", "Remove", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true removes the hook hook_id names. Omit otherwise."},
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::OmitEmpty, false, false,
     "The hook's revision from list_hooks or a saved write, with hook_id. Reread on conflict."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// Saves the interview in parts: a call sends the sections it changes and leaves the others out.
// The eight section rows have the second flag true, which tells a section left out from one that
// is given. Most sections are replaced whole, so changing one answer means sending the others of
// that section again. workflow is different and touches one workflow by its id. The first save has
// expected_revision 0 and consent true. finished comes last, once business, goals and at least one
// workflow are there.
constexpr FieldDef kBusinessInterviewInputFields[] = {
    {"expected_revision", "ExpectedRevision", FieldType::Integer, JsonOption::None, false, false,
     "The interview's revision from get_business_interview; 0 for the first save. Reread on conflict."},
    {"consent", "Consent", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true once the user agreed to the consent sentence; the first save needs it."},
    {"business", "Business", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section business whole.", &InterviewBusinessInput},
    {"week", "Week", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section week whole.", &InterviewWeekInput},
    {"workflow", "Workflow", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Adds, changes or removes one workflow.", &InterviewWorkflowInput},
    {"software", "Software", FieldType::RecordList, JsonOption::OmitEmpty, false, true,
     "Replaces the list of software whole, at most 30; [] empties it.", &InterviewSoftwareInput},
    {"channels", "Channels", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section channels whole.", &InterviewChannelsInput},
    {"ai", "AI", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section ai whole.", &InterviewAIInput},
    {"limits", "Limits", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section limits whole.", &InterviewLimitsInput},
    {"goals", "Goals", FieldType::Record, JsonOption::OmitEmpty, false, true,
     "Replaces the section goals whole.", &InterviewGoalsInput},
    {"finished", "Finished", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true marks the interview finished, after the user confirmed the summary; it needs business, a workflow and goals."},
    {"", "WorkSessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &WorkSessionArg},
};

// A section of BusinessInterviewInput that is replaced whole. No key is required, so unanswered
// questions can stay out, but a call that sends two of the three answers also replaces the third.
constexpr FieldDef kInterviewBusinessInputFields[] = {
    {"what_it_does", "WhatItDoes", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What the business does and for whom."},
    {"people", "People", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The people in it and their roles."},
    {"purchases", "Purchases", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Who decides what gets bought."},
};

// Replaced whole, like the business section. most_hours and dreaded each ask for three things but
// take them as one text, so an answer with two or four things still fits.
constexpr FieldDef kInterviewWeekInputFields[] = {
    {"rhythm", "Rhythm", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What happens every day, every week and every month."},
    {"most_hours", "MostHours", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The three things that take the most hours."},
    {"dreaded", "Dreaded", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The three things they dread."},
};

// Here the id works as it does in HookInput: without it a workflow is added, with it one is
// changed, and with remove true it is removed. The name is optional in the table because a removal
// needs just id and remove. hours_per_week is text and not a number, so that "they do not know"
// can be written down. automate is text for a similar reason: it has three answers, and leaving it
// out means unknown, which a boolean could not express.
constexpr FieldDef kInterviewWorkflowInputFields[] = {
    {"id", "ID", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The workflow's id from a read, to change or remove it; omit it to add a workflow."},
    {"remove", "Remove", FieldType::Boolean, JsonOption::OmitEmpty, false, false,
     "true removes the workflow id names."},
    {"name", "Name", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "A short name for the workflow."},
    {"trigger", "Trigger", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What starts it."},
    {"steps", "Steps", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The steps, and who does each."},
    {"tools", "Tools", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The software or paper used."},
    {"frequency", "Frequency", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "How often it happens and how long it takes each time."},
    {"hours_per_week", "HoursPerWeek", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Rough hours a week it takes, or that they do not know."},
    {"goes_wrong", "GoesWrong", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What goes wrong."},
    {"done_well", "DoneWell", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What done well looks like."},
    {"information", "Information", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The kind of information it touches, never the information itself."},
    {"automate", "Automate", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Whether they are willing to automate it: yes, supervised or no; omit while unknown."},
};

// One element of the software list. The name is required, and it is the one required key among the
// interview's nested records, since an entry without it would say nothing. There is no id, unlike
// in a workflow: the list is replaced whole, so adding a fifth program means sending all five.
constexpr FieldDef kInterviewSoftwareInputFields[] = {
    {"name", "Name", FieldType::Text, JsonOption::None, false, false,
     "The program's name."},
    {"purpose", "Purpose", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What it does for them."},
    {"monthly_cost", "MonthlyCost", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Its rough cost a month."},
};

// The answers describe how a channel is handled and not what passes through it. That is why the
// texts of phone and customer_records rule out numbers and records. Keep such a limit in the text
// when a row is added, as the type is plain text and would accept either.
constexpr FieldDef kInterviewChannelsInputFields[] = {
    {"email", "Email", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The email they use for the business."},
    {"calendar", "Calendar", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The calendar they use."},
    {"phone", "Phone", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "How the phone is handled, never a number."},
    {"texting", "Texting", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "How texting is handled."},
    {"customer_records", "CustomerRecords", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Where customer records live, never the records."},
};

// on_computer is text with the words yes, no and some. Like automate in a workflow, it is left out
// while unknown, so an open question is not stored as a no. note takes what does not fit those
// three words.
constexpr FieldDef kInterviewAIInputFields[] = {
    {"assistant", "Assistant", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Which assistant and plan they have."},
    {"on_computer", "OnComputer", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Whether an assistant may run on their computer: yes, no or some; omit while unknown."},
    {"note", "Note", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Anything they said about that."},
};

// The budget is text, so a range or a condition can be written as it was said. What never_automate
// names applies to the business as a whole, while a workflow has its own automate answer.
constexpr FieldDef kInterviewLimitsInputFields[] = {
    {"monthly_budget", "MonthlyBudget", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Their monthly budget for new tools."},
    {"never_automate", "NeverAutomate", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What must never be automated or leave the business."},
};

// One of the three parts that must be there before the interview can be marked finished, besides
// business and a workflow. Both answers are optional in the table, so that rule is not visible
// here.
constexpr FieldDef kInterviewGoalsInputFields[] = {
    {"worth_it", "WorthIt", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "What would make this clearly worth it in 30 days."},
    {"hours_back", "HoursBack", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The hours a week they want back."},
};

}  // namespace

// From here on each table becomes a record. constinit makes the compiler refuse a definition that
// would need code at startup, so other static data can point to these records without depending on
// the order of initialization. The string is the name that the tests print, and it repeats the
// variable's name; keep the two the same when renaming.
constinit const RecordDef ListLifeAreasInput{"ListLifeAreasInput", kListLifeAreasInputFields};
constinit const RecordDef SaveLifeAreaInput{"SaveLifeAreaInput", kSaveLifeAreaInputFields};
constinit const RecordDef LifeAreaArchiveInput{"LifeAreaArchiveInput", kLifeAreaArchiveInputFields};
constinit const RecordDef LifeAreaFilingInput{"LifeAreaFilingInput", kLifeAreaFilingInputFields};
// The definition that the items row of LifeAreaFilingInput already points to. Nested records may
// come after their users, because a row stores an address and does not read the record.
constinit const RecordDef LifeAreaItemRef{"LifeAreaItemRef", kLifeAreaItemRefFields};
constinit const RecordDef InboxDelivery{"InboxDelivery", kInboxDeliveryFields};
constinit const RecordDef InboxFilter{"InboxFilter", kInboxFilterFields};
constinit const RecordDef InboxDecision{"InboxDecision", kInboxDecisionFields};
constinit const RecordDef InboxSettings{"InboxSettings", kInboxSettingsFields};
constinit const RecordDef RegistryQuery{"RegistryQuery", kRegistryQueryFields};
constinit const RecordDef RegistryInput{"RegistryInput", kRegistryInputFields};
constinit const RecordDef AgentAssignmentInput{"AgentAssignmentInput", kAgentAssignmentInputFields};
constinit const RecordDef AgentTaskInput{"AgentTaskInput", kAgentTaskInputFields};
constinit const RecordDef AgentHistoryQuery{"AgentHistoryQuery", kAgentHistoryQueryFields};
constinit const RecordDef ListProjectQueuesInput{"ListProjectQueuesInput", kListProjectQueuesInputFields};
constinit const RecordDef SaveProjectQueueInput{"SaveProjectQueueInput", kSaveProjectQueueInputFields};
constinit const RecordDef ClaimQueueTaskInput{"ClaimQueueTaskInput", kClaimQueueTaskInputFields};
constinit const RecordDef ListWorkspaceCategoriesInput{"ListWorkspaceCategoriesInput", kListWorkspaceCategoriesInputFields};
// Refers to AccessShare through its share_with row. That record is not among the definitions here
// and not in kAreaNested either, so its fields are not counted with this group.
constinit const RecordDef SaveWorkspaceCategoryInput{"SaveWorkspaceCategoryInput", kSaveWorkspaceCategoryInputFields};
constinit const RecordDef WorkspaceCategoryArchiveInput{"WorkspaceCategoryArchiveInput", kWorkspaceCategoryArchiveInputFields};
constinit const RecordDef WorkCategoryInput{"WorkCategoryInput", kWorkCategoryInputFields};
constinit const RecordDef WorkCategoryItemRef{"WorkCategoryItemRef", kWorkCategoryItemRefFields};
constinit const RecordDef AccessInput{"AccessInput", kAccessInputFields};
constinit const RecordDef AccessPreviewInput{"AccessPreviewInput", kAccessPreviewInputFields};
constinit const RecordDef AccessItem{"AccessItem", kAccessItemFields};
constinit const RecordDef HookListInput{"HookListInput", kHookListInputFields};
constinit const RecordDef HookInput{"HookInput", kHookInputFields};
// Refers to the eight interview records that follow, one for each section row. A new section needs
// three things: a row in this record's table, a record of its own, and an entry in kAreaNested.
constinit const RecordDef BusinessInterviewInput{"BusinessInterviewInput", kBusinessInterviewInputFields};
constinit const RecordDef InterviewBusinessInput{"InterviewBusinessInput", kInterviewBusinessInputFields};
constinit const RecordDef InterviewWeekInput{"InterviewWeekInput", kInterviewWeekInputFields};
constinit const RecordDef InterviewWorkflowInput{"InterviewWorkflowInput", kInterviewWorkflowInputFields};
constinit const RecordDef InterviewSoftwareInput{"InterviewSoftwareInput", kInterviewSoftwareInputFields};
constinit const RecordDef InterviewChannelsInput{"InterviewChannelsInput", kInterviewChannelsInputFields};
constinit const RecordDef InterviewAIInput{"InterviewAIInput", kInterviewAIInputFields};
constinit const RecordDef InterviewLimitsInput{"InterviewLimitsInput", kInterviewLimitsInputFields};
constinit const RecordDef InterviewGoalsInput{"InterviewGoalsInput", kInterviewGoalsInputFields};

namespace {
// The 25 records that stand on their own as inputs. Defining a record does not add it here, and
// the tests over all families see just what is listed. They also check totals of 112 input records
// and 624 fields, so a new entry or row changes those numbers. Of the 25, the 17 that embed
// WorkSessionArg are part of the 84 counted there, and the other 8 are reads or previews.
constexpr const RecordDef* kAreaInputs[] = {
    &ListLifeAreasInput,
    &SaveLifeAreaInput,
    &LifeAreaArchiveInput,
    &LifeAreaFilingInput,
    &InboxDelivery,
    &InboxFilter,
    &InboxDecision,
    &InboxSettings,
    &RegistryQuery,
    &RegistryInput,
    &AgentAssignmentInput,
    &AgentTaskInput,
    &AgentHistoryQuery,
    &ListProjectQueuesInput,
    &SaveProjectQueueInput,
    &ClaimQueueTaskInput,
    &ListWorkspaceCategoriesInput,
    &SaveWorkspaceCategoryInput,
    &WorkspaceCategoryArchiveInput,
    &WorkCategoryInput,
    &AccessInput,
    &AccessPreviewInput,
    &HookListInput,
    &HookInput,
    &BusinessInterviewInput,
};
// The 11 records that appear inside an input and are not sent alone. None of them embeds
// WorkSessionArg, as the input around them carries it. A record belongs in one of the two lists:
// in both, it would be counted twice, once among the 112 inputs and once among the 20 nested
// records.
constexpr const RecordDef* kAreaNested[] = {
    &LifeAreaItemRef,
    &WorkCategoryItemRef,
    &AccessItem,
    &InterviewBusinessInput,
    &InterviewWeekInput,
    &InterviewWorkflowInput,
    &InterviewSoftwareInput,
    &InterviewChannelsInput,
    &InterviewAIInput,
    &InterviewLimitsInput,
    &InterviewGoalsInput,
};
}  // namespace

// Returns a view of the static list, not a copy. It stays valid for the whole run, and the caller
// frees nothing.
std::span<const RecordDef* const> areaInputRecords() { return kAreaInputs; }
// Works like areaInputRecords. The two are kept apart so that the totals of inputs and of nested
// records can be checked separately.
std::span<const RecordDef* const> areaNestedRecords() { return kAreaNested; }

}  // namespace velkin::core::records
