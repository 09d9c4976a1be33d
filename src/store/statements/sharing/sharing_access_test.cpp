// Who reads and writes an item now, failing and redundant grants and the access facts, on the
// sharing fixture.
#include "store/statements/sharing/sharing_access.h"

#include <gtest/gtest.h>

#include "sharing_testing.h"

namespace velkin::store {
namespace {

using testing::sharingArray;
using testing::sharingId;
using Rows = std::vector<std::string>;
using RowSet = std::set<std::string>;

TEST(SharingAccess, EveryValueIsInTheRegistry) {
  const std::map<std::string, size_t> expected = {
      {"itemAccessColumns", 5},       {"listInvolvedAccess", 6},  {"listFailingGrants", 3},
      {"deleteRedundantGrants", 6},   {"listWorkAccessFacts", 1}, {"listDocumentAccessFacts", 1},
      {"listCategoryAccessFacts", 1},
  };
  auto counts = testing::registryCounts();
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
  EXPECT_EQ(itemAccessColumns.at("document"), "document_id");
  EXPECT_FALSE(listFailingGrants.count("task"));
  EXPECT_FALSE(deleteRedundantGrants.count("category"));
}

// The tied people who read the item, with the access each has; never the owner, a removed member,
// an assignee who does not write it or a task creator who does not read it.
TEST(SharingAccess, InvolvedAccess) {
  testing::SharingFixture f;
  EXPECT_EQ(f.ordered(listInvolvedAccess.at("project"), {sharingArray({"P1", "P2", "P3"})}),
            (Rows{"P1 lister write", "P1 reader read", "P2 member write", "P2 viewer read"}));
  EXPECT_EQ(f.ordered(listInvolvedAccess.at("document"), {sharingArray({"DV", "D1"})}), (Rows{"D1 reader read"}));
  EXPECT_EQ(f.ordered(listInvolvedAccess.at("task"), {sharingArray({"TA", "TC"})}), Rows{});
}

TEST(SharingAccess, FailingGrants) {
  testing::SharingFixture f;
  std::vector<std::string> items = {"P1", "P1", "P1", "P3", "P2", "P2", "b3000000-0000-0000-0000-0000000000ff"};
  std::vector<std::string> accounts = {"member", "reader", "lister", "reader", "viewer", "member", "member"};
  std::vector<std::string> levels = {"read", "write", "write", "read", "write", "write", "read"};
  EXPECT_EQ(
      f.rows(listFailingGrants.at("project"), {sharingArray(items), sharingArray(accounts), sharingArray(levels)}),
      (RowSet{"P1 member", "P1 reader", "P2 viewer"}));
}

// An entry goes when its holder reads without it, truly and as the seer knows it; a write entry
// only when the holder also writes without it. The lister reads the private category's project
// through the category's list and writes it only through the entry: it stays, whoever asks.
TEST(SharingAccess, RedundantGrants) {
  struct Case {
    std::string kind, seer;
    std::vector<std::string> items;
    RowSet deleted, kept;
  };
  const Case cases[] = {
      {"project",
       "owner",
       {"P1", "P2", "P3"},
       {"P1 reader read", "P2 member write", "P2 reader read"},
       {"P1 lister write", "P2 viewer read", "P3 admin write", "P3 reader read"}},
      // The member does not know the private category's list: the reader's entry stays.
      {"project",
       "member",
       {"P1", "P2", "P3"},
       {"P2 member write", "P2 reader read"},
       {"P1 lister write", "P1 reader read", "P2 viewer read", "P3 admin write", "P3 reader read"}},
      {"task", "owner", {"TC", "TA"}, {"TA reader read"}, {"TC lister write"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " seen by " + c.seer);
    testing::SharingFixture f;
    EXPECT_EQ(f.rows(deleteRedundantGrants.at(c.kind), {sharingArray(c.items), sharingId(c.seer)}), c.deleted);
    std::string left =
        c.kind == "project"
            ? "SELECT project_id::text,account_id::text,level::text FROM project_access"
            : "SELECT task_id::text,account_id::text,level::text FROM item_access WHERE task_id IS NOT NULL";
    EXPECT_EQ(f.rows(left, {}), c.kept);
  }
}

TEST(SharingAccess, TemplateTexts) {
  EXPECT_EQ(listInvolvedAccess.at("template"),
            "SELECT pt.id::text,pt.created_by::text,'write' FROM project_templates pt JOIN memberships dm ON "
            "dm.workspace_id=pt.workspace_id AND dm.account_id=pt.created_by AND dm.removed_at IS NULL AND "
            "dm.role='admin' WHERE pt.id=ANY($1::text[]::uuid[]) ORDER BY pt.id");
  EXPECT_EQ(deleteRedundantGrants.at("template"),
            "DELETE FROM project_template_access WHERE template_id=ANY($1::text[]::uuid[]) RETURNING "
            "template_id::text,account_id::text,'read'");
}

// The template list has no level: every entry of the given templates goes, at the level it grants.
TEST(SharingAccess, RedundantTemplateGrantsAreTheWholeList) {
  testing::SharingFixture f;
  f.db.run("INSERT INTO project_template_access VALUES ('70000000-0000-0000-0000-000000000001','" +
           sharingId("member") + "'),('70000000-0000-0000-0000-000000000002','" + sharingId("reader") + "')");
  EXPECT_EQ(f.rows(deleteRedundantGrants.at("template"), {"{70000000-0000-0000-0000-000000000001}"}),
            (RowSet{"70000000-0000-0000-0000-000000000001 member read"}));
}

// Facts come only for items the actor reads, matched to the request by the ordinal; a task takes
// its project's name and restriction.
TEST(SharingAccess, WorkAccessFacts) {
  testing::SharingFixture f;
  auto facts = [&](const std::string& actor, std::vector<std::string> kinds, std::vector<std::string> items) {
    return f.rows(listWorkAccessFacts, {sharingId(actor), sharingArray(kinds), sharingArray(items)});
  };
  // n, workspace, personal, name, viewer, project, project name, private, decided, category, its
  // name, archived, held, creator, false.
  EXPECT_EQ(facts("member", {"project", "project", "task", "task", "task"}, {"P1", "P2", "TA", "TP2", "TC"}),
            (RowSet{"2 W f team f   f f   f f member f", "3 W f team f   f f   f f owner f",
                    "4 W f team f P2 open f f   f f viewer f"}));
  EXPECT_EQ(facts("lister", {"project"}, {"P1"}), (RowSet{"1 W f team f   f t CP private f t owner f"}));
  EXPECT_EQ(facts("viewer", {"project", "goal"}, {"P2", "G1"}),
            (RowSet{"1 W f team t   f f   f f member f", "2 W f team t   f t CP private f t owner f"}));
}

// The viewer reads none of the places the member reads: the viewer's document is theirs only as its
// creator (column 13).
TEST(SharingAccess, DocumentAndCategoryAccessFacts) {
  testing::SharingFixture f;
  EXPECT_EQ(f.rows(listDocumentAccessFacts,
                   {sharingId("member"), sharingArray({"document", "document"}), sharingArray({"D1", "DV"})}),
            (RowSet{"2 W f team f   f f   f t viewer t"}));
  EXPECT_EQ(f.rows(listCategoryAccessFacts,
                   {sharingId("member"), sharingArray({"category", "category"}), sharingArray({"CP", "CO"})}),
            (RowSet{"2 W f team f   f f   f f  f"}));
}

}  // namespace
}  // namespace velkin::store
