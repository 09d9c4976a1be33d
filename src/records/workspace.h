// Input records of shared workspaces, work sessions, notes and memories.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

extern const RecordDef WorkspaceQuery;          // list_workspaces
extern const RecordDef CreateWorkspaceInput;    // create_workspace
extern const RecordDef WorkspaceEditInput;      // update_workspace
extern const RecordDef WorkspaceArchiveInput;   // set_workspace_archived
extern const RecordDef LoopFormatInput;         // set_workspace_loop_format
extern const RecordDef TeamHookInput;           // set_workspace_hook
extern const RecordDef InvitationInput;         // create_workspace_invitation
extern const RecordDef RevokeInvitationInput;   // revoke_workspace_invitation
extern const RecordDef JoinInput;               // join_workspace
extern const RecordDef MemberQuery;             // list_workspace_members
extern const RecordDef SetMemberInput;          // set_workspace_member
extern const RecordDef WorkspaceActivityQuery;  // list_workspace_activity
extern const RecordDef ActivitySeenInput;       // mark_workspace_activity_seen
extern const RecordDef WorkspaceActivityMark;   // nested
extern const RecordDef OpenWorkInput;           // open_work
extern const RecordDef WorkSessionQuery;        // get_work_session
extern const RecordDef AddNoteInput;            // add_note
extern const RecordDef NoteQuery;               // list_notes
extern const RecordDef NoteEditInput;           // update_note
extern const RecordDef NoteArchiveInput;        // set_note_archived
extern const RecordDef MemorySaveInput;         // save_memory
extern const RecordDef MemoryQuery;             // list_memories
extern const RecordDef MemoryContextInput;      // get_memory_context
extern const RecordDef MemoryUpdateInput;       // update_memory
extern const RecordDef MemoryConfirmInput;      // confirm_memory
extern const RecordDef MemoryForgetInput;       // forget_memory
extern const RecordDef MemoryPortraitInput;     // save_memory_portrait

// The records in their order: the tool inputs, and the records nested in them.
std::span<const RecordDef* const> workspaceInputRecords();
std::span<const RecordDef* const> workspaceNestedRecords();

}  // namespace velkin::core::records
