// Rows created inside an item and a document's private places, on the sharing fixture.
#include "store/statements/sharing/sharing_ties.h"

#include <gtest/gtest.h>

#include "sharing_testing.h"

namespace velkin::store {
namespace {

using testing::sharingArray;
using testing::sharingId;
using RowSet = std::set<std::string>;

TEST(SharingTies, EveryValueIsInTheRegistry) {
  const std::map<std::string, size_t> expected = {
      {"listAssigneePairs", 3},    {"listDocumentCreatorPairs", 5}, {"countCreatedInside", 5},
      {"listLinkedDocuments", 4},  {"listOtherPlaceReaders", 5},    {"listDocumentPrivatePlaces", 1},
      {"crossingDependencies", 1},
  };
  auto counts = testing::registryCounts();
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
  EXPECT_FALSE(listAssigneePairs.count("goal"));
}

// Only the given items and accounts, and only rows the actor reads: the reader's document on the
// goal in the private category is not the member's to count.
TEST(SharingTies, CreatedInsideTheGivenItemsByTheGivenAccounts) {
  struct Case {
    std::string kind, actor;
    std::vector<std::string> items, accounts;
    RowSet counts;
  };
  const Case cases[] = {
      {"goal", "owner", {"G2"}, {"reader"}, {"G2 reader 1"}},
      {"goal", "owner", {"G1", "G2"}, {"reader", "lister"}, {"G1 reader 1", "G2 reader 1", "G2 lister 1"}},
      {"goal", "member", {"G1", "G2"}, {"reader"}, {"G2 reader 1"}},
      {"task", "owner", {"TA"}, {"viewer"}, {"TA viewer 1"}},
      {"task", "owner", {"TA"}, {"reader"}, {}},
      {"project", "owner", {"P1", "P2"}, {"admin", "reader", "viewer"}, {"P1 admin 1", "P1 reader 1", "P2 viewer 1"}},
      {"project", "member", {"P1", "P2"}, {"admin", "reader", "viewer"}, {"P2 viewer 1"}},
  };
  testing::SharingFixture f;
  for (const Case& c : cases)
    EXPECT_EQ(
        f.rows(countCreatedInside.at(c.kind), {sharingId(c.actor), sharingArray(c.items), sharingArray(c.accounts)}),
        c.counts)
        << c.kind << " by " << c.actor;
}

// The private settings that hold a document's places, only for documents the actor reads.
TEST(SharingTies, DocumentPrivatePlacesOfDocumentsTheActorReads) {
  const std::map<std::string, RowSet> places = {
      {"owner", {"D3 project P3 owner t t", "D1 category CP <null> t f"}},
      {"reader", {"D3 project P3 owner t f", "D1 category CP <null> t f"}},
      {"member", {}},
  };
  testing::SharingFixture f;
  for (const auto& [actor, expected] : places)
    EXPECT_EQ(f.rows(listDocumentPrivatePlaces, {sharingId(actor), sharingArray({"D3", "D1"})}), expected) << actor;
}

}  // namespace
}  // namespace velkin::store
