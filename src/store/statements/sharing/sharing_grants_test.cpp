// Grants with names, implicit readers, who sees and the readable categories, on the sharing fixture.
#include "store/statements/sharing/sharing_grants.h"

#include <gtest/gtest.h>

#include "sharing_testing.h"

namespace velkin::store {
namespace {

using testing::sharingArray;
using testing::sharingId;
using Rows = std::vector<std::string>;
using RowSet = std::set<std::string>;

TEST(SharingGrants, EveryValueIsInTheRegistry) {
  const std::map<std::string, size_t> expected = {
      {"listGrants", 6},
      {"listImplicitReaders", 5},
      {"listWhoSees", 6},
      {"listWhoSeesWorkspace", 1},
      {"filterReadingPairs", 5},
      {"filterDocumentReaders", 1},
      {"listReadableCategories", 1},
  };
  auto counts = testing::registryCounts();
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
  EXPECT_FALSE(filterReadingPairs.count("document"));
}

// Fixed text, whole: the list's closing bracket and the ordering stand apart.
TEST(SharingGrants, TaskGrantsText) {
  EXPECT_EQ(listGrants.at("task"),
            "WITH o AS (SELECT u.item,u.workspace FROM unnest($1::text[]::uuid[],$2::text[]::uuid[]) AS "
            "u(item,workspace)),l AS MATERIALIZED (SELECT ia.task_id AS item,o.workspace,ia.account_id AS "
            "account,ia.level::text AS level FROM item_access ia JOIN o ON o.item=ia.task_id WHERE "
            "ia.task_id=ANY($1::text[]::uuid[])) SELECT l.item::text,l.account::text,l.level,ra.display_name,rm.account_id "
            "IS NOT NULL FROM l JOIN accounts ra ON ra.id=l.account AND ra.deleted_at IS NULL LEFT JOIN memberships rm ON "
            "rm.workspace_id=l.workspace AND rm.account_id=l.account AND rm.removed_at IS NULL ORDER BY CASE rm.role WHEN "
            "'owner' THEN 0 WHEN 'admin' THEN 1 WHEN 'member' THEN 2 ELSE 3 END,rm.joined_at,rm.account_id,ra.display_name,"
            "l.account");
}

// The list of an item in the workspace the caller names, by role rank: a deleted account's entry is
// left out, a former member's comes last, flagged no member.
TEST(SharingGrants, GrantsWithNamesAndMembership) {
  testing::SharingFixture f;
  f.db.run("INSERT INTO project_access (project_id, account_id, level) VALUES ('" + sharingId("P2") + "','" +
           sharingId("removed") + "','read'),('" + sharingId("P2") + "','" + sharingId("deleted") + "','write')");
  EXPECT_EQ(f.ordered(listGrants.at("project"), {sharingArray({"P2"}), sharingArray({"W"})}),
            (Rows{"P2 member write member t", "P2 reader read reader t", "P2 viewer read viewer t",
                  "P2 removed read removed f"}));
  EXPECT_EQ(f.ordered(listGrants.at("category"), {sharingArray({"CP"}), sharingArray({"W"})}),
            (Rows{"CP lister read lister t", "CP reader read reader t", "CP viewer read viewer t"}));
}

// The creators who do not read the item as the actor may know it: a seer who does not know the
// private category's list does not count the reader's access through it.
TEST(SharingGrants, ImplicitReaders) {
  struct Case {
    std::string actor;
    RowSet readers;
  };
  const Case cases[] = {
      {"owner", {"TC member  member t", "TA viewer  viewer t"}},
      {"member", {"TC member  member t", "TD reader  reader t", "TA viewer  viewer t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actor);
    testing::SharingFixture f;
    EXPECT_EQ(f.rows(listImplicitReaders.at("task"), {sharingId(c.actor), sharingArray({"TC", "TD", "TA"})}),
              c.readers);
  }
  testing::SharingFixture f;
  // The admin's task lies in the private category's project; the removed member no longer reads;
  // the viewer's task in the open project is read by the viewer through the project's list.
  EXPECT_EQ(f.rows(listImplicitReaders.at("project"), {sharingId("owner"), sharingArray({"P1", "P2"})}),
            (RowSet{"P1 admin  admin t", "P2 removed  removed f"}));
}

TEST(SharingGrants, WhoSees) {
  testing::SharingFixture f;
  EXPECT_EQ(f.ordered(listWhoSees.at("task"), {sharingId("owner"), sharingArray({"TC"})}),
            (Rows{"TC owner owner", "TC lister lister", "TC reader reader", "TC viewer viewer"}));
  EXPECT_EQ(f.ordered(listWhoSees.at("task"), {sharingId("member"), sharingArray({"TC"})}), Rows{});
  EXPECT_EQ(
      f.ordered(listWhoSeesWorkspace, {sharingId("member"), sharingArray({"W"})}),
      (Rows{"W owner owner t", "W admin admin f", "W member member f", "W lister lister f", "W reader reader f"}));
  EXPECT_EQ(f.ordered(listWhoSeesWorkspace, {sharingId("outsider"), sharingArray({"W"})}), Rows{});
}

TEST(SharingGrants, ReadableCategories) {
  const std::map<std::string, RowSet> readable = {
      {"owner", {"CP", "CO"}},  {"member", {"CO"}}, {"viewer", {"CP", "CO"}},
      {"lister", {"CP", "CO"}}, {"removed", {}},    {"outsider", {}},
  };
  testing::SharingFixture f;
  for (const auto& [actor, categories] : readable)
    EXPECT_EQ(f.rows(listReadableCategories, {sharingId(actor), sharingArray({"CP", "CO"})}), categories) << actor;
}

TEST(SharingGrants, ReadingPairsAndDocumentReaders) {
  testing::SharingFixture f;
  EXPECT_EQ(f.rows(filterReadingPairs.at("project"),
                   {sharingArray({"P1", "P1", "P1", "P3"}), sharingArray({"lister", "member", "viewer", "reader"})}),
            (RowSet{"P1 lister", "P1 viewer", "P3 reader"}));
  // The member reads no place of the reader's document, so as the member may know it the document
  // has none and its creator reads it; the marked pair is tested truly as well (flag true). The
  // member reads it neither way: no place of theirs, and not its creator.
  EXPECT_EQ(f.rows(filterDocumentReaders, {sharingId("member"), sharingArray({"D1", "D1", "D1"}),
                                           sharingArray({"reader", "owner", "member"}), "{true,false,true}"}),
            (RowSet{"D1 reader f", "D1 reader t", "D1 owner f"}));
}

}  // namespace
}  // namespace velkin::store
