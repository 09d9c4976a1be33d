/*
 * Describes, as compile-time tables, what a caller may send for daily plans, task completions,
 * evening reviews and the journal. Each FieldDef table is wrapped in a named RecordDef, and two
 * lists of pointers to those records are handed out through spans, so data runs one way: entry,
 * table, record, list, reader. An entry with no option is required, OmitEmpty marks an optional
 * one, and OmitZero comes together with patch for values that may stay as saved. The records that
 * write also embed WorkSessionArg, while the two queries do not. Ranges and formats are
 * description text here, not values that the tables check.
 */
#include "records/plan.h"

#include "records/common_fields.h"
#include "records/shared.h"

namespace velkin::core::records {

namespace {

// Fields that several of these records hold word for word.
constexpr FieldDef reviewDateField = {
    .key = "date", .member = "Date", .type = FieldType::Text,
    .description = "Explicit YYYY-MM-DD review day."};
// The edit, archive and privacy tables copy this entry by value at compile time, so a change of
// wording here reaches all three.
constexpr FieldDef entryIDField = {
    .key = "entry_id", .member = "EntryID", .type = FieldType::Text,
    .description = "Owned entry ID from a saved read."};
// Used by the same three tables. The number is the revision the caller last read: if it holds 4
// and the entry is now at 5, the write is a conflict, and the entry must be read again before
// another try.
constexpr FieldDef entryRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current entry revision. Reread on conflict."};

// The intentions entry has no option, so it is required even when the list is empty, because an
// empty list is the instruction to clear the date. The list is the whole set, not an addition:
// with three intentions saved, sending one leaves one. Intention is declared in the header but
// defined further down, which is enough here because a constexpr table needs only its address.
constexpr FieldDef planInputFields[] = {
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .description = "Explicit local calendar date in YYYY-MM-DD format."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Revision returned by get_daily_plan; 0 for a new plan."},
    {.key = "intentions", .member = "Intentions", .type = FieldType::RecordList,
     .description = "Complete adopted ordered set of up to ten intentions. Empty clears this date's plan.",
     .nested = &Intention},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Reached through the intentions list of PlanInput. It has no date, revision or work session of
// its own, since those are given once for the whole plan. Without task_id an intention is just its
// title, tied to no task.
constexpr FieldDef intentionFields[] = {
    {.key = "title", .member = "Title", .type = FieldType::Text,
     .description = "Human-chosen outcome or intention, 1 to 200 characters."},
    {.key = "task_id", .member = "TaskID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional existing task ID from an authorized read."},
};

// Neither date nor task_id is marked required, because either one is enough and a single entry
// cannot express that; the rule is carried by the descriptions. workspace_id and
// include_out_of_reach narrow or widen a read but do not stand in for them. include_undated
// matters when a date is given, as task_id alone already returns undated facts. A limit of 0 means
// the default of 50, not an empty page.
constexpr FieldDef completionQueryFields[] = {
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Explicit YYYY-MM-DD work date. Supply date or task_id (or both)."},
    {.key = "task_id", .member = "TaskID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Owned task ID; without date returns its history including undated facts."},
    {.key = "include_undated", .member = "IncludeUndated", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include undated facts alongside the selected date."},
    {.key = "include_withdrawn", .member = "IncludeWithdrawn", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include withdrawn facts to reconcile or correct them."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum 1 to 100; omit or 0 for 50. has_more says more matched: pass next_cursor as cursor for the next page."},
    pageCursorField,
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only facts on tasks in this workspace, an id from list_workspaces; a date or task_id is still required."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list the user's own facts on tasks in workspaces they left or that are archived; a date or task_id is still required. Also lists their own facts on tasks they no longer read in workspaces they still belong to, which completions_hidden counts on a read without this flag; a fact there on a task they did not create keeps its id and dates only."},
};

// expected_revision is the revision of the task, as no completion exists yet to have one.
// request_key ties retries together: a second call is a retry when key, task and date all match
// the first, so the same key with the next day's date is not one.
constexpr FieldDef completionReportInputFields[] = {
    {.key = "task_id", .member = "TaskID", .type = FieldType::Text,
     .description = "Owned task ID."},
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .description = "Explicit YYYY-MM-DD day the person reports completing this work."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current task revision for a new report."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique report key (1-128 characters). Reuse same key/task/date for retries."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The revision here belongs to the completion, not the task: with the task at 7 and the completion
// at 2, the caller sends 2. Both changes are patches because omission must differ from a real
// value. Omitting withdrawn keeps the state, while false restores the fact; omitting date keeps
// the day, while null removes it.
constexpr FieldDef completionCorrectionInputFields[] = {
    {.key = "completion_id", .member = "CompletionID", .type = FieldType::Text,
     .description = "Owned completion ID from a read."},
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Corrected YYYY-MM-DD date; null makes it undated; omission preserves."},
    {.key = "withdrawn", .member = "Withdrawn", .type = FieldType::Boolean,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "True withdraws an incorrect fact; false restores. Omission preserves."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current completion revision (not task revision)."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Six patches between a required date and revision, so a call can save one part and leave the
// other five alone. Each part is replaced whole, never appended to. The window depends on the
// adjustment: clearing the adjustment clears the window too, but clearing the window keeps the
// adjustment. For a review on the 10th a window may start on the 9th and end on the 24th at the
// outer limits, but those are 16 days, so the cap of 14 allows the 9th to the 22nd or the 11th to
// the 24th. The tests pin the order of these keys.
constexpr FieldDef reviewInputFields[] = {
    reviewDateField,
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current review revision; 0 creates an unfinished review."},
    {.key = "human_reflection", .member = "HumanReflection", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "The person's own words, up to 4000 characters, separate from agent interpretation. Replaces the saved reflection, never appends: send the whole of what the person has said so far. null clears; omitted preserves."},
    {.key = "agent_assessment", .member = "AgentAssessment", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Clearly agent-authored interpretation, up to 3000 characters. null clears; omitted preserves."},
    {.key = "questions", .member = "Questions", .type = FieldType::TextList,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "The questions you actually asked, up to 20, 350 characters each, so another chat does not ask them again; the list replaces the saved one. null or an empty list clears; omitted preserves."},
    {.key = "mood", .member = "Mood", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Only when the person states it: low, down, neutral, good or great. When they name a feeling outside the five, offer the five and save only the one they choose. null clears; omitted preserves."},
    {.key = "adjustment", .member = "Adjustment", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "The one choice the person explicitly adopted, in their exact wording, up to 500 characters. null withdraws it and its window; omitted preserves. Never save a proposal."},
    {.key = "adjustment_window", .member = "AdjustmentWindow", .type = FieldType::Record,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Optional inclusive days the adopted choice applies, only from clear human wording: from no earlier than the day before the review, through no later than fourteen days after it, at most fourteen days. Requires an adjustment in this call or already saved. null clears the window; omitted preserves.",
     .nested = &Window},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Finishing is kept apart from saving: ReviewInput creates an unfinished review and has no entry
// that finishes it. The review must already be saved, so unlike there, revision 0 is not offered
// as a way to create one.
constexpr FieldDef reviewTransitionInputFields[] = {
    reviewDateField,
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current saved review revision."},
    {.key = "action", .member = "Action", .type = FieldType::Text,
     .description = "finish or reopen, only on the person's word."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// There is no expected_revision because nothing exists yet to conflict with; request_key is what
// links a retry to the first attempt. prompt and trigger can be set only here, which is why the
// edit table has no entry for either. entry_date may be left out only while the saved timezone is
// known, since today is worked out from it.
constexpr FieldDef journalCreateInputFields[] = {
    {.key = "entry_date", .member = "EntryDate", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The civil day the entry is about, YYYY-MM-DD. Omit to use the saved timezone's today; an unknown timezone requires an explicit date."},
    {.key = "body", .member = "Body", .type = FieldType::Text,
     .description = "The person's own words, 1 to 4000 characters. Never ghost-written; wording they explicitly accepted is acceptable. A [[Title]] in the body is the person's own pointer to a document they can read by that exact title: it shows nothing to anyone else and gives nobody access; at most 50 are kept."},
    {.key = "mood", .member = "Mood", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional, only when the person states it: low, down, neutral, good or great. Never requested."},
    {.key = "prompt", .member = "Prompt", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional eliciting question, up to 1000 characters. Immutable after creation."},
    {.key = "trigger", .member = "Trigger", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional light reference to the moment that prompted the entry, up to 200 characters. Immutable after creation."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this capture, 1 to 128 characters. Reuse exactly on retries; use a new key for a new entry."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Both bounds are inclusive and test the day an entry is about: from the 3rd through the 5th
// covers three days, and finds an entry about the 4th that was written on the 6th. Every entry is
// optional, so a call with no arguments is valid, unlike CompletionQuery.
constexpr FieldDef journalQueryFields[] = {
    {.key = "from", .member = "From", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Inclusive lower bound YYYY-MM-DD on entry_date, the day an entry is about, not when it was written."},
    {.key = "through", .member = "Through", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Inclusive upper bound YYYY-MM-DD on entry_date."},
    {.key = "query", .member = "Query", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Literal case-insensitive search over the body, at most 200 characters."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include archived entries; default false."},
    pageLimitField,
    pageCursorField,
};

// The patch flag does not by itself mean that null is accepted. null clears mood, but body cannot
// be cleared, and entry_date offers only a corrected day or omission. A changed body is sent
// whole, so it must again fit 1 to 4000 characters.
constexpr FieldDef journalEditInputFields[] = {
    entryIDField,
    {.key = "body", .member = "Body", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Replacement words, 1 to 4000 characters. Omitted preserves; cannot be cleared. A [[Title]] in the body is the person's own pointer to a document they can read by that exact title: it shows nothing to anyone else and gives nobody access; at most 50 are kept."},
    {.key = "mood", .member = "Mood", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "low, down, neutral, good or great. null clears; omitted preserves."},
    {.key = "entry_date", .member = "EntryDate", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Corrected YYYY-MM-DD day the entry is about. Omitted preserves."},
    entryRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// archived has no option, so the caller must state true or false. A left-out value therefore does
// not pass for a request to restore.
constexpr FieldDef journalArchiveInputFields[] = {
    entryIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True to archive, false to restore. Nothing is deleted; privacy is unchanged."},
    entryRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Required for the same reason as archived: false is an instruction, to share the entry again.
// Privacy and archiving are separate records with separate flags, so changing one does not touch
// the other.
constexpr FieldDef journalPrivacyInputFields[] = {
    entryIDField,
    {.key = "private", .member = "Private", .type = FieldType::Boolean,
     .description = "True omits the entry from automatic morning and evening context (counted, never hidden from direct reads); false shares it again."},
    entryRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

}  // namespace

// A const object at namespace scope has internal linkage unless it was declared extern first, so
// these definitions rely on the header included above; without it other files could not link to
// them. constinit makes the compiler reject a definition that would need code to run at startup,
// so the records can be used during the static initialization of other files.
constinit const RecordDef PlanInput{"PlanInput", planInputFields};
// Its address is already stored in the plan table above, so it must remain one object with this
// name and not become a copy.
constinit const RecordDef Intention{"Intention", intentionFields};
// The string is the name by which checks report a record: the work session test expects
// CompletionQuery and JournalQuery as text. Keep it equal to the identifier.
constinit const RecordDef CompletionQuery{"CompletionQuery", completionQueryFields};
constinit const RecordDef CompletionReportInput{"CompletionReportInput", completionReportInputFields};
constinit const RecordDef CompletionCorrectionInput{"CompletionCorrectionInput", completionCorrectionInputFields};
constinit const RecordDef ReviewInput{"ReviewInput", reviewInputFields};
constinit const RecordDef ReviewTransitionInput{"ReviewTransitionInput", reviewTransitionInputFields};
constinit const RecordDef JournalCreateInput{"JournalCreateInput", journalCreateInputFields};
constinit const RecordDef JournalQuery{"JournalQuery", journalQueryFields};
constinit const RecordDef JournalEditInput{"JournalEditInput", journalEditInputFields};
constinit const RecordDef JournalArchiveInput{"JournalArchiveInput", journalArchiveInputFields};
constinit const RecordDef JournalPrivacyInput{"JournalPrivacyInput", journalPrivacyInputFields};

namespace {

// A record that is defined but not listed here is not returned by planInputRecords, and so escapes
// the checks that walk that list. Order counts too, as the tests compare names in sequence. The
// unnamed namespace lets another source file use the same array name without a clash.
constexpr const RecordDef* inputRecords[] = {
    &PlanInput, &CompletionQuery, &CompletionReportInput, &CompletionCorrectionInput, &ReviewInput,
    &ReviewTransitionInput, &JournalCreateInput, &JournalQuery, &JournalEditInput, &JournalArchiveInput,
    &JournalPrivacyInput,
};

// Holds the nested records defined in this file. Window and WorkSessionArg are also referred to by
// the tables, but they are defined elsewhere and are not listed.
constexpr const RecordDef* nestedRecords[] = {
    &Intention,
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// have nothing to free.
std::span<const RecordDef* const> planInputRecords() { return inputRecords; }
std::span<const RecordDef* const> planNestedRecords() { return nestedRecords; }

}  // namespace velkin::core::records
