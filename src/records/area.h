// Tool input records of the area, inbox, registry, queue, category, access, hook and interview nouns.
#pragma once

#include <span>

#include "records/record.h"
#include "records/shared.h"

namespace velkin::core::records {

extern const RecordDef ListLifeAreasInput;
extern const RecordDef SaveLifeAreaInput;
extern const RecordDef LifeAreaArchiveInput;
extern const RecordDef LifeAreaFilingInput;
extern const RecordDef LifeAreaItemRef;
extern const RecordDef InboxDelivery;
extern const RecordDef InboxFilter;
extern const RecordDef InboxDecision;
extern const RecordDef InboxSettings;
extern const RecordDef RegistryQuery;
extern const RecordDef RegistryInput;
extern const RecordDef AgentAssignmentInput;
extern const RecordDef AgentTaskInput;
extern const RecordDef AgentHistoryQuery;
extern const RecordDef ListProjectQueuesInput;
extern const RecordDef SaveProjectQueueInput;
extern const RecordDef ClaimQueueTaskInput;
extern const RecordDef ListWorkspaceCategoriesInput;
extern const RecordDef SaveWorkspaceCategoryInput;
extern const RecordDef WorkspaceCategoryArchiveInput;
extern const RecordDef WorkCategoryInput;
extern const RecordDef WorkCategoryItemRef;
extern const RecordDef AccessInput;
extern const RecordDef AccessPreviewInput;
extern const RecordDef AccessItem;
extern const RecordDef HookListInput;
extern const RecordDef HookInput;
extern const RecordDef BusinessInterviewInput;
extern const RecordDef InterviewBusinessInput;
extern const RecordDef InterviewWeekInput;
extern const RecordDef InterviewWorkflowInput;
extern const RecordDef InterviewSoftwareInput;
extern const RecordDef InterviewChannelsInput;
extern const RecordDef InterviewAIInput;
extern const RecordDef InterviewLimitsInput;
extern const RecordDef InterviewGoalsInput;

// The input records of these nouns in their fixed order.
std::span<const RecordDef* const> areaInputRecords();
// The records of these nouns used only inside others: item references, access items, interview sections.
std::span<const RecordDef* const> areaNestedRecords();

}  // namespace velkin::core::records
