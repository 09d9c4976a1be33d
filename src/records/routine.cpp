/*
 * Constant tables that describe the inputs of the routine, routine step and goal tools. Each
 * FieldDef array lists a record's keys in encoding order with their type, write option and
 * description, and a RecordDef further down pairs the array with the record's name. The generic
 * record code reads these tables to decode and encode, so changing a type, an option or the order
 * of entries changes the JSON. Ranges, formats and rules between fields stand only in the
 * description texts; the tables hold nothing that checks them. Two lists at the end hand out the
 * records, split into whole inputs and records nested in others.
 */
#include "records/routine.h"

#include "records/common_fields.h"
#include "records/shared.h"

namespace velkin::core::records {

namespace {

// Fields that several of these records hold word for word.
constexpr FieldDef routineIDField = {
    .key = "routine_id", .member = "RoutineID", .type = FieldType::Text,
    .description = "Routine ID from list_routines or a saved write."};
// Used by both the routine edit and the goal edit. Being a patch, it keeps three cases apart:
// omitted (the key is not written), null (written as null, meaning clear) and a text, the empty
// one included. A plain field would leave its old value on null and lose the request to clear.
constexpr FieldDef newDescriptionField = {
    .key = "description", .member = "Description", .type = FieldType::Text,
    .option = JsonOption::OmitZero, .patch = true,
    .description = "New description, at most 4000 characters. null clears; omitted preserves."};
// Shared by the routine edit, archive and pause records. It has no option, so it is always
// written, as 0 when never given. The step records do not use it, because theirs is the revision
// of the step and not of the routine.
constexpr FieldDef routineRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current routine revision. Reread on conflict."};
// Shared by the pause and step turns records. An empty text is left out when encoding, so it reads
// the same as a date never given.
constexpr FieldDef todayDateField = {
    .key = "date", .member = "Date", .type = FieldType::Text,
    .option = JsonOption::OmitEmpty,
    .description = "Today's civil date YYYY-MM-DD; required only when no timezone is saved."};
// Required in the step archive and step turns records. The verdict and step save records declare
// their own step_id: the first with a different description, the second as optional, since leaving
// it out there means create.
constexpr FieldDef stepIDField = {
    .key = "step_id", .member = "StepID", .type = FieldType::Text,
    .description = "Step ID from list_routines or a saved write."};
// Required, so the goal edit, archive and links records write it even when it was never given, as
// the empty text.
constexpr FieldDef goalIDField = {
    .key = "goal_id", .member = "GoalID", .type = FieldType::Text,
    .description = "Goal ID from list_goals, a context or a saved write."};
// The same key, member and type as routineRevisionField; only the description differs. Picking the
// wrong one compiles and decodes alike, and the mistake would show in the description alone.
constexpr FieldDef goalRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current goal revision. Reread on conflict."};

// Each field spelled out here is omitempty, so false, 0 and the empty text are dropped on encoding
// and equal "not given". That fits the descriptions: limit 0 means the default of 50, and the
// flags default to false. Fields that depend on each other, such as history_from with
// history_through and routine_id, are not tied together by the table, so an object with
// history_from alone decodes without a failure. Unlike the records that change something, this one
// embeds no WorkSessionArg.
constexpr FieldDef routineQueryFields[] = {
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Civil day YYYY-MM-DD for step statuses. Omit for today in the saved timezone; an unknown timezone leaves statuses empty."},
    {.key = "routine_id", .member = "RoutineID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only this routine; an archived routine is returned by its ID."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include archived routines and archived steps, labeled archived; default false."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum routines, 1 to 100. Omit or use 0 for 50. has_more says more matched: pass next_cursor as cursor for the next page."},
    pageCursorField,
    {.key = "history_from", .member = "HistoryFrom", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Inclusive first day YYYY-MM-DD of a verdict history read; give with history_through and routine_id."},
    {.key = "history_through", .member = "HistoryThrough", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Inclusive last day YYYY-MM-DD of a verdict history read, on or after history_from; needs routine_id; at most the 92 most recent days are read. A step done several times a day, or a day that still holds several of its rounds, lists round_days instead, one row a day with its rounds done, whether a skip settled the day, and the first and last round's time; a read of one day (history_from equal to history_through) also lists each of its rounds as a verdict with its round."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only routines in this workspace, an ID from list_workspaces; a workspace the user is not in gives an empty page. Omit for every routine the user can see."},
    {.key = "assignment", .member = "Assignment", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "mine: the user's Personal routines and shared routines assigned to them; unassigned: shared routines with no assignee; anyone (the default) adds no filter. A routine's own assignees count, never its steps': a step assigned to the user does not make its routine theirs. A routine read with include_out_of_reach is never mine."},
    {.key = "assigned_to", .member = "AssignedTo", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only routines assigned to this member, an account_id from list_workspace_members: with it, answer which routines a member is responsible for. For the user's own id it lists the routines assigned to them and not their Personal routines, which assignment mine includes. Not with assignment mine or unassigned. An account the user shares no workspace with gives an empty page."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list the routines the user created and no longer reads, in workspaces they left, were removed from or that are archived (labeled by workspace_access) or still belong to, with statuses_unavailable true and, in history, only the verdicts the user recorded; without routine_id the result also carries former_verdicts: the user's days on routines they did not create and no longer read, with no routine or step name, and their days that were cleared or that a teammate recorded again, each with the user's own note and never a teammate's status, name or time. Default false."},
    {.key = "include_withdrawn", .member = "IncludeWithdrawn", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "With history_from and history_through only: also list cleared verdicts, each with state cleared and, when the clear was attributed, cleared_by and cleared_at. On a step done several times a day, cleared rounds are listed only on a read of one day. On a routine that reads statuses_unavailable it adds nothing: the user's cleared days are in former_verdicts. Default false."},
    {.key = "former_verdicts_cursor", .member = "FormerVerdictsCursor", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The next_former_verdicts_cursor of the previous read, unchanged, to continue former_verdicts: only with include_out_of_reach and without routine_id. former_verdicts holds a page of the user's own days, newest day first; while former_verdicts_has_more is true, repeat the read with this cursor and the same other arguments to get the rows that follow, so that every day of the user's is read."},
};

// name and request_key are the required fields spelled out here, written as empty texts when
// unset. steps takes its elements from RoutineStepFields, whose fields are all optional patches,
// so an element {} decodes without a failure and is written back as {}; that a new step needs a
// name and a period is stated in its descriptions only. An empty steps list is left out on
// encoding.
constexpr FieldDef createRoutineInputFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "Routine name, 1 to 200 characters."},
    {.key = "description", .member = "Description", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional routine context, at most 4000 characters, including clearly named sections for standing step details."},
    {.key = "steps", .member = "Steps", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "Optional steps, at most 30, each with its own schedule.",
     .nested = &RoutineStepFields},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this creation, 1 to 128 characters. Reuse exactly on retries; use a new key for a new routine."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Omit for the user's Personal workspace. A shared workspace ID from list_workspaces places the routine there, where every member but a viewer reads and changes it unless it is made private or filed in a private category: only when the user names that workspace or asks for a routine the team shares."},
    newWorkPrivateField,
    newWorkShareWithField,
    newWorkCategoryField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The patch fields can hold null even where the description says the value cannot be cleared:
// "name":null decodes without a failure, leaves state Null and is written back as null. step_order
// is a plain list, so [] and no key look the same once encoded. As described, step_order C, A on
// steps A, B, C, D swaps the slots of the two named steps and gives C, B, A, D.
constexpr FieldDef routineEditInputFields[] = {
    routineIDField,
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New name, 1 to 200 characters. Omitted preserves; cannot be cleared."},
    newDescriptionField,
    {.key = "step_order", .member = "StepOrder", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "2 to 30 unique live step IDs of this routine in the desired order; they exchange their existing slots and omitted steps keep theirs."},
    routineRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// archived carries no option, because false is an instruction here: it restores. With OmitEmpty,
// {"routine_id":"r","archived":false,"expected_revision":3} would lose its archived key when
// written. A missing archived also encodes as false, so telling "not given" from "restore" takes
// the field's state, not the encoded text.
constexpr FieldDef routineArchiveInputFields[] = {
    routineIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives a routine the person is done with for good; false restores it. Steps, verdicts and pauses are untouched."},
    routineRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// paused is always written for the same reason as archived above: false means resume. resumes_on
// names the first day the routine is due again, so a pause with resumes_on on the 10th has the 9th
// as its last day. Both dates are omitempty, so an empty text stands for a date left out.
constexpr FieldDef routinePauseInputFields[] = {
    routineIDField,
    {.key = "paused", .member = "Paused", .type = FieldType::Boolean,
     .description = "True pauses from today or adjusts the pending resume date; false resumes."},
    {.key = "resumes_on", .member = "ResumesOn", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The EXCLUSIVE resume date YYYY-MM-DD, the first day the routine is due again. Pausing: after today, omit for indefinite. Resuming: today or later, omit for today."},
    todayDateField,
    routineRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The record is itself called RoutineStepFields, hence the doubled word in the array's name. It is
// used in two ways: as the element of steps when a routine is created, and embedded in the step
// save record. Every field is an omitzero patch, so one table serves creating and editing, and a
// given zero survives: "sort_order":0 and "by_agent":false are written back. A value of the wrong
// type in a patch ends the decoding, so the keys after it go unread. By the descriptions, month
// with scheduled_days [5] and monthly_ordinal -1 is the last Friday, and month_day 31 falls on 30
// April.
constexpr FieldDef routineStepFieldsFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Step name, 1 to 500 characters. Required to create."},
    {.key = "period", .member = "Period", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Recurrence period the quota resets on: day, week, month or year. Required to create."},
    {.key = "times_per_period", .member = "TimesPerPeriod", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "How many times within each period (3 with week = three times a week; 3 with day = three rounds a day); at most 96 for day, 7 for week, 28 for month and 365 for year. Defaults to 1."},
    {.key = "scheduled_days", .member = "ScheduledDays", .type = FieldType::IntegerList,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Weekday pins 0=Sunday to 6=Saturday for a week step, or the one weekday of a monthly_ordinal step. null or an empty list clears (an unpinned quota anywhere in the period)."},
    {.key = "time_of_day", .member = "TimeOfDay", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Optional HH:MM (24-hour) time that orders the day's list. null clears."},
    {.key = "interval_periods", .member = "IntervalPeriods", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Recur every N periods, 1 to 90 (2 with week = every other week). Defaults to 1; cannot be cleared."},
    {.key = "monthly_ordinal", .member = "MonthlyOrdinal", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Nth weekday of a month step: 1 to 5, or -1 for the last; needs period month and exactly one scheduled_days weekday. null clears."},
    {.key = "month_day", .member = "MonthDay", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Calendar day 1 to 31 of a month step, landing on the month's last day in shorter months; no scheduled_days or monthly_ordinal. null clears."},
    {.key = "anchor_date", .member = "AnchorDate", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Inclusive first eligible date YYYY-MM-DD and the phase of an every-N-periods cycle. Defaults to today in the saved timezone; cannot be cleared. With no timezone saved there is no today, and a call that needs the default is refused."},
    {.key = "recurrence_end_date", .member = "RecurrenceEndDate", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Inclusive last date YYYY-MM-DD the step recurs on. null clears (recurs indefinitely)."},
    {.key = "sort_order", .member = "SortOrder", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Position among the routine's steps, 0 to 10000; lower comes first. Defaults after the last step."},
    {.key = "by_agent", .member = "ByAgent", .type = FieldType::Boolean,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "true when an agent does this step for the user, such as a sync every 15 minutes: the step stays out of the user's morning, evening and day's count, and of every member's morning on a shared routine, and is read with list_routines. Set it when you set up a step for an agent's own job; default false."},
    {.key = "assigned_to", .member = "AssignedTo", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Only for a new step of a routine in a shared workspace: the ASSIGNEE's account_id from list_workspace_members read without project_id, on a row that says assignable. Never your own identity; for the user themselves, the row whose is_you is true. Standing until changed with set_assignees; omit to leave the step to anyone. Refused on a step edit and on a personal routine."},
};

// Covers creating and editing: no step_id means a new step. The step's own fields are embedded, so
// they sit at the top level between step_id and expected_revision, and a key added to
// RoutineStepFields must not repeat one listed here. expected_revision is omitempty in this
// record, since 0 and no revision both mean create. For example, {"name":"Stretch","period":"day"}
// comes back unchanged, with no empty IDs or zero revision added.
constexpr FieldDef routineStepSaveInputFields[] = {
    {.key = "routine_id", .member = "RoutineID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The step's routine. Required to create; optional when editing, and then it must match."},
    {.key = "step_id", .member = "StepID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Omit to create a step; set to edit that step."},
    {.key = "", .member = "RoutineStepFields", .type = FieldType::Embedded, .nested = &RoutineStepFields},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Current step revision when editing; omit or 0 to create."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The revision is written out here instead of taken from routineRevisionField because it belongs
// to the step. archived is always written, so a false that restores the step is not lost.
constexpr FieldDef routineStepArchiveInputFields[] = {
    stepIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True retires the step and keeps its history; false restores it within a live routine."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current step revision. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// step_id and state are required. state is plain text to the decoder, so a word other than done,
// skipped or cleared brings no failure while decoding. request_key is optional in the table
// although some calls need it: whether it is needed depends on the step and its day, which a field
// table cannot express. A revision of 0 is dropped on encoding, in line with its meaning of "none,
// or it does not matter".
constexpr FieldDef routineVerdictInputFields[] = {
    {.key = "step_id", .member = "StepID", .type = FieldType::Text,
     .description = "Step ID from list_routines."},
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Civil day YYYY-MM-DD the verdict is about. Omit for today in the saved timezone; required when no timezone is saved. On a routine in a shared workspace each member's today is their own timezone's: pass the date the user means when it is not plainly their today."},
    {.key = "state", .member = "State", .type = FieldType::Text,
     .description = "done (the work genuinely happened), skipped (not needed that day) or cleared (retract a verdict recorded in error). On a routine in a shared workspace a verdict is the whole team's, whoever the step is assigned to: a done on a step someone already recorded done (on a step done several times a day, every round of the day) writes nothing and returns the saved verdict, whose recorded_by says who, so say that it was already settled and by whom, never that you recorded it. Record only what the user says they did themselves or that the day did not need; never record on their report about a teammate."},
    {.key = "note", .member = "Note", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional short note in the person's own words, at most 500 characters. The note is returned only to whoever wrote it, on a shared routine too. It is saved only by a call that sets the verdict, and never over another member's note: when the result's note_saved is false, say only that the note was not saved, and on a shared routine offer a comment on the step, which the team can read."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "The revision of the verdict the call changes, from a read; omit or 0 when there is none or it does not matter. On a step done several times a day a clear takes back the round with that revision, or with 0 the user's own latest round, and a done or skip passes the revision of the day's verdict, its latest round. On a routine in a shared workspace it matters when another member recorded the day's verdict: to clear it, or to turn their skipped into done, read the routine, say whose verdict it is, and pass its revision, only on the user's word that it was wrong; with 0 the call is refused and says so."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Unique key for this call, 1 to 128 characters. Required on a step done several times a day (period day, times_per_period above 1), and on a day that still holds several of its rounds; optional otherwise. Use a new key for each call and the same key only to retry: a retry of a call you made on that step writes nothing and returns that verdict, on its own date."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// takes_turns is an "or absent" field because its three cases differ: true starts turns, false
// stops them, and no key leaves them alone. Without .absent, OmitEmpty would drop a given false
// and the request to stop would vanish. A null counts as not given. order and turns are plain
// lists, left out when empty. A swap takes two entries in turns: if A has Monday and B has
// Tuesday, give Monday to B and Tuesday to A.
constexpr FieldDef routineStepTurnsInputFields[] = {
    stepIDField,
    {.key = "takes_turns", .member = "TakesTurns", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "true: the step's assignees take turns from tomorrow, in the order given or, when order is omitted, in the order they were given the step. false: the step stops taking turns; its order and given turns are lost. Omit to leave it as it is."},
    {.key = "order", .member = "Order", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "Account ids of every assignee of the step, each once, at most 50, in the order they take turns: the first takes the first turn after today (the next period for a step counted per period). From the step's turn_order or assignees in list_routines. Needs a step that takes turns, or takes_turns true. Turns given from its start are cancelled."},
    todayDateField,
    {.key = "turns", .member = "Turns", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "Single turns to give, at most 10: each entry gives the turn on its date to one of the step's assignees. A swap is two entries in one call. Needs a step that takes turns.",
     .nested = &GivenTurn},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current step revision from list_routines or a saved write. A change gives the step a new revision; reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The element of turns in the step turns record. Both fields are required, so an element {} does
// not fail; it is held as {"date":"","account_id":""}, and whoever reads the list meets empty
// texts instead of missing keys. The work session belongs to the outer record and is not repeated
// here.
constexpr FieldDef givenTurnFields[] = {
    {.key = "date", .member = "Date", .type = FieldType::Text,
     .description = "A day YYYY-MM-DD from today to two years ahead that the step is scheduled; for a step counted per period, any day of that period, today or later, gives the period's turn."},
    {.key = "account_id", .member = "AccountID", .type = FieldType::Text,
     .description = "The assignee who takes this turn, from the step's turn_order or assignees. Giving a turn to whoever the order gives it undoes a swap."},
};

// An empty statuses list is left out on encoding, the same as no list, which the description
// defines as all three statuses. The limit comes from the shared pageLimitField, whereas the
// routine query spells out its own.
constexpr FieldDef goalQueryFields[] = {
    {.key = "statuses", .member = "Statuses", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "Statuses to include: active, achieved or abandoned. Omit for all three."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include archived goals, labeled archived; default false."},
    pageLimitField,
    pageCursorField,
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only goals in this workspace, an ID from list_workspaces; a workspace the user is not in gives an empty page. Omit for every goal the user can see."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list the goals the user created and no longer reads: in workspaces they left, were removed from or that are archived, labeled by workspace_access, and in workspaces they still belong to. Default false."},
};

// target_value and current_value are "or absent" fields, so a given 0 is kept and written, while a
// measure nobody gave stays out. With OmitEmpty alone, a progress of 0 would be indistinguishable
// from unknown. Their type is Number, not Integer, so a fraction such as 12.5 passes decoding; the
// whole-number rule and the range stand in the description. links takes {kind, id} elements from
// GoalLink.
constexpr FieldDef createGoalInputFields[] = {
    {.key = "title", .member = "Title", .type = FieldType::Text,
     .description = "The outcome, 1 to 300 characters, such as read 12 books this year."},
    {.key = "description", .member = "Description", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional purpose or context, at most 4000 characters."},
    {.key = "target_date", .member = "TargetDate", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional civil date YYYY-MM-DD the person wants it by; a by-when, never a status."},
    {.key = "target_value", .member = "TargetValue", .type = FieldType::Number,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "Optional measure target, a whole number from -2147483648 to 2147483647 (12 for read 12 books)."},
    {.key = "current_value", .member = "CurrentValue", .type = FieldType::Number,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "Optional measure progress so far, a whole number in the same range; omit when unknown, never guess zero."},
    {.key = "unit", .member = "Unit", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional measure unit, 1 to 50 characters (books, $, km)."},
    {.key = "links", .member = "Links", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "Up to 20 routines, projects and tasks the goal aggregates, each {kind, id} from a read, at most once each.",
     .nested = &GoalLink},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this creation, 1 to 128 characters. Reuse exactly on retries; use a new key for a new goal."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Omit for the user's Personal workspace. A shared workspace ID from list_workspaces places the goal there, where every member but a viewer reads and changes it unless it is made private or filed in a private category: only when the user names that workspace or asks for a goal the team sees."},
    newWorkPrivateField,
    newWorkShareWithField,
    newWorkCategoryField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The measure fields are patches here, where the create record has them as "or absent": an edit
// needs null to mean clear, and an "or absent" field would turn null into not given. Clearing the
// measure takes three nulls together, on target_value, current_value and unit, and the table does
// not tie them, so one null alone also decodes. status and title accept null while decoding as
// well.
constexpr FieldDef goalEditInputFields[] = {
    goalIDField,
    {.key = "title", .member = "Title", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New title, 1 to 300 characters. Omitted preserves; cannot be cleared."},
    newDescriptionField,
    {.key = "status", .member = "Status", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "active, achieved or abandoned, only when the person declares it. Omitted preserves; never restate it."},
    {.key = "target_date", .member = "TargetDate", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New YYYY-MM-DD target date. null clears; omitted preserves."},
    {.key = "target_value", .member = "TargetValue", .type = FieldType::Number,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New measure target, a whole number from -2147483648 to 2147483647 (12 for read 12 books). Omitted preserves. null on target_value, current_value and unit together clears the measure."},
    {.key = "current_value", .member = "CurrentValue", .type = FieldType::Number,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New measure progress, a whole number in the same range (8 for 8 of 12 books, 4000 for $4,000 of $10k). Omitted preserves."},
    {.key = "unit", .member = "Unit", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New measure unit, 1 to 50 characters. null clears the unit; omitted preserves."},
    goalRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Follows the routine archive record with the goal's ID and revision. archived has no option, so
// the false that restores a goal is written.
constexpr FieldDef goalArchiveInputFields[] = {
    goalIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives (removes) the goal, false restores it. Links are kept; nothing is deleted."},
    goalRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// links carries no option on purpose of its meaning: the list replaces the whole set, so [] is a
// real request to remove every link, and OmitEmpty would drop it from the output. A list never
// given is written as null, the value that the description says is refused.
constexpr FieldDef goalLinksInputFields[] = {
    goalIDField,
    {.key = "links", .member = "Links", .type = FieldType::RecordList,
     .description = "The complete set of up to 20 routines, projects and tasks, each {kind, id} at most once; an empty list [] removes every link, and null is refused.",
     .nested = &GoalLink},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current goal revision from a fresh read. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Both fields are required, so an element with a key missing decodes to an empty text in its
// place. kind is plain text to the decoder; nothing in the table limits it to the three words in
// its description.
constexpr FieldDef goalLinkFields[] = {
    {.key = "kind", .member = "Kind", .type = FieldType::Text,
     .description = "routine, project or task."},
    {.key = "id", .member = "ID", .type = FieldType::Text,
     .description = "The item's ID from a read; never guess one."},
};

}  // namespace

// The arrays above already take the address of some of these records, which works because they are
// declared before this point and only their address is needed. constinit makes the build fail if a
// table could not be set up at compile time, so code that runs during start-up finds it filled.
// The name given here is also what a decoding failure shows, as in "Go struct field
// RoutineQuery.limit".
constinit const RecordDef RoutineQuery{"RoutineQuery", routineQueryFields};
constinit const RecordDef CreateRoutineInput{"CreateRoutineInput", createRoutineInputFields};
constinit const RecordDef RoutineEditInput{"RoutineEditInput", routineEditInputFields};
constinit const RecordDef RoutineArchiveInput{"RoutineArchiveInput", routineArchiveInputFields};
constinit const RecordDef RoutinePauseInput{"RoutinePauseInput", routinePauseInputFields};
// Reached from two tables, as the element of steps and as an embedded record, so a change to its
// fields alters both inputs.
constinit const RecordDef RoutineStepFields{"RoutineStepFields", routineStepFieldsFields};
constinit const RecordDef RoutineStepSaveInput{"RoutineStepSaveInput", routineStepSaveInputFields};
constinit const RecordDef RoutineStepArchiveInput{"RoutineStepArchiveInput", routineStepArchiveInputFields};
constinit const RecordDef RoutineVerdictInput{"RoutineVerdictInput", routineVerdictInputFields};
constinit const RecordDef RoutineStepTurnsInput{"RoutineStepTurnsInput", routineStepTurnsInputFields};
// Reached through the turns field of the step turns record.
constinit const RecordDef GivenTurn{"GivenTurn", givenTurnFields};
constinit const RecordDef GoalQuery{"GoalQuery", goalQueryFields};
constinit const RecordDef CreateGoalInput{"CreateGoalInput", createGoalInputFields};
constinit const RecordDef GoalEditInput{"GoalEditInput", goalEditInputFields};
constinit const RecordDef GoalArchiveInput{"GoalArchiveInput", goalArchiveInputFields};
constinit const RecordDef GoalLinksInput{"GoalLinksInput", goalLinksInputFields};
// Shared by the goal create and goal links records, so both take links of the same shape.
constinit const RecordDef GoalLink{"GoalLink", goalLinkFields};

namespace {

// The records that stand for a whole input. Each record defined above is in exactly one of the two
// lists, 14 here and 3 below. Nothing ties the lists to the definitions, so a new record has to be
// added by hand or callers of the functions below will not see it.
constexpr const RecordDef* inputRecords[] = {
    &RoutineQuery, &CreateRoutineInput, &RoutineEditInput, &RoutineArchiveInput, &RoutinePauseInput,
    &RoutineStepSaveInput, &RoutineStepArchiveInput, &RoutineVerdictInput, &RoutineStepTurnsInput, &GoalQuery,
    &CreateGoalInput, &GoalEditInput, &GoalArchiveInput, &GoalLinksInput,
};

// Records that other tables here refer to through .nested. WorkSessionArg is nested too, but it is
// not defined among these tables and so is not listed.
constexpr const RecordDef* nestedRecords[] = {
    &RoutineStepFields, &GivenTurn, &GoalLink,
};

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
// Its length comes from the array, with no count to update when an entry is added.
std::span<const RecordDef* const> routineInputRecords() { return inputRecords; }
// Kept apart from the input records, so a caller that needs both sets has to ask for both.
std::span<const RecordDef* const> routineNestedRecords() { return nestedRecords; }

}  // namespace velkin::core::records
