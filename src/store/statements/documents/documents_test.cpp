// The document reading values: the reference and code fence patterns, the place kinds, the values
// of the document, search and life area statements in the registry, and references on rows.
#include "store/statements/documents/documents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "panic_testing.h"
#include "store/registry/registry.h"
#include "store/rules/read_rules.h"
#include "store/statements/search/search.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Rows = std::vector<std::vector<std::string>>;
using testing::Params;

TEST(Documents, EveryValueIsInTheRegistry) {
  const std::map<std::string, size_t> expected = {
      {"documentReadableOrArchived", 1}, {"ownDocumentsFrom", 1}, {"documentReferencePattern", 1},
      {"codeFencePattern", 1}, {"referenceTarget", 1}, {"listDocumentReferences", 1}, {"listDocumentBacklinks", 1},
      {"documentPlaces", 12}, {"documentColumns", 1}, {"documentListFilter", 1}, {"countHiddenOwnDocuments", 1},
      {"countReadableDocuments", 1}, {"readDocumentRow", 1}, {"previewDocumentMove", 1},
      // edits and history
      {"documentEditColumns", 1}, {"lockDocumentForEdit", 1}, {"lockDocumentForReplace", 1},
      {"readWritableDocumentContent", 1}, {"renameDocument", 1}, {"rewriteDocument", 1}, {"appendToDocument", 1},
      {"checkDocumentAppend", 1}, {"replaceInDocument", 1}, {"pruneDocumentHistory", 1},
      // search and journal mentions
      {"searchColumns", 1}, {"searchWork", 1}, {"mentionTarget", 1}, {"listDocumentMentions", 1},
      // life areas
      {"readItemLifeAreas", 1}, {"lifeAreaWork", 1}, {"countLifeAreaWork", 1}, {"listLifeAreaWorkPage", 1},
      {"countWorkFiledElsewhere", 1}, {"lifeAreaItemReads", 5}, {"lifeAreaItemLocks", 5},
      {"lockLiveQueueMembersShared", 1}, {"fileLifeAreaItems", 5}, {"unfileLifeAreaItems", 5},
      {"listFiledLifeAreaItems", 5},
  };
  std::map<std::string, size_t> counts;
  for (const CatalogueValue& v : catalogueValues()) ++counts[v.name];
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
}

TEST(Documents, TheReferencePattern) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> found;  // target, label
  };
  const std::vector<Case> cases = {
      {"see [[A]] and [[B|see B]]", {{"A", ""}, {"B", "see B"}}},
      {"[[A\n]]", {}},
      {"[[A|B|C]]", {{"A", "B|C"}}},
      {"[[]]", {{"", ""}}},
      {"[[A|x\ny]]", {}},
      {"[[a [b] c]]", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> found;
    re2::StringPiece in(c.text);
    std::string target, label;
    while (RE2::FindAndConsume(&in, documentReferencePattern.re(), &target, &label)) found.emplace_back(target, label);
    EXPECT_EQ(found, c.found) << c.text;
  }
}

TEST(Documents, TheCodeFencePattern) {
  struct Case {
    const char* line;
    const char* fence;  // nullptr: no match
  };
  const std::vector<Case> cases = {
      {"```", "```"},     {"~~~~", "~~~~"}, {"   ```go", "```"}, {"``", nullptr},
      {"    ```", nullptr}, {"~~", nullptr},  {"x```", nullptr},
  };
  for (const Case& c : cases) {
    std::string fence;
    bool matched = codeFencePattern.capturePart(c.line, &fence);
    EXPECT_EQ(matched, c.fence != nullptr) << c.line;
    if (c.fence) {
      EXPECT_EQ(fence, c.fence) << c.line;
    }
  }
}

TEST(Documents, PlaceKinds) {
  std::vector<std::string> kinds;
  for (const auto& [kind, p] : documentPlaces()) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"category", "goal", "project", "routine", "task", "workspace"}));
  const documentPlace& w = documentPlaces().find("workspace")->second;
  EXPECT_EQ(w.column, "target_workspace_id");
  scope expected;
  expected.workspace = "x.id";
  EXPECT_EQ(w.scope("x"), expected);
  EXPECT_NE(testing::panicOf([&] { w.scope("acl_x"); }), "");
  EXPECT_EQ(documentPlaces().find("category")->second.table, "workspace_categories");
}

const std::string owner = "a7000000-0000-0000-0000-000000000001", member = "a7000000-0000-0000-0000-000000000002",
                  viewer = "a7000000-0000-0000-0000-000000000003", outsider = "a7000000-0000-0000-0000-000000000004";
const std::string team = "e7000000-0000-0000-0000-000000000001";
const std::string plan10 = "87000000-0000-0000-0000-000000000010", plan11 = "87000000-0000-0000-0000-000000000011",
                  tie16 = "87000000-0000-0000-0000-000000000016", source = "87000000-0000-0000-0000-000000000020";

class DocumentRows : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("document_fixture.sql"); }
  TestDatabase db;
};

// Plan resolves to the one updated last that is live, in the workspace and readable; Tie, at equal
// instants, to the greater id; Missing to nothing.
TEST_F(DocumentRows, ReferencesResolveToTheLastUpdatedReadableLiveDocument) {
  const Rows expected = {{"Missing", ""}, {"Plan", plan11}, {"Tie", tie16}};
  EXPECT_EQ(db.rows(listDocumentReferences, {member, source}), expected);
  // The creator still lists them once it no longer reads the document.
  db.run("UPDATE memberships SET removed_at=now(), removed_by=account_id WHERE account_id='" + member + "'");
  EXPECT_EQ(db.rows("SELECT 1 FROM documents d WHERE d.id=$2 AND " + visibleTo("$1", documentScope("d")), {member, source}),
            Rows{});
  EXPECT_EQ(db.rows(listDocumentReferences, {member, source}).size(), 3u);
  EXPECT_EQ(db.rows(listDocumentReferences, {outsider, source}), Rows{});
}

TEST_F(DocumentRows, BacklinksLeaveOutTheTargetArchivedSourcesAndReferencesToANewerDocument) {
  EXPECT_EQ(db.rows(listDocumentBacklinks, {member, plan11, team, "plan", "10"}), (Rows{{source, "Source"}}));
  EXPECT_EQ(db.rows(listDocumentBacklinks, {member, plan10, team, "plan", "10"}), Rows{});
}

// One readable document with its labels and access; the live ones each account reads.
TEST_F(DocumentRows, TheDocumentRowAndTheReadableCount) {
  const std::string edited = "87000000-0000-0000-0000-000000000001";
  const Rows row = {{edited, "Edit me", "markdown", "3", "1", "0", "0", "0", "1", "2026-01-01 00:00:00+00",
                     "2026-01-01 00:00:00+00", "<null>", team, R"({"kind": "shared", "name": "team", "access": "active"})",
                     R"({"is_you": true, "account_id": "a7000000-0000-0000-0000-000000000001", "display_name": "doc owner", "active_member": true})",
                     "write", "f"}};
  EXPECT_EQ(db.rows(readDocumentRow, {owner, edited}), row);
  EXPECT_EQ(db.rows(readDocumentRow, {member, edited}), Rows{});  // no place: its creator's and the owner's
  EXPECT_EQ(db.rows(readDocumentRow, {member, source}).at(0).at(15), "write");
  const std::map<std::string, std::string> readable = {{owner, "7"}, {member, "5"}, {viewer, "0"}, {outsider, "1"}};
  for (const auto& [account, count] : readable) EXPECT_EQ(db.value(countReadableDocuments, {account}), count) << account;
}

// The member's own documents that the member no longer sees: in a workspace left (the archived one
// only when archived documents are asked for), or, still a member, hidden by the rules.
TEST_F(DocumentRows, HiddenOwnDocuments) {
  const Params live = {member, "false", "", "", "", ""}, withArchived = {member, "true", "", "", "", ""};
  EXPECT_EQ(db.rows(countHiddenOwnDocuments, live), (Rows{{"0", "0"}}));
  db.run("UPDATE documents SET created_by='" + member + "' WHERE id='87000000-0000-0000-0000-000000000014'");
  EXPECT_EQ(db.rows(countHiddenOwnDocuments, live), (Rows{{"0", "1"}}));
  db.run("UPDATE memberships SET removed_at=now() WHERE account_id='" + member + "'");
  EXPECT_EQ(db.rows(countHiddenOwnDocuments, live), (Rows{{"2", "0"}}));
  EXPECT_EQ(db.rows(countHiddenOwnDocuments, withArchived), (Rows{{"3", "0"}}));
}

// A document without places, by a member who is not the owner, is left to nobody when work moves
// out; one placed on the workspace itself keeps its place.
TEST_F(DocumentRows, WhatAMoveOfWorkDoesToDocuments) {
  const std::string edited = "87000000-0000-0000-0000-000000000001";
  const Params move = {owner, "{" + edited + "," + source + "}", team, "{}", "{}", "{}", "{}"};
  EXPECT_EQ(db.rows(previewDocumentMove, move), (Rows{{edited, "t", "f", "f"}, {source, "t", "f", "f"}}));
  db.run("UPDATE documents SET created_by='" + member + "' WHERE id='" + edited + "'");
  EXPECT_EQ(db.rows(previewDocumentMove, move), (Rows{{edited, "t", "t", "t"}, {source, "t", "f", "f"}}));
}

// Only the account's own live entries, and only a mention that resolves to the document itself.
TEST_F(DocumentRows, JournalEntriesThatMentionADocument) {
  const std::string entries[] = {"97000000-0000-0000-0000-000000000001", "97000000-0000-0000-0000-000000000002",
                                 "97000000-0000-0000-0000-000000000003"};
  db.run("INSERT INTO journal_entries (id, account_id, entry_date, body, agent_visible, created_at, archived_at) VALUES "
         "('" + entries[0] + "','" + owner + "','2026-01-10','',true,now(),NULL),"
         "('" + entries[1] + "','" + owner + "','2026-01-11','',false,now(),NULL),"
         "('" + entries[2] + "','" + owner + "','2026-01-12','',true,now(),now());"
         "INSERT INTO journal_document_mentions (id, journal_entry_id, account_id, target_title_norm, target_document_id) "
         "VALUES (gen_random_uuid(),'" + entries[0] + "','" + owner + "','plan',NULL),"
         "(gen_random_uuid(),'" + entries[1] + "','" + owner + "','plan','" + plan10 + "'),"
         "(gen_random_uuid(),'" + entries[2] + "','" + owner + "','plan','" + plan10 + "')");
  const std::string plan14 = "87000000-0000-0000-0000-000000000014";
  EXPECT_EQ(db.rows(listDocumentMentions, {owner, plan10, "plan", "10"}), (Rows{{entries[1], "2026-01-11", "t"}}));
  EXPECT_EQ(db.rows(listDocumentMentions, {owner, plan14, "plan", "10"}), (Rows{{entries[0], "2026-01-10", "f"}}));
  EXPECT_EQ(db.rows(listDocumentMentions, {member, plan10, "plan", "10"}), Rows{});
}

}  // namespace
}  // namespace velkin::store
