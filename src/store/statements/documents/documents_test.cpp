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

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Rows = std::vector<std::vector<std::string>>;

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
                  outsider = "a7000000-0000-0000-0000-000000000004";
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

}  // namespace
}  // namespace velkin::store
