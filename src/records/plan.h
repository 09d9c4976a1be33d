// Input records of the daily plan, task completions, the evening review and the journal.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

extern const RecordDef PlanInput;                  // save_daily_plan
extern const RecordDef Intention;                  // nested
extern const RecordDef CompletionQuery;            // list_task_completions
extern const RecordDef CompletionReportInput;      // report_task_completion
extern const RecordDef CompletionCorrectionInput;  // correct_task_completion
extern const RecordDef ReviewInput;                // save_evening_review
extern const RecordDef ReviewTransitionInput;      // transition_evening_review
extern const RecordDef JournalCreateInput;         // create_journal_entry
extern const RecordDef JournalQuery;               // list_journal_entries
extern const RecordDef JournalEditInput;           // update_journal_entry
extern const RecordDef JournalArchiveInput;        // set_journal_entry_archived
extern const RecordDef JournalPrivacyInput;        // set_journal_entry_privacy

// The records in their order: the tool inputs, and the records nested in them.
std::span<const RecordDef* const> planInputRecords();
std::span<const RecordDef* const> planNestedRecords();

}  // namespace velkin::core::records
