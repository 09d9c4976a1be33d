// The export catalogue: its kinds in order with their tables and fields, the expression forms the kinds
// embed, and an export of one account on the cluster: every kind runs, each row is one object with
// the kind's fields in order, and nothing of another account's own or private rows shows.
#include "store/export/export_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "postgres_testing.h"
#include "store/readers/pg_queryer.h"
#include "store/registry/registry.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

// Tests the catalogue first as data and then by running it. The plain tests compare exportKinds()
// with the hand-written expectedKinds, where Built says how a kind gets its rows: by a statement,
// a read function, a stream function, or none. The ExportRun tests load a fixture script and
// mostly go through objects(), which runs one statement for one account and checks the keys of
// each row, so its callers get that check too. Row counts and values depend on the script, so the
// two have to change together.
enum class Built { query, read, stream, none };

struct ExpectedKind {
  const char* name;
  const char* table;
  Built built;
  std::vector<std::string> fields;
};

// Written out by hand so that a change in the catalogue shows up as a difference. The order
// counts: the entry at index 25, goals, is kind 26. Name and table often differ, as with
// routine_steps on routine_tasks. routine_verdicts is the only stream entry and documents the only
// one with no source.
const std::vector<ExpectedKind> expectedKinds = {
    {"inbox_preferences", "inbox_preferences", Built::query,
     {"mode", "tips", "releases", "tip_days", "report_days", "information_days", "suggestion_days"}},
    {"inbox_items", "inbox_items", Built::query,
     {"id", "workspace_id", "category_id", "sender", "kind", "body", "created_at", "is_read", "presented", "wake_at",
      "outcome", "reason", "handled_at", "review_at"}},
    {"account", "accounts", Built::query,
     {"id", "display_name", "created_at", "onboarding_completed_at", "terms_accepted_at"}},
    {"identities", "account_identities", Built::query,
     {"provider", "email", "email_verified", "created_at", "last_seen_at"}},
    {"profile", "personal_profiles", Built::query,
     {"timezone", "planning_preferences", "current_focus", "reflection_cadence", "morning_instructions",
      "evening_instructions", "morning_instructions_at", "evening_instructions_at", "memory_instructions",
      "memory_instructions_at", "revision"}},
    {"workspaces", "workspaces", Built::query, {"id", "kind", "name", "created_by", "created_at", "archived_at"}},
    {"memberships", "memberships", Built::query,
     {"workspace_id", "workspace", "role", "joined_at", "updated_at", "removed_at", "removed_by"}},
    {"invitations", "invitations", Built::query,
     {"workspace_id", "role", "created_at", "expires_at", "claimed_at", "claimed_by", "revoked_at"}},
    {"daily_plans", "daily_plans", Built::query, {"day", "revision", "saved_at"}},
    {"plan_intentions", "plan_intentions", Built::query, {"day", "position", "title", "task_id"}},
    {"journal_entries", "journal_entries", Built::query,
     {"id", "entry_date", "body", "mood", "prompt", "trigger", "agent_visible", "review", "adjustment", "created_at",
      "updated_at", "archived_at", "revision"}},
    {"journal_mentions", "journal_document_mentions", Built::query,
     {"journal_entry_id", "target_title", "target_document_id", "created_at"}},
    {"tasks", "tasks", Built::query,
     {"id", "workspace_id", "workspace", "title", "note", "due_date", "status", "status_meaning", "project_id",
      "milestone_id", "assigned_to", "assignees_count", "completed_by", "completed_at", "created_at", "archived_at",
      "revision", "private", "category"}},
    {"task_activity", "task_activity", Built::query,
     {"id", "task_id", "kind", "recorded_at", "effective_date", "original_date", "withdrawn", "updated_at",
      "revision"}},
    {"work_dependencies", "work_dependencies", Built::query,
     {"id", "workspace_id", "dependent_task_id", "dependent_project_id", "prerequisite_task_id",
      "prerequisite_project_id", "created_at"}},
    {"projects", "projects", Built::query,
     {"id", "workspace_id", "workspace", "name", "description", "status", "assigned_to", "assignees_count",
      "start_date", "restricted", "created_at", "updated_at", "archived_at", "revision", "category"}},
    {"project_milestones", "project_milestones", Built::query,
     {"id", "project_id", "name", "sort_order", "created_at", "updated_at", "archived_at"}},
    {"project_access", "project_access", Built::query, {"project_id", "level", "created_at"}},
    {"item_access", "item_access", Built::query,
     {"routine_id", "goal_id", "task_id", "document_id", "category_id", "level", "created_at"}},
    {"routines", "routines", Built::query,
     {"id", "workspace_id", "workspace", "name", "description", "assigned_to", "assignees_count", "created_at",
      "updated_at", "archived_at", "revision", "private", "category"}},
    {"routine_steps", "routine_tasks", Built::query,
     {"id", "routine_id", "workspace_id", "name", "sort_order", "period", "times_per_period", "scheduled_days",
      "time_of_day", "interval_periods", "monthly_ordinal", "month_day", "anchor_date", "recurrence_end_date",
      "assigned_to", "assignees_count", "created_at", "updated_at", "archived_at", "revision", "by_agent"}},
    {"routine_verdicts", "routine_task_completions", Built::stream,
     {"id", "step_id", "day", "state", "note", "recorded_at", "cleared_by", "cleared_at", "revision", "round"}},
    {"assignments", "task_assignees", Built::query,
     {"item_kind", "item_id", "workspace_id", "workspace", "assigned_at", "turn_position"}},
    {"turns", "routine_task_turns", Built::query, {"step_id", "workspace_id", "workspace", "date", "swapped"}},
    {"routine_pauses", "routine_pauses", Built::query,
     {"id", "routine_id", "workspace_id", "started_on", "ends_on", "created_at"}},
    {"goals", "goals", Built::query,
     {"id", "workspace_id", "workspace", "title", "description", "status", "target_date", "target_value",
      "current_value", "unit", "created_at", "updated_at", "archived_at", "revision", "private", "category"}},
    {"goal_projects", "goal_projects", Built::query, {"goal_id", "project_id", "created_at"}},
    {"goal_routines", "goal_routines", Built::query, {"goal_id", "routine_id", "created_at"}},
    {"goal_tasks", "goal_tasks", Built::query, {"goal_id", "task_id", "created_at"}},
    {"notes", "notes", Built::query,
     {"id", "workspace_id", "workspace", "kind", "author_kind", "visibility", "target_kind", "task_id", "project_id",
      "milestone_id", "routine_id", "routine_step_id", "goal_id", "target_workspace_id", "body", "pinned_at",
      "edited_at", "archived_at", "archived_by", "created_at", "updated_at", "revision"}},
    {"documents", "documents", Built::none,
     {"id", "workspace_id", "workspace", "title", "format", "file", "created_at", "updated_at", "archived_at",
      "revision", "private"}},
    {"document_links", "document_links", Built::query,
     {"document_id", "kind", "project_id", "goal_id", "task_id", "routine_id", "target_workspace_id", "category_id",
      "created_by", "created_at"}},
    {"document_changes", "document_changes", Built::query,
     {"document_id", "revision", "kind", "changed_at", "at_char", "new_length", "length_after", "old_title",
      "new_title", "old_text", "new_text", "reverted_to"}},
    {"document_references", "document_references", Built::query,
     {"source_document_id", "target_title", "target_document_id", "created_at"}},
    {"work_sessions", "work_sessions", Built::query,
     {"id", "agent_name", "workspace_id", "project_id", "goal_id", "routine_id", "task_id", "opened_at",
      "last_opened_at", "last_active_at", "created_at"}},
    {"activity", "workspace_activity", Built::query,
     {"id", "workspace_id", "kind", "quiet", "recorded_at", "task_id", "project_id", "milestone_id", "routine_id",
      "routine_step_id", "goal_id", "document_id", "note_id", "verdict_id", "member", "from_project_id",
      "open_to_members", "from_status_id", "to_status_id", "format_loop", "format_cleared", "role_from", "role_to",
      "turn_date", "category_id", "category_change", "hook_moment", "hook_change"}},
    {"loop_formats", "workspace_loop_formats", Built::query,
     {"workspace_id", "loop", "body", "set_by_role", "set_at", "revision"}},
    {"memories", "memories", Built::read,
     {"id", "family_id", "replaces_id", "content", "source", "decay", "until", "state", "confirmed_at", "created_at",
      "replaced_at", "forgotten_at", "revision", "saved_with"}},
    {"memory_portrait", "memory_portraits", Built::read,
     {"state", "content", "drew_on", "written_at", "cleared_at", "revision", "saved_with"}},
    {"life_areas", "life_areas", Built::query, {"id", "name", "position", "archived_at", "created_at", "updated_at"}},
    {"life_area_filings", "life_area_filings", Built::query,
     {"life_area_id", "kind", "item_id", "workspace_id", "workspace", "filed_at"}},
    {"hooks", "personal_hooks", Built::read, {"moment", "position", "text", "revision", "updated_at", "saved_with"}},
    {"team_hooks", "workspace_hooks", Built::query,
     {"workspace_id", "moment", "position", "text", "set_by_role", "set_at", "revision"}},
    {"setup_loads", "setup_loads", Built::query,
     {"id", "pack", "title", "version", "workspace_id", "project_id", "consent_note", "loaded_at", "announced_at",
      "undone_at"}},
    {"business_interview", "business_interviews", Built::query,
     {"status", "consent_at", "consent_version", "answers", "revision", "created_at", "updated_at", "finished_at",
      "pack", "pack_ready_at", "operator_reads", "operator_read_at"}},
    {"business_interview_offer", "business_interview_offers", Built::query,
     {"declines", "last_declined_on", "updated_at"}},
    {"applications", "account_applications", Built::read, {"application", "first_seen_at"}},
    {"readiness_marks", "readiness_marks", Built::query, {"step", "marked_at"}},
    {"emails", "mail_outbox", Built::query, {"kind", "state", "reason", "created_at", "finished_at"}},
    {"notifications", "mail_preferences", Built::query, {"kind", "enabled", "updated_at"}},
    {"templates", "project_templates", Built::query,
     {"id", "name", "version", "snapshot", "blanks", "dated", "anchor_name", "created_at", "updated_at",
      "archived_at", "saved_at"}},
};

// The statement is looked at first, so a kind with both a statement and a function counts as
// query. The tests below split the kinds the same way, by whether query is empty.
Built builtOf(const exportKind& k) {
  if (!k.query.empty()) return Built::query;
  if (k.read) return Built::read;
  if (k.stream) return Built::stream;
  return Built::none;
}

// An unknown name throws, so a misspelt kind in a test fails with that name in the message. If two
// kinds shared a name, the first would be returned.
const exportKind& kindNamed(std::string_view name) {
  for (const exportKind& k : exportKinds())
    if (k.name == name) return k;
  throw std::runtime_error("no export kind " + std::string(name));
}

TEST(ExportCatalogue, TheKindsInOrderWithTheirTablesAndFields) {
  const std::vector<exportKind>& kinds = exportKinds();
  // This has to stop the test, because the loop uses one index for both lists and would run past
  // the end of the shorter one.
  ASSERT_EQ(kinds.size(), expectedKinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The trace counts from 1 like the catalogue's own numbering, so a failure at index 25 reads
    // 26 goals.
    SCOPED_TRACE(std::to_string(i + 1) + " " + kinds[i].name);
    EXPECT_EQ(kinds[i].name, expectedKinds[i].name);
    EXPECT_EQ(kinds[i].table, expectedKinds[i].table);
    EXPECT_EQ(builtOf(kinds[i]), expectedKinds[i].built);
    EXPECT_EQ(kinds[i].fields, expectedKinds[i].fields);
  }
}

TEST(ExportCatalogue, EveryKindIsInTheRegistryInOrder) {
  std::vector<std::string> keys;
  for (const CatalogueValue& v : catalogueValues()) {
    if (v.name != "exportKinds") continue;
    keys.push_back(v.key.value_or(""));
    // Both sides are truth values: the registry has to mark an entry as a statement exactly when
    // the kind has a query. A read, stream or fields-only kind marked as a statement fails, and so
    // does the reverse. A key that matches no kind makes kindNamed throw.
    EXPECT_EQ(v.kind == ValueKind::statement, !kindNamed(*v.key).query.empty()) << *v.key;
  }
  // The names come from the hand-written list, so the registry is checked separately from
  // exportKinds(). Comparing whole vectors catches a missing, repeated or misplaced key.
  std::vector<std::string> names;
  for (const ExpectedKind& k : expectedKinds) names.push_back(k.name);
  EXPECT_EQ(keys, names);
}

// The inbox list's FROM clause begins with a blank, so the statement has two after ::text.
TEST(ExportCatalogue, TheInboxKindKeepsTheBlankOfItsClause) {
  EXPECT_NE(kindNamed("inbox_items").query.find(")::text  FROM inbox_items i "), std::string::npos);
}

TEST(ExportCatalogue, TheExpressionForms) {
  // The NULL branch has to come first. NULL=$1 is not true in SQL, so without that branch a task
  // nobody completed would fall to ELSE and read 'another member'.
  EXPECT_EQ(personMark("t.completed_by"),
            "CASE WHEN t.completed_by IS NULL THEN NULL WHEN t.completed_by=$1::uuid THEN 'you' ELSE 'another member' "
            "END");
  // The subselect asks only for a membership row and does not look at whether it was ended, which
  // is why a former member still gets the workspace's name. With no such row the result is NULL.
  EXPECT_EQ(memberWorkspaceName("t.workspace_id"),
            "(SELECT xw.name FROM workspaces xw WHERE xw.id=t.workspace_id AND EXISTS(SELECT 1 FROM memberships xm "
            "WHERE xm.workspace_id=xw.id AND xm.account_id=$1::uuid))");
  // The item kind picks the table: routine_step counts in routine_task_assignees, by
  // routine_task_id.
  EXPECT_EQ(assigneesCount("routine_step", "rs.id"),
            "(SELECT count(*) FROM routine_task_assignees xa WHERE xa.routine_task_id=rs.id)");
}

// The two prefixes must stay different, since the isolation test searches the exporter's output
// for f9000000. Both accounts have to match the fixture script.
const std::string exporter = "a6000000-0000-0000-0000-000000000001";
const std::string other = "f9000000-0000-0000-0000-0000000000a2";
// An account with no rows at all.
const std::string newcomer = "a6000000-0000-0000-0000-0000000000ff";

class ExportRun : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each TEST_F, so the script is loaded again before
  // every test.
  void SetUp() override { db.runFile("export_run_fixture.sql"); }

  // The kind's objects for the account, each checked to carry exactly the kind's fields in order.
  std::vector<json::Object> objects(const exportKind& k, const std::string& account) {
    std::vector<json::Object> out;
    // The account is the single parameter, $1 in the statement, and each row comes back as one
    // text value holding a JSON object. Use this only for kinds with a query, as the others have
    // no statement to run.
    for (const std::string& row : db.column(k.query, {account})) {
      auto parsed = json::parse(row);
      if (!parsed || !parsed.value->isObject()) {
        // A bad row is reported and left out, so the caller's row count will be off as well.
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns a vector.
        ADD_FAILURE() << k.name << ": not one JSON object: " << row;
        continue;
      }
      std::vector<std::string> keys;
      for (const auto& m : parsed.value->asObject().members()) keys.push_back(m.first);
      // Vectors compare element by element, so the order of the keys is checked along with their
      // names. A row with wrong keys is still kept and counted.
      EXPECT_EQ(keys, k.fields) << k.name;
      out.push_back(parsed.value->asObject());
    }
    return out;
  }

  TestDatabase db;
};

// The exporter's rows of every query kind: how many, and nothing of the other account's (its ids all
// start f9, its texts are SECRET).
TEST_F(ExportRun, EveryQueryKindGivesTheAccountsRowsAndNoneOfAnothers) {
  // Exact counts catch rows that are missing, which the search for foreign text below cannot.
  // document_changes is 2 because it has one change to the exporter's own document and one to
  // somebody else's. notifications is 2 because both switchable kinds appear, although only one
  // has a saved setting.
  const std::map<std::string, size_t> expectedRows = {
      {"inbox_preferences", 1}, {"inbox_items", 1},        {"account", 1},
      {"identities", 1},        {"profile", 1},            {"workspaces", 3},
      {"memberships", 3},       {"invitations", 1},        {"daily_plans", 1},
      {"plan_intentions", 1},   {"journal_entries", 1},    {"journal_mentions", 1},
      {"tasks", 2},             {"task_activity", 1},      {"work_dependencies", 1},
      {"projects", 1},          {"project_milestones", 1}, {"project_access", 1},
      {"item_access", 1},       {"routines", 2},           {"routine_steps", 2},
      {"assignments", 3},       {"turns", 1},              {"routine_pauses", 1},
      {"goals", 2},             {"goal_projects", 1},      {"goal_routines", 1},
      {"goal_tasks", 1},        {"notes", 1},              {"document_links", 1},
      {"document_changes", 2},  {"document_references", 1}, {"work_sessions", 1},
      {"activity", 2},          {"loop_formats", 1},       {"life_areas", 3},
      {"life_area_filings", 2}, {"team_hooks", 1},         {"setup_loads", 1},
      {"business_interview", 1}, {"business_interview_offer", 1}, {"readiness_marks", 1},
      {"emails", 1},            {"notifications", 2},      {"templates", 1},
  };
  size_t queryKinds = 0;
  for (const exportKind& k : exportKinds()) {
    if (k.query.empty()) continue;
    ++queryKinds;
    std::vector<json::Object> rows = objects(k, exporter);
    // at() throws for a kind the map does not list, so a new statement kind cannot pass without an
    // expected count.
    EXPECT_EQ(rows.size(), expectedRows.at(k.name)) << k.name;
    for (const json::Object& o : rows) {
      // The whole object is written back to text, so the search covers every field, nested values
      // included, without naming any of them.
      std::string text = json::write(json::Value(o));
      EXPECT_EQ(text.find("f9000000"), std::string::npos) << k.name << ": " << text;
      EXPECT_EQ(text.find("SECRET"), std::string::npos) << k.name << ": " << text;
    }
  }
  // Of the 51 kinds, four are read, one is streamed and one has no source, which leaves 45.
  // Without this check a kind that lost its statement would just be skipped by the loop.
  EXPECT_EQ(queryKinds, 45u);
}

// The read and stream kinds give records with the kind's fields in order.
TEST_F(ExportRun, TheReadAndStreamKindsGiveTheirFields) {
  pgQueryer q{db.connection()};
  base::Context ctx = base::Context::background();
  // Returns the client text unchanged, so the readers get a working function without any lookup
  // behind it.
  savedWith saved = [](std::string_view client) { return std::string(client); };
  auto keysOf = [](const json::Value& v) {
    std::vector<std::string> keys;
    for (const auto& m : v.asObject().members()) keys.push_back(m.first);
    return keys;
  };
  for (const exportKind& k : exportKinds()) {
    SCOPED_TRACE(k.name);
    // Statement kinds pass through both branches untouched, since objects() covers them in the
    // other tests. So does documents, which has neither function.
    if (k.read) {
      Collected<exportRecord> rows = k.read(ctx, q, exporter, saved);
      ASSERT_EQ(rows.error, nullptr);
      // The fixture holds one record for each read kind. The size is asserted before records[0] is
      // used, so an empty result fails here instead of being indexed.
      ASSERT_EQ(rows.records.size(), 1u);
      EXPECT_EQ(keysOf(rowJSON(rows.records[0])), k.fields);
    } else if (k.stream) {
      std::vector<std::string> emitted;
      // A stream kind hands over one object at a time as text and returns its own error at the
      // end. The callback copies the view into a string, because a string_view does not own its
      // characters, and returns nullptr to report no error.
      ASSERT_EQ(k.stream(ctx, q, exporter, saved,
                         [&](std::string_view object) -> ErrorRef {
                           emitted.emplace_back(object);
                           return nullptr;
                         }),
                nullptr);
      ASSERT_EQ(emitted.size(), 1u);
      auto parsed = json::parse(emitted[0]);
      ASSERT_TRUE(parsed);
      EXPECT_EQ(keysOf(*parsed.value), k.fields);
    }
  }
}

// What the read rules and the expression forms decide, on the exporter's rows.
TEST_F(ExportRun, TheValuesTheRulesDecide) {
  // row counts from 0 in the order of the kind's ORDER BY, so a changed sort can break a case even
  // when the data is right. A case checks one field; the full key list is checked in objects().
  struct Case {
    const char* kind;
    size_t row;
    const char* field;
    const char* json;  // the field's value, written as compact JSON
  };
  // The raw strings keep the JSON quotes: R"("left")" is six characters, quotes included, and
  // matches a string value. Values without inner quotes, such as 1 and null, match a JSON number
  // or null, so a count exported as text would fail.
  const Case cases[] = {
      // The host of the identity's issuer.
      {"identities", 0, "provider", R"("id.example.com")"},
      // A former member keeps the workspace's name and the workspace in its list.
      {"workspaces", 2, "name", R"("left")"},
      {"workspaces", 0, "created_by", R"("another member")"},
      {"workspaces", 1, "created_by", R"("you")"},
      {"memberships", 2, "workspace", R"("left")"},
      {"memberships", 2, "removed_by", R"("another member")"},
      {"memberships", 0, "removed_by", "null"},
      // A task in the workspace the exporter left, assigned only to another member.
      {"tasks", 1, "workspace", R"("left")"},
      {"tasks", 1, "assigned_to", R"("another member")"},
      {"tasks", 1, "assignees_count", "1"},
      {"tasks", 0, "category", R"("ops")"},
      {"tasks", 0, "completed_by", "null"},
      // Its assignments: the one without a time first; the step of its own private routine, which it
      // does not read, is still its own; nothing on the other's private task or step.
      {"assignments", 0, "item_id", R"("e6000000-0000-0000-0000-000000000012")"},
      {"assignments", 0, "assigned_at", "null"},
      {"assignments", 1, "item_id", R"("e6000000-0000-0000-0000-000000000031")"},
      {"assignments", 2, "item_id", R"("e6000000-0000-0000-0000-000000000033")"},
      {"assignments", 2, "item_kind", R"("routine_step")"},
      {"assignments", 2, "workspace", R"("team")"},
      {"turns", 0, "step_id", R"("e6000000-0000-0000-0000-000000000031")"},
      {"goal_tasks", 0, "task_id", R"("e6000000-0000-0000-0000-000000000010")"},
      {"goal_projects", 0, "project_id", R"("e6000000-0000-0000-0000-000000000020")"},
      {"goal_routines", 0, "routine_id", R"("e6000000-0000-0000-0000-000000000030")"},
      // A change to its own document carries the texts; one to another's readable document does not.
      {"document_changes", 0, "document_id", R"("e6000000-0000-0000-0000-000000000050")"},
      {"document_changes", 0, "old_title", R"("draft")"},
      {"document_changes", 0, "new_text", R"("b")"},
      {"document_changes", 1, "document_id", R"("e6000000-0000-0000-0000-000000000051")"},
      {"document_changes", 1, "old_title", "null"},
      {"document_changes", 1, "new_text", "null"},
      {"document_links", 0, "task_id", R"("e6000000-0000-0000-0000-000000000010")"},
      {"document_links", 0, "created_by", R"("you")"},
      // The category of an activity entry only while the exporter reads it.
      {"activity", 0, "category_id", R"("e6000000-0000-0000-0000-000000000060")"},
      {"activity", 1, "category_id", "null"},
      // Placed areas first, then the others by their lower-cased names.
      {"life_areas", 0, "name", R"("work")"},
      {"life_areas", 1, "name", R"("Alpha")"},
      {"life_areas", 2, "name", R"("beta")"},
      // A filing of its own goal that it no longer reads, with the goal's workspace.
      {"life_area_filings", 0, "kind", R"("workspace")"},
      {"life_area_filings", 0, "workspace", R"("team")"},
      {"life_area_filings", 1, "item_id", R"("e6000000-0000-0000-0000-000000000041")"},
      {"life_area_filings", 1, "workspace_id", R"("e6000000-0000-0000-0000-000000000003")"},
      {"life_area_filings", 1, "workspace", R"("left")"},
      {"team_hooks", 0, "text", R"("plan first")"},
      {"setup_loads", 0, "pack", R"("starter")"},
      {"setup_loads", 0, "title", R"("Starter")"},
      // The template at its latest version.
      {"templates", 0, "version", "2"},
      {"templates", 0, "anchor_name", R"("start")"},
      {"inbox_items", 0, "sender", R"("another member")"},
  };
  std::map<std::string, std::vector<json::Object>> rows;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "[" + std::to_string(c.row) + "]." + c.field);
    // Works as a cache, so each kind's statement runs once. try_emplace adds an empty vector and
    // sets fresh only the first time a name is seen: the six document_changes cases share the rows
    // fetched by the first of them.
    auto [at, fresh] = rows.try_emplace(c.kind);
    if (fresh) at->second = objects(kindNamed(c.kind), exporter);
    // Guards the index on the next line. As an ASSERT it ends the whole test, so the cases after a
    // failing one are not run.
    ASSERT_LT(c.row, at->second.size());
    const json::Value* v = at->second[c.row].find(c.field);
    // A missing field gives a null pointer, while a field holding JSON null gives a value that is
    // written as null. The two are thus told apart.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(json::write(*v), c.json);
  }
}

// One object per switchable e-mail kind in the kind table's order: the account's own setting with its
// time, else the kind's default with no time. mail_preferences.kind is text, as the VALUES codes are.
TEST_F(ExportRun, NotificationsOfEverySwitchableKind) {
  const exportKind& k = kindNamed("notifications");
  // Folds each row into one short text such as welcome=false,set, so order, value and the presence
  // of a time are compared together without depending on the actual time.
  auto settings = [&](const std::string& account) {
    std::vector<std::string> out;
    for (const json::Object& o : objects(k, account))
      out.push_back(o.find("kind")->asString() + "=" + json::write(*o.find("enabled")) + "," +
                    (o.find("updated_at")->isNull() ? "never" : "set"));
    return out;
  };
  // The exporter has a saved row for welcome only, so setup_work_added falls back to its default,
  // true, with no time. The other account has the reverse, which also shows that one account's
  // setting does not reach another. The newcomer shows both defaults.
  EXPECT_EQ(settings(exporter), (std::vector<std::string>{"welcome=false,set", "setup_work_added=true,never"}));
  EXPECT_EQ(settings(other), (std::vector<std::string>{"welcome=true,never", "setup_work_added=false,set"}));
  EXPECT_EQ(settings(newcomer), (std::vector<std::string>{"welcome=true,never", "setup_work_added=true,never"}));
  // The join compares this column with text codes. PostgreSQL has no equality operator between
  // text and an enum type, so turning the column into an enum would make the statement fail.
  EXPECT_EQ(db.value("SELECT data_type FROM information_schema.columns WHERE table_name='mail_preferences' AND "
                     "column_name='kind'"),
            "text");
}

// An account with no rows gets nothing of any kind but the notification settings.
TEST_F(ExportRun, AnAccountWithNoRowsGetsOnlyItsSettings) {
  for (const exportKind& k : exportKinds()) {
    if (k.query.empty()) continue;
    // The statements still run for an account without rows, so one that forgot its account
    // condition would return the fixture's rows and fail here. The two objects expected for
    // notifications come from the list of switchable kinds, not from stored settings.
    EXPECT_EQ(objects(k, newcomer).size(), k.name == "notifications" ? 2u : 0u) << k.name;
  }
}

}  // namespace
}  // namespace velkin::store
