/*
 * Pins the content of the built catalogue: the order of nouns, the verbs and tools behind them,
 * the lookups, and the flags each verb offers. The fixture builds the shared catalogue once, and
 * the tests then read it through free functions such as nouns(), findVerb() and catalogueVerbs().
 * Many expected values are exact counts or ordered lists, so adding, moving or renaming a verb or
 * a record field usually means changing them in step.
 */
#include "cli/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cli/catalogue/fields.h"

namespace velkin::cli {
namespace {

class Catalogue : public ::testing::Test {
 protected:
  // Runs once before the first test of the fixture. The lookups below take no table argument and
  // read shared state, so a test that uses them has to be a TEST_F of this class.
  static void SetUpTestSuite() { buildCatalogue(); }
};

// Follows the input pointer without a check, so it suits only verbs that have a record; the first
// test asserts that for the whole catalogue.
std::set<std::string> keysOf(const verbSpec& v) {
  std::set<std::string> keys;
  for (const field& f : fieldsOf(*v.input)) keys.insert(f.json);
  return keys;
}

std::vector<std::string> flagKeys(const verbSpec& v) {
  std::vector<std::string> out;
  // Keeps the record's field order and drops what the user does not give as a plain flag: values
  // the verb fixes, fields it omits, object fields, the work session, and the key whose text comes
  // from elsewhere. For "queue pause" this drops paused, which is fixed to true.
  for (const field& f : v.fields()) {
    if (v.isFixed(f.json) || v.omitted(f.json) || f.kind == fieldKind::object || f.json == "work_session" ||
        f.json == v.text) {
      continue;
    }
    out.push_back(f.json);
  }
  return out;
}

TEST_F(Catalogue, HoldsTheNounsVerbsToolsAndRecordsInOrder) {
  const char* order[] = {"profile", "setup",    "task",     "statuses", "plan",      "completion", "review",
                         "journal", "project",  "template", "milestone", "dependency", "routine",  "step",
                         "area",    "inbox",    "registry", "queue",    "category",  "access",     "hook",
                         "interview", "goal",   "workspace", "work",    "note",      "memory",     "document"};
  ASSERT_EQ(nouns().size(), std::size(order));
  size_t underNouns = 0;
  for (size_t i = 0; i < nouns().size(); ++i) {
    EXPECT_EQ(nouns()[i].name, order[i]);
    // verbCount is known before a noun is declared, so it has to agree with the verbs really made.
    EXPECT_EQ(nouns()[i].verbs.size(), nouns()[i].verbCount);
    underNouns += nouns()[i].verbs.size();
  }
  EXPECT_EQ(underNouns, 169u);
  ASSERT_EQ(topLevelVerbs().size(), 3u);
  EXPECT_EQ(topLevelVerbs()[0]->name, "status");
  EXPECT_EQ(topLevelVerbs()[1]->name, "morning");
  EXPECT_EQ(topLevelVerbs()[2]->name, "evening");

  std::vector<const verbSpec*> all = catalogueVerbs();
  ASSERT_EQ(all.size(), 172u);
  std::map<std::string, int> verbsOfTool;
  std::set<const core::RecordDef*> records;
  for (const verbSpec* v : all) {
    // Fatal on purpose: the helpers of later tests follow this pointer.
    ASSERT_NE(v->input, nullptr) << v->command();
    ++verbsOfTool[std::string(v->tool)];
    records.insert(v->input);
  }
  // 172 verbs reach 123 tools because several verbs may call one tool with different fixed or
  // omitted fields. 33 tools have more than one verb, which leaves 90 with exactly one.
  EXPECT_EQ(verbsOfTool.size(), 123u);
  EXPECT_EQ(verbsOfTool.count("list_events"), 0u);
  // Records are told apart by address, so two verbs count as sharing a record only when they point
  // to the same definition.
  EXPECT_EQ(records.size(), 117u);
  int shared = 0;
  for (const auto& [tool, n] : verbsOfTool) shared += n > 1;
  EXPECT_EQ(shared, 33);
  // The verbs add, set, pause, resume, remove, assign, dispatcher and route. Indexing the map
  // would insert a missing tool, so this comes after the size check.
  EXPECT_EQ(verbsOfTool["save_project_queue"], 8);
}

TEST_F(Catalogue, EveryKeyAVerbNamesIsAFieldOfItsRecord) {
  for (const verbSpec* v : catalogueVerbs()) {
    SCOPED_TRACE(v->command());
    std::set<std::string> keys = keysOf(*v);
    // Gathers the keys from each option that names one. A misspelt key in a declaration would
    // match no field of the record, and this is where it shows.
    std::vector<std::string> named(v->omit.begin(), v->omit.end());
    named.insert(named.end(), v->require.begin(), v->require.end());
    named.insert(named.end(), v->commas.begin(), v->commas.end());
    named.insert(named.end(), v->cleared.begin(), v->cleared.end());
    for (const auto& [key, value] : v->fixed) named.emplace_back(key);
    for (const auto& [key, flag] : v->flags) named.emplace_back(key);
    if (!v->text.empty()) named.emplace_back(v->text);
    if (!v->today.empty()) named.emplace_back(v->today);
    for (const std::string& key : named) EXPECT_TRUE(keys.count(key)) << key;
    // A verb never leaves out a field its record requires, or it could not be sent.
    for (const field& f : fieldsOf(*v->input)) {
      if (f.required) {
        EXPECT_FALSE(v->omitted(f.json)) << f.json;
      }
    }
  }
}

TEST_F(Catalogue, VerbsKnowTheirNounsAndCommands) {
  for (const nounSpec& n : nouns()) {
    for (const verbSpec* v : n.verbs) EXPECT_EQ(v->noun, n.name);
  }
  for (const verbSpec* v : topLevelVerbs()) EXPECT_TRUE(v->noun.empty());
  EXPECT_EQ(findTopLevelVerb("morning")->command(), "morning");
  // A verb name may hold two words. "hook" alone is then a group word of the workspace noun and
  // finds no verb.
  EXPECT_EQ(findVerb("workspace", "hook remove")->command(), "workspace hook remove");
  EXPECT_EQ(findVerb("workspace", "hook"), nullptr);
  EXPECT_EQ(findVerb("nothing", "list"), nullptr);
  EXPECT_EQ(findNoun("Task"), nullptr);
  EXPECT_TRUE(isGroupWord(*findNoun("workspace"), "hook"));
  // Group words match whole, not by prefix, and the noun "hook" has only one-word verbs, so "add"
  // is no group there.
  EXPECT_FALSE(isGroupWord(*findNoun("workspace"), "hoo"));
  EXPECT_FALSE(isGroupWord(*findNoun("hook"), "add"));

  ASSERT_EQ(defaultVerbs().size(), 1u);
  EXPECT_EQ(defaultVerbs().at("setup"), "show");
  EXPECT_EQ(defaultVerbs().count("profile"), 0u);

  // One tool may serve several nouns; the commands come in catalogue order, which is why task
  // stands before project.
  EXPECT_EQ(commandsOf("set_assignees"),
            (std::vector<std::string>{"task assign", "project assign", "routine assign", "step assign"}));
  EXPECT_EQ(commandsOf("velkin_status"), (std::vector<std::string>{"status"}));
  EXPECT_TRUE(commandsOf("list_events").empty());
}

TEST_F(Catalogue, OptionsOfSharedToolsStayApart) {
  const verbSpec* assign = findVerb("task", "assign");
  EXPECT_EQ(assign->fixed.at("item_kind").text, "task");
  std::vector<field> fs = assign->fields();
  std::vector<std::string> flags = flagKeys(*assign);
  // The fixed item_kind already says "task", so it must not be offered as a flag as well.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), "item_kind"), 0);
  bool renamed = false;
  for (const field& f : fs) renamed |= f.json == "item_id" && f.flag == "task-id";
  EXPECT_TRUE(renamed);

  const verbSpec* move = findVerb("document", "move");
  ASSERT_EQ(move->fixed.size(), 2u);
  EXPECT_EQ(move->fixed.at("item_kind").text, "document");
  // A value fixed to false is still an entry of its own, unlike a field that is omitted.
  EXPECT_FALSE(move->fixed.at("share_notes").truth);

  const verbSpec* portrait = findVerb("memory", "portrait");
  std::vector<field> derived = fieldsOf(*portrait->input);
  std::vector<field> withOptions = portrait->fields();
  ASSERT_EQ(withOptions.size(), derived.size());
  for (size_t i = 0; i < derived.size(); ++i) {
    // The verb's options may change only the two named fields: drew_on splits at commas and
    // expected_revision gets a shorter flag. The other fields keep what the record gives them.
    EXPECT_EQ(withOptions[i].commas, derived[i].json == "drew_on") << derived[i].json;
    EXPECT_EQ(withOptions[i].flag, derived[i].json == "expected_revision" ? "revision" : derived[i].flag);
  }
  EXPECT_FALSE(findVerb("memory", "forget")->confirm.empty());
}

TEST_F(Catalogue, QueueVerbsKeepTheirOwnFlags) {
  // All eight verbs use one record and differ only by what they fix or omit. The lists are
  // compared in record order. A plain field added to the record appears under every verb that does
  // not omit it, so this test fails until each verb has either taken the field or left it out.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"add", {"stage", "destination_ids", "instructions", "reference_document_ids", "category_id", "workspace_id",
               "name", "project_id", "position", "paused"}},
      {"set", {"worker_mode", "destination_ids", "instructions", "reference_document_ids", "category_id",
               "workspace_id", "queue_id", "name", "expected_revision", "project_id", "position"}},
      {"pause", {"category_id", "workspace_id", "queue_id", "expected_revision", "project_id"}},
      {"resume", {"category_id", "workspace_id", "queue_id", "expected_revision", "project_id"}},
      {"remove", {"category_id", "workspace_id", "queue_id", "expected_revision", "project_id"}},
      {"assign", {"assignee_id", "agent_id", "clear", "workspace_id", "queue_id", "expected_revision"}},
      {"dispatcher", {"dispatcher", "dispatcher_token", "workspace_id", "queue_id", "expected_revision"}},
      {"route", {"route", "task_id", "task_revision", "route_revision", "destination_id", "destination_revision",
                 "reason", "eligible_after", "claim_token", "request_key", "workspace_id", "queue_id",
                 "expected_revision"}},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(flagKeys(*findVerb("queue", name)), want) << name;
}

TEST_F(Catalogue, RequestKeyVerbs) {
  std::vector<std::string> commands;
  for (const verbSpec* v : catalogueVerbs()) {
    // Having the field is not enough: the queue verbs other than route share a record with
    // request_key but omit it, so they stay off this list.
    if (keysOf(*v).count("request_key") && !v->omitted("request_key")) commands.push_back(v->command());
  }
  EXPECT_EQ(commands, (std::vector<std::string>{
                          "task add", "statuses add", "completion report", "journal add", "project add",
                          "template save", "template start", "routine add", "step done", "step skip", "step clear",
                          "inbox send", "inbox handle", "queue route", "goal add", "workspace add", "note add",
                          "memory save", "document add", "document append"}));
}

TEST_F(Catalogue, WorkSessionTools) {
  const std::set<std::string> without = {
      "velkin_status", "get_access", "get_agent_history", "get_business_interview", "get_daily_plan",
      "get_document", "get_evening_review", "get_evening_review_context", "get_journal_entry",
      "get_memory_context", "get_morning_context", "get_onboarding_context", "get_profile", "get_task",
      "get_work_session", "list_document_changes", "list_documents", "list_goals", "list_hooks", "list_inbox",
      "list_journal_entries", "list_life_areas", "list_memories", "list_notes", "list_project_queues",
      "list_projects", "list_registry_entries", "list_routines", "list_task_completions", "list_task_statuses",
      "list_tasks", "list_templates", "list_workspace_activity", "list_workspace_categories",
      "list_workspace_members", "list_workspaces", "open_work"};
  // The set would swallow a name written twice, so its size is checked first.
  ASSERT_EQ(without.size(), 37u);
  const auto& tools = workSessionTools();
  EXPECT_EQ(&tools, &workSessionTools());
  // 86 tools with a work session and 37 without make up the 123 tools of the catalogue.
  EXPECT_EQ(tools.size(), 86u);
  // Each tool must be in exactly one of the two sets; a tool with several verbs is simply checked
  // again.
  for (const verbSpec* v : catalogueVerbs()) EXPECT_EQ(tools.count(v->tool), !without.count(std::string(v->tool))) << v->tool;
  EXPECT_TRUE(tools.count("complete_onboarding"));
  EXPECT_TRUE(tools.count("set_task_status"));
}

}  // namespace
}  // namespace velkin::cli
