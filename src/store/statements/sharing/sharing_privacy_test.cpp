// Private categories, the category grant copy and the privacy facts, on the sharing fixture.
#include "store/statements/sharing/sharing_privacy.h"

#include <gtest/gtest.h>

#include "sharing_testing.h"

namespace velkin::store {
namespace {

using testing::sharingArray;
using testing::sharingId;
using RowSet = std::set<std::string>;

TEST(SharingPrivacy, EveryValueIsInTheRegistry) {
  const std::map<std::string, size_t> expected = {
      {"listPrivateCategories", 4},
      {"insertCategoryGrants", 5},
      {"listPrivateFiledItems", 1},
      {"countCategoryGrants", 1},
      {"listCategoryDocumentKeepers", 1},
      {"listPrivacyFacts", 4},
      {"getDocumentPrivacyFacts", 1},
      {"listTiedReaders", 4},
      {"countNonReaders", 4},
  };
  auto counts = testing::registryCounts();
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
}

// The viewer's category entries (read on the private category, write on the open one) go onto the
// items filed there: restricted projects, private items, tasks in projects and private documents
// are skipped; a read entry is raised to write, a write entry never lowered; the member's category
// entry is not copied; the document on both categories gets one entry, at write.
TEST(SharingPrivacy, CategoryGrantCopy) {
  testing::SharingFixture f;
  const std::map<std::string, RowSet> changed = {
      {"project", {"P1", "P4"}}, {"routine", {"RT1"}}, {"goal", {}}, {"task", {"T1", "TC", "TD"}}, {"document", {"DC"}},
  };
  for (const auto& [kind, items] : changed)
    EXPECT_EQ(f.rows(insertCategoryGrants.at(kind),
                     {sharingArray({"CP", "CO"}), sharingId("owner"), sharingId("W"), "2026-02-01T00:00:00Z"}),
              items)
        << kind;
  EXPECT_EQ(
      f.rows("SELECT project_id::text,account_id::text,level::text FROM project_access WHERE project_id IN ($1,$2,$3)",
             {sharingId("P1"), sharingId("P4"), sharingId("P5")}),
      (RowSet{"P1 lister write", "P1 reader read", "P1 viewer read", "P4 viewer write"}));
  EXPECT_EQ(f.rows("SELECT COALESCE(task_id,routine_id,goal_id,document_id)::text,account_id::text,level::text FROM "
                   "item_access WHERE category_id IS NULL AND account_id=$1",
                   {sharingId("viewer")}),
            (RowSet{"RT1 viewer write", "G1 viewer write", "T1 viewer write", "TC viewer read", "TD viewer read",
                    "DC viewer write"}));
  // Copied again, nothing changes and nothing is reported.
  for (const auto& [kind, items] : changed)
    EXPECT_EQ(f.rows(insertCategoryGrants.at(kind),
                     {sharingArray({"CP", "CO"}), sharingId("owner"), sharingId("W"), "2026-02-02T00:00:00Z"}),
              RowSet{})
        << kind;
}

TEST(SharingPrivacy, PrivateCategories) {
  testing::SharingFixture f;
  EXPECT_EQ(f.rows(listPrivateCategories.at("task"), {sharingId("member"), sharingArray({"TC", "TA", "TP1"})}),
            (RowSet{"TC CP f"}));
  EXPECT_EQ(f.rows(listPrivateCategories.at("task"), {sharingId("lister"), sharingArray({"TC", "TA"})}),
            (RowSet{"TC CP t"}));
  EXPECT_EQ(f.rows(listPrivateCategories.at("project"), {sharingId("outsider"), sharingArray({"P1"})}), RowSet{});
}

// Privacy facts only of items the actor reads.
TEST(SharingPrivacy, PrivacyFactsOfItemsTheActorReads) {
  struct Case {
    std::string kind, actor;
    std::vector<std::string> items;
    RowSet facts;
  };
  const Case cases[] = {
      {"project", "owner", {"P1", "P3"}, {"P1 CP CP owner t t t", "P3   owner t t t"}},
      {"project", "lister", {"P1", "P3"}, {"P1 CP CP owner f t f"}},
      {"project", "member", {"P1", "P3"}, {}},
      {"task", "member", {"TC", "TP2"}, {"TP2   viewer f f t"}},
      {"task", "lister", {"TC"}, {"TC CP CP member f t f"}},
      {"goal", "outsider", {"G1", "G2"}, {}},
  };
  testing::SharingFixture f;
  for (const Case& c : cases)
    EXPECT_EQ(f.rows(listPrivacyFacts.at(c.kind), {sharingId(c.actor), sharingArray(c.items)}), c.facts)
        << c.kind << " for " << c.actor;
}

TEST(SharingPrivacy, DocumentPrivacyFactsOfADocumentTheActorReads) {
  testing::SharingFixture f;
  EXPECT_EQ(f.rows(getDocumentPrivacyFacts, {sharingId("member"), sharingId("D1")}), RowSet{});
  EXPECT_EQ(f.rows(getDocumentPrivacyFacts, {sharingId("reader"), sharingId("D1")}),
            (RowSet{"reader f 1 t f t {CP} {CP}"}));
}

// A document of the private category (through its open project P1) that a restricted project holds
// through two places, the project itself and one of its tasks, and a private task holds too: one
// row per setting, with the setting's creator as keeper.
TEST(SharingPrivacy, CategoryDocumentKeepersOncePerSetting) {
  testing::SharingFixture f;
  const std::string w = sharingId("W"), d1 = sharingId("D1");
  f.db.run("INSERT INTO tasks (id, workspace_id, project_id, title, private, created_by) VALUES "
           "('f3000000-0000-0000-0000-0000000000a1','" + w + "','" + sharingId("P3") + "','in restricted',false,'" +
           sharingId("owner") + "')");
  f.db.run("INSERT INTO document_links (id, document_id, workspace_id, project_id, task_id) VALUES "
           "(gen_random_uuid(),'" + d1 + "','" + w + "','" + sharingId("P3") + "',NULL),"
           "(gen_random_uuid(),'" + d1 + "','" + w + "',NULL,'f3000000-0000-0000-0000-0000000000a1'),"
           "(gen_random_uuid(),'" + d1 + "','" + w + "',NULL,'" + sharingId("T3") + "')");
  EXPECT_EQ(f.ordered(listCategoryDocumentKeepers, {sharingId("owner"), sharingArray({"CP"})}),
            (std::vector<std::string>{"CP D1 reader's on filed private task T3 private in open category owner",
                                      "CP D1 reader's on filed private project P3 restricted owner"}));
  // The reader is on the project's list, not the private task's; the member reads no place of D1.
  EXPECT_EQ(f.rows(listCategoryDocumentKeepers, {sharingId("reader"), sharingArray({"CP"})}),
            (RowSet{"CP D1 reader's on filed private project P3 restricted owner"}));
  EXPECT_EQ(f.rows(listCategoryDocumentKeepers, {sharingId("member"), sharingArray({"CP"})}), RowSet{});
}

TEST(SharingPrivacy, TiedReadersAndNonReaders) {
  testing::SharingFixture f;
  EXPECT_EQ(f.ordered(listTiedReaders.at("project"), {sharingArray({"P1", "P2"}), sharingId("owner")}),
            (std::vector<std::string>{"P1 lister", "P1 reader", "P2 member", "P2 viewer"}));
  EXPECT_EQ(f.rows(countNonReaders.at("project"),
                   {sharingArray({"P1", "P1", "P1", "P2"}), sharingArray({"member", "admin", "lister", "reader"})}),
            (RowSet{"P1 2"}));
}

// A document's creator is tied to the project only through a document the acting account reaches
// through no other place.
TEST(SharingPrivacy, TiedReadersSkipADocumentReachedElsewhere) {
  testing::SharingFixture f;
  f.db.run("INSERT INTO document_links (id, document_id, workspace_id, task_id) VALUES (gen_random_uuid(),'" +
           sharingId("D1") + "','" + sharingId("W") + "','" + sharingId("TA") + "')");
  EXPECT_EQ(f.rows(listTiedReaders.at("project"), {sharingArray({"P1"}), sharingId("owner")}), (RowSet{"P1 lister"}));
  EXPECT_EQ(f.rows(listTiedReaders.at("project"), {sharingArray({"P1"}), sharingId("outsider")}),
            (RowSet{"P1 lister", "P1 reader"}));
}

}  // namespace
}  // namespace velkin::store
