/*
 * Checks the tool texts against a hand-kept list of tool names and against the input records of
 * those tools. The first tests walk the real tables: order and size of each half, length and
 * control bytes, and whether the field names a text marks exist in the tool's input. The later
 * ones look texts up through toolDoc and feed made-up tables to addToolDocs to see which it
 * accepts and with what message it panics. A tool that is added, renamed or moved needs the same
 * change in kToolNames and, unless it is list_events, in inputRecords.
 */
#include "tooldocs/tool_docs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/catalogue/own_records.h"
#include "records/area.h"
#include "records/document.h"
#include "records/plan.h"
#include "records/project.h"
#include "records/routine.h"
#include "records/shared.h"
#include "records/task.h"
#include "records/workspace.h"
#include "base/panic/panic.h"
#include "tooldocs/tool_docs_build.h"

namespace velkin::tooldocs {
namespace {

namespace records = core::records;

// Every tool of the service in catalogue order: the first half, then the second.
constexpr std::string_view kToolNames[] = {
    "velkin_status", "list_tasks", "create_task", "set_task_status", "list_task_statuses",
    "create_task_status", "update_task_status", "delete_task_status", "get_daily_plan", "save_daily_plan",
    "get_profile", "update_profile", "get_task", "update_task", "set_task_archived", "create_project",
    "list_projects", "update_project", "set_project_archived", "save_project_milestone",
    "set_project_milestone_archived", "set_work_dependency", "list_routines", "create_routine",
    "update_routine", "set_routine_archived", "set_routine_paused", "save_routine_step",
    "set_routine_step_archived", "record_routine_verdict", "list_goals", "create_goal", "update_goal",
    "set_goal_archived", "set_goal_links", "list_task_completions", "report_task_completion",
    "correct_task_completion", "create_journal_entry", "list_journal_entries", "get_journal_entry",
    "update_journal_entry", "set_journal_entry_archived", "set_journal_entry_privacy", "get_morning_context",
    "get_evening_review_context", "get_evening_review", "save_evening_review", "transition_evening_review",
    "get_onboarding_context", "complete_onboarding", "set_access", "get_access", "set_routine_step_turns",
    "set_assignees", "create_document", "get_document", "list_documents", "update_document",
    "append_to_document", "replace_in_document", "set_document_archived",
    // The second half.
    "list_document_changes", "revert_document", "set_document_belonging", "open_work", "get_work_session",
    "list_workspace_activity", "list_events", "mark_workspace_activity_seen", "list_workspaces",
    "create_workspace", "update_workspace", "set_workspace_archived", "set_workspace_loop_format",
    "create_workspace_invitation", "revoke_workspace_invitation", "join_workspace", "list_workspace_members",
    "set_workspace_member", "move_to_workspace", "add_note", "list_notes", "update_note", "set_note_archived",
    "save_memory", "update_memory", "confirm_memory", "forget_memory", "list_memories", "get_memory_context",
    "save_memory_portrait", "list_life_areas", "save_life_area", "set_life_area_archived",
    "set_life_area_filing", "send_inbox_item", "list_inbox", "handle_inbox_item", "inbox_preferences",
    "list_registry_entries", "save_registry_entry", "assign_task_agent", "start_agent_session",
    "get_agent_history", "list_project_queues", "save_project_queue", "claim_work", "release_claim",
    "claim_queue_task", "list_workspace_categories", "save_workspace_category",
    "set_workspace_category_archived", "set_work_category", "list_hooks", "save_hook", "set_workspace_hook",
    "get_business_interview", "save_business_interview", "decline_business_interview", "save_as_template",
    "list_templates", "start_from_template", "set_template_archived",
};
// Also the offset of the second half: the tool at place i of that half is kToolNames[62 + i], so
// its first is list_document_changes.
constexpr size_t kHalf = 62;
// Stops the build when a name is added to or taken from the list without the halves being evened
// out.
static_assert(std::size(kToolNames) == 2 * kHalf);

// The input record of each tool; list_events, which no verb calls, has none.
const std::map<std::string_view, const core::RecordDef*>& inputRecords() {
  // Built at the first call and kept for the rest of the run. The map holds addresses of records
  // defined elsewhere and owns none of them. Tools may share a record: velkin_status and
  // get_business_interview both take cli::noInput.
  static const std::map<std::string_view, const core::RecordDef*> m = {
      {"velkin_status", &cli::noInput},
      {"list_tasks", &records::TaskSearchInput},
      {"create_task", &records::CreateTaskInput},
      {"set_task_status", &records::TaskStatusInput},
      {"list_task_statuses", &records::TaskStatusQuery},
      {"create_task_status", &records::TaskStatusCreateInput},
      {"update_task_status", &records::TaskStatusUpdateInput},
      {"delete_task_status", &records::TaskStatusDeleteInput},
      {"get_daily_plan", &cli::dateInput},
      {"save_daily_plan", &records::PlanInput},
      {"get_profile", &cli::optionalDateInput},
      {"update_profile", &records::ProfileInput},
      {"get_task", &cli::taskIDInput},
      {"update_task", &records::TaskEditInput},
      {"set_task_archived", &records::TaskArchiveInput},
      {"create_project", &records::CreateProjectInput},
      {"list_projects", &records::ProjectQuery},
      {"update_project", &records::ProjectEditInput},
      {"set_project_archived", &records::ProjectArchiveInput},
      {"save_project_milestone", &records::MilestoneSaveInput},
      {"set_project_milestone_archived", &records::MilestoneArchiveInput},
      {"set_work_dependency", &records::WorkDependencyInput},
      {"list_routines", &records::RoutineQuery},
      {"create_routine", &records::CreateRoutineInput},
      {"update_routine", &records::RoutineEditInput},
      {"set_routine_archived", &records::RoutineArchiveInput},
      {"set_routine_paused", &records::RoutinePauseInput},
      {"save_routine_step", &records::RoutineStepSaveInput},
      {"set_routine_step_archived", &records::RoutineStepArchiveInput},
      {"record_routine_verdict", &records::RoutineVerdictInput},
      {"list_goals", &records::GoalQuery},
      {"create_goal", &records::CreateGoalInput},
      {"update_goal", &records::GoalEditInput},
      {"set_goal_archived", &records::GoalArchiveInput},
      {"set_goal_links", &records::GoalLinksInput},
      {"list_task_completions", &records::CompletionQuery},
      {"report_task_completion", &records::CompletionReportInput},
      {"correct_task_completion", &records::CompletionCorrectionInput},
      {"create_journal_entry", &records::JournalCreateInput},
      {"list_journal_entries", &records::JournalQuery},
      {"get_journal_entry", &cli::journalIDInput},
      {"update_journal_entry", &records::JournalEditInput},
      {"set_journal_entry_archived", &records::JournalArchiveInput},
      {"set_journal_entry_privacy", &records::JournalPrivacyInput},
      {"get_morning_context", &cli::optionalDateInput},
      {"get_evening_review_context", &cli::optionalDateInput},
      {"get_evening_review", &cli::dateInput},
      {"save_evening_review", &records::ReviewInput},
      {"transition_evening_review", &records::ReviewTransitionInput},
      {"get_onboarding_context", &cli::noInput},
      {"complete_onboarding", &records::WorkSessionArg},
      {"set_access", &records::AccessInput},
      {"get_access", &records::AccessPreviewInput},
      {"set_routine_step_turns", &records::RoutineStepTurnsInput},
      {"set_assignees", &records::AssigneesInput},
      {"create_document", &records::DocumentCreateInput},
      {"get_document", &records::DocumentReadInput},
      {"list_documents", &records::DocumentListInput},
      {"update_document", &records::DocumentUpdateInput},
      {"append_to_document", &records::DocumentAppendInput},
      {"replace_in_document", &records::DocumentReplaceInput},
      {"set_document_archived", &records::DocumentArchiveInput},
      {"list_document_changes", &records::DocumentChangeQuery},
      {"revert_document", &records::DocumentRevertInput},
      {"set_document_belonging", &records::DocumentBelongingInput},
      {"open_work", &records::OpenWorkInput},
      {"get_work_session", &records::WorkSessionQuery},
      {"list_workspace_activity", &records::WorkspaceActivityQuery},
      {"mark_workspace_activity_seen", &records::ActivitySeenInput},
      {"list_workspaces", &records::WorkspaceQuery},
      {"create_workspace", &records::CreateWorkspaceInput},
      {"update_workspace", &records::WorkspaceEditInput},
      {"set_workspace_archived", &records::WorkspaceArchiveInput},
      {"set_workspace_loop_format", &records::LoopFormatInput},
      {"create_workspace_invitation", &records::InvitationInput},
      {"revoke_workspace_invitation", &records::RevokeInvitationInput},
      {"join_workspace", &records::JoinInput},
      {"list_workspace_members", &records::MemberQuery},
      {"set_workspace_member", &records::SetMemberInput},
      {"move_to_workspace", &records::MoveInput},
      {"add_note", &records::AddNoteInput},
      {"list_notes", &records::NoteQuery},
      {"update_note", &records::NoteEditInput},
      {"set_note_archived", &records::NoteArchiveInput},
      {"save_memory", &records::MemorySaveInput},
      {"update_memory", &records::MemoryUpdateInput},
      {"confirm_memory", &records::MemoryConfirmInput},
      {"forget_memory", &records::MemoryForgetInput},
      {"list_memories", &records::MemoryQuery},
      {"get_memory_context", &records::MemoryContextInput},
      {"save_memory_portrait", &records::MemoryPortraitInput},
      {"list_life_areas", &records::ListLifeAreasInput},
      {"save_life_area", &records::SaveLifeAreaInput},
      {"set_life_area_archived", &records::LifeAreaArchiveInput},
      {"set_life_area_filing", &records::LifeAreaFilingInput},
      {"send_inbox_item", &records::InboxDelivery},
      {"list_inbox", &records::InboxFilter},
      {"handle_inbox_item", &records::InboxDecision},
      {"inbox_preferences", &records::InboxSettings},
      {"list_registry_entries", &records::RegistryQuery},
      {"save_registry_entry", &records::RegistryInput},
      {"assign_task_agent", &records::AgentAssignmentInput},
      {"start_agent_session", &records::AgentTaskInput},
      {"get_agent_history", &records::AgentHistoryQuery},
      {"list_project_queues", &records::ListProjectQueuesInput},
      {"save_project_queue", &records::SaveProjectQueueInput},
      {"claim_work", &records::ClaimWorkInput},
      {"release_claim", &records::ReleaseClaimInput},
      {"claim_queue_task", &records::ClaimQueueTaskInput},
      {"list_workspace_categories", &records::ListWorkspaceCategoriesInput},
      {"save_workspace_category", &records::SaveWorkspaceCategoryInput},
      {"set_workspace_category_archived", &records::WorkspaceCategoryArchiveInput},
      {"set_work_category", &records::WorkCategoryInput},
      {"list_hooks", &records::HookListInput},
      {"save_hook", &records::HookInput},
      {"set_workspace_hook", &records::TeamHookInput},
      {"get_business_interview", &cli::noInput},
      {"save_business_interview", &records::BusinessInterviewInput},
      {"decline_business_interview", &records::WorkSessionArg},
      {"save_as_template", &records::SaveTemplateInput},
      {"list_templates", &records::TemplateListInput},
      {"start_from_template", &records::StartTemplateInput},
      {"set_template_archived", &records::TemplateArchiveInput},
  };
  return m;
}

// The arguments the event follower sends to list_events.
constexpr std::string_view kListEventsArguments[] = {
    "reach", "wait_seconds", "limit", "after", "subscriptions", "workspace_ids",
    "kinds", "project_id", "category_id", "life_area_id", "exclude_agent",
};

// The JSON keys a tool's input may hold: its record's fields, embedded and nested ones included.
void collectKeys(const core::RecordDef& def, std::set<std::string, std::less<>>& keys) {
  for (const core::FieldDef& f : def.fields) {
    // A field with an empty key adds no name of its own, but the fields nested in it are still
    // collected below.
    if (!f.key.empty()) keys.emplace(f.key);
    // Nested keys land in the same flat set, without the name of the field that holds them. The
    // walk has no depth limit, so a record that nested itself would recurse without end.
    if (f.nested != nullptr) collectKeys(*f.nested, keys);
  }
}

std::set<std::string, std::less<>> inputKeys(std::string_view tool) {
  // std::less<> lets the tests look up a string_view in this set without building a string first.
  std::set<std::string, std::less<>> keys;
  // This tool has no record to walk, so its names come from the fixed list above.
  if (tool == "list_events") {
    keys.insert(std::begin(kListEventsArguments), std::end(kListEventsArguments));
    return keys;
  }
  auto it = inputRecords().find(tool);
  // A name that is not in the map leaves the set empty, so any field name marked in that tool's
  // text then counts as unknown.
  if (it != inputRecords().end()) collectKeys(*it->second, keys);
  return keys;
}

// The spans of a text between two equal marks, in order; a mark left open counts as a span to the end.
std::vector<std::string_view> marked(std::string_view text, char mark) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  // For "say `id` and `rev" the first mark is at 4 and its partner at 7, which gives "id"; the
  // search goes on from 8, finds the mark at 13 without a partner and gives "rev".
  while ((pos = text.find(mark, pos)) != std::string_view::npos) {
    size_t end = text.find(mark, pos + 1);
    // Handing back the rest of the text makes a forgotten closing mark show up in the field test,
    // since such a tail is hardly a field name. A mark at the very end gives an empty span.
    if (end == std::string_view::npos) {
      out.push_back(text.substr(pos + 1));
      break;
    }
    out.push_back(text.substr(pos + 1, end - pos - 1));
    // Steps past the closing mark; otherwise it would be taken as the opening mark of the next
    // span.
    pos = end + 1;
  }
  return out;
}

bool isIdentifier(std::string_view s) {
  // Two quotes side by side give an empty span, which is not treated as a field name.
  if (s.empty()) return false;
  for (char c : s) {
    // Lower case, digits and underscore only: "owner_only" passes, while "Next step" fails on its
    // capital and its blank. A span of digits alone passes too.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Each half that holds texts holds its tools in catalogue order; an empty half is not written yet.
std::vector<ToolDoc> writtenDocs() {
  // begin and end come from separate calls, so firstToolDocs has to return the same table each
  // time. The copies are pairs of views; the texts themselves stay where they are.
  std::vector<ToolDoc> docs(firstToolDocs().begin(), firstToolDocs().end());
  docs.insert(docs.end(), secondToolDocs().begin(), secondToolDocs().end());
  return docs;
}

TEST(ToolDocs, EachWrittenHalfNamesItsToolsInOrder) {
  // Without this, two empty halves would pass, as the loop below skips an empty one.
  ASSERT_FALSE(firstToolDocs().empty());
  const std::span<const ToolDoc> halves[] = {firstToolDocs(), secondToolDocs()};
  for (size_t h = 0; h < 2; ++h) {
    if (halves[h].empty()) continue;
    // An ASSERT leaves the test at once, so the loop below does not index past the end of a half
    // that is too short.
    ASSERT_EQ(halves[h].size(), kHalf) << "half " << h + 1;
    // Compares place by place, so one tool left out and another added at the end shows up at each
    // place from the gap on.
    for (size_t i = 0; i < kHalf; ++i) EXPECT_EQ(halves[h][i].name, kToolNames[h * kHalf + i]) << i;
  }
}

TEST(ToolDocs, EveryToolHasATextOnceBothHalvesAreWritten) {
  if (secondToolDocs().empty()) GTEST_SKIP() << "the second half of the texts is not written yet";
  // Goes through toolDoc, which searches both tables, so this finds a missing name whichever half
  // it should be in.
  for (std::string_view name : kToolNames) EXPECT_FALSE(toolDoc(name).empty()) << name;
}

TEST(ToolDocs, EveryToolOfTheListHasAnInputRecordOrKnownArguments) {
  for (std::string_view name : kToolNames) {
    // list_events is let through by name because inputKeys takes its arguments from
    // kListEventsArguments.
    EXPECT_TRUE(name == "list_events" || inputRecords().count(name) == 1) << name;
  }
  // The loop has found the other 123 names, so a size of 123 leaves no room for an entry under a
  // name that is not in the list. It also shows that list_events has no record.
  EXPECT_EQ(inputRecords().size(), std::size(kToolNames) - 1);
}

TEST(ToolDocs, TextsKeepTheSizeAndLineRules) {
  size_t total = 0;
  for (const ToolDoc& doc : writtenDocs()) {
    total += doc.text.size();
    // Sizes are in bytes, not characters: an accented letter such as é counts as two.
    EXPECT_GE(doc.text.size(), 138u) << doc.name;
    EXPECT_LE(doc.text.size(), maxToolDocBytes) << doc.name;
    // The bytes are read as unsigned because a plain char may be signed, and then the bytes of
    // non-ASCII characters would be negative and fall below 0x20.
    for (unsigned char c : doc.text) {
      // Stricter than addToolDocs, which lets a tab pass: here a tab fails along with the line
      // breaks below 0x20.
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << doc.name << " holds control byte " << int(c);
    }
    // LINE SEPARATOR, and PARAGRAPH SEPARATOR on the next line, consist of bytes above 0x7F, so
    // the byte loop does not catch them.
    EXPECT_EQ(doc.text.find("\xE2\x80\xA8"), std::string_view::npos) << doc.name;
    EXPECT_EQ(doc.text.find("\xE2\x80\xA9"), std::string_view::npos) << doc.name;
    EXPECT_EQ(doc.text.find("  "), std::string_view::npos) << doc.name << " holds a double blank";
    EXPECT_NE(doc.text.front(), ' ') << doc.name;
    EXPECT_NE(doc.text.back(), ' ') << doc.name;
  }
  // Guards against an empty run, in which the loop would have checked nothing.
  EXPECT_GT(total, 0u);
}

// Backticks hold only the tool's own input fields; a double-quoted single word must be one too.
TEST(ToolDocs, MarkedFieldNamesAreFieldsOfTheToolsInput) {
  for (const ToolDoc& doc : writtenDocs()) {
    // The set is built for the tool of this text, so a field of some other tool does not count
    // even if it exists there.
    auto keys = inputKeys(doc.name);
    for (std::string_view word : marked(doc.text, '`')) {
      // Backticks get no identifier test first: a phrase, a value or an empty pair between them
      // fails as well.
      EXPECT_TRUE(keys.count(word) == 1) << doc.name << ": `" << word << "` is no input field";
    }
    for (std::string_view word : marked(doc.text, '"')) {
      // Quotes may also hold ordinary wording, so only spans that look like a field name are
      // looked up; a quoted sentence with blanks is passed over.
      if (isIdentifier(word)) {
        EXPECT_TRUE(keys.count(word) == 1) << doc.name << ": \"" << word << "\" is no input field";
      }
    }
  }
}

TEST(ToolDocs, QuotedTextsAreKeptExactly) {
  if (secondToolDocs().empty()) GTEST_SKIP() << "the second half of the texts is not written yet";
  // The literals are joined without anything between them, so the blank at the end of each piece
  // is part of the expected text. A changed word or blank in the table has to be changed here too.
  EXPECT_EQ(toolDoc("confirm_memory"),
            "Mark a remembered fact as still true, on the user's word, using its id and revision. Its text and "
            "id do not change; it is no longer stale.");
  EXPECT_EQ(toolDoc("update_workspace"),
            "Rename a shared workspace the user owns, using its current revision. Take the id and revision from "
            "list_workspaces. A member or admin gets a forbidden error (owner_only): say so plainly rather than "
            "retrying. A stale revision is a conflict. An archived workspace is restored first with "
            "set_workspace_archived, which also archives one (restore_first).");
}

TEST(ToolDocs, LookupGivesTheTextOrNothing) {
  checkToolDocs();
  checkToolDocs();  // a second check passes again
  // toolDoc returns the first entry with a name, so an entry hidden behind an earlier one of the
  // same name but with another text would fail here.
  for (const ToolDoc& doc : writtenDocs()) EXPECT_EQ(toolDoc(doc.name), doc.text) << doc.name;
  EXPECT_FALSE(toolDoc("create_task").empty());
  EXPECT_TRUE(toolDoc("").empty());
  EXPECT_TRUE(toolDoc("no_such_tool").empty());
  // Names are compared byte by byte: a capital or a trailing blank makes a different name, and the
  // lookup answers with the empty text instead of an error.
  EXPECT_TRUE(toolDoc("Create_task").empty());
  EXPECT_TRUE(toolDoc("create_task ").empty());
}

// The scan skips clean runs 32 and eight bytes at a time: a break at any place of a longer text,
// straddling those runs too, is still found.
TEST(ToolDocs, BuildFindsABreakAtEveryPlace) {
  // Each kind of break once: four of one byte, NEL of two and the two separators of three.
  const std::string breaks[] = {"\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
  for (const std::string& b : breaks) {
    // 80 bytes are two runs of 32 and two of eight, so both step sizes are used. A three-byte
    // break at 31 has its first byte at the end of one run and the other two in the next; the last
    // place tried for it is 77.
    for (size_t at = 0; at + b.size() <= 80; ++at) {
      std::string text(80, 'a');
      // Takes out as many bytes as it puts in, so the text stays 80 bytes long.
      text.replace(at, b.size(), b);
      // A new map each round: if one text were wrongly accepted, its name would stay in a shared
      // map and the later rounds would throw for the repeated name, hiding further misses.
      ToolDocMap map;
      const ToolDoc docs[] = {{"a_tool", text}};
      // Any base::Panic satisfies this, but name, size and uniqueness are in order here, so the
      // break is the one reason left.
      EXPECT_THROW(addToolDocs(map, docs), base::Panic) << "a break of " << b.size() << " bytes at " << at;
    }
  }
  ToolDocMap map;
  // The tab, the é and the dash are bytes that stop the quick scan, yet none begins a break. The
  // dash shares its first two bytes, E2 80, with the separators and differs only in the third.
  const std::string clean = std::string(40, 'a') + "caf\xC3\xA9 \xE2\x80\x94\t" + std::string(40, 'b');
  const ToolDoc docs[] = {{"a_tool", clean}};
  EXPECT_NO_THROW(addToolDocs(map, docs));
}

TEST(ToolDocs, BuildRefusesBrokenTables) {
  // One byte over the limit, next to a text exactly at it, so a comparison off by one fails in one
  // case or the other. Both strings are declared before the cases because these hold only views of
  // them.
  const std::string longText(maxToolDocBytes + 1, 'a');
  const std::string longestText(maxToolDocBytes, 'a');
  struct Case {
    std::vector<ToolDoc> docs;
    std::string fault;  // empty: accepted
  };
  // Some literals are split after a hex escape because the escape would otherwise take in the
  // letters or digits that follow: "\xA8" and "Another." written as one would read the A as part
  // of the number.
  const Case cases[] = {
      {{{"a_tool", "Text."}, {"b_tool", longestText}}, ""},
      {{{"a_tool", "Text."}, {"a_tool", "Other text."}}, "tooldocs: the tool a_tool has two texts"},
      {{{"a_tool", ""}}, "tooldocs: the text of a_tool is empty"},
      {{{"a_tool", longText}}, "tooldocs: the text of a_tool is 2048 bytes; at most 2047 fit"},
      {{{"a_tool", "One line.\nAnother."}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "One line.\rAnother."}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "One line.\xE2\x80\xA8" "Another."}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "One line.\xC2\x85" "Another."}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"", "Text."}}, "tooldocs: a text has no tool name"},
      // Where a break falls against the eight-byte words the scan skips: the last byte of a word,
      // the last byte of the text, a short tail, a break straddling two words, one after non-ASCII.
      {{{"a_tool", "1234567\n89abcdef"}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "0123456789abcde\n"}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "01234567abc\v"}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "012345\xE2\x80\xA9" "789"}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "caf\xC3\xA9 0123456789abcdef\f"}}, "tooldocs: the text of a_tool holds a line break"},
      {{{"a_tool", "tab\tand caf\xC3\xA9 \xE2\x80\x94 no break in 32 bytes."}}, ""},
  };
  for (const Case& c : cases) {
    // The cases reuse the name a_tool, so each needs a map without the entries of the case before.
    ToolDocMap map;
    if (c.fault.empty()) {
      EXPECT_NO_THROW(addToolDocs(map, c.docs));
      // An accepted table has to be in the map in full, not merely pass without a panic.
      EXPECT_EQ(map.size(), c.docs.size());
      continue;
    }
    try {
      addToolDocs(map, c.docs);
      // Reached only when addToolDocs returns; it records the failure and the loop goes on to the
      // next case.
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const base::Panic& e) {
      // The whole message is compared, so rewording a panic in addToolDocs, or changing
      // maxToolDocBytes, means changing these cases too.
      EXPECT_EQ(std::string(e.what()), c.fault);
    }
  }
}

}  // namespace
}  // namespace velkin::tooldocs
