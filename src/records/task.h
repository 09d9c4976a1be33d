// Tool input records of the profile, setup, task and statuses nouns.
#pragma once

#include <span>

#include "records/record.h"
#include "records/shared.h"

namespace velkin::core::records {

extern const RecordDef ProfileInput;
extern const RecordDef ClaimWorkInput;
extern const RecordDef ReleaseClaimInput;
extern const RecordDef TaskSearchInput;
extern const RecordDef CreateTaskInput;
extern const RecordDef TaskEditInput;
extern const RecordDef TaskStatusInput;
extern const RecordDef TaskArchiveInput;
extern const RecordDef AssigneesInput;
extern const RecordDef MoveInput;
extern const RecordDef TaskStatusQuery;
extern const RecordDef TaskStatusCreateInput;
extern const RecordDef TaskStatusUpdateInput;
extern const RecordDef TaskStatusDeleteInput;

// The input records of these nouns in their fixed order, the work-session record first (on its own it
// is the input of setup complete).
std::span<const RecordDef* const> taskInputRecords();
// Records of these nouns used only inside others; none so far.
std::span<const RecordDef* const> taskNestedRecords();

}  // namespace velkin::core::records
