#include "records/document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/record_counts_testing.h"
#include "records/family_testing.h"
#include "records/shared.h"

namespace velkin::core::records {
namespace {

using tabletest::findKey;
using tabletest::RecordCounts;
using Names = std::vector<std::string>;

TEST(RecordsDocument, Counts) {
  EXPECT_EQ(tabletest::countRecords(documentInputRecords()),
            (RecordCounts{.records = 10, .fields = 49, .required = 23, .omitEmpty = 24, .omitZero = 2,
                          .patches = 2, .absent = 1, .embedded = 7, .dates = 0}));
  EXPECT_EQ(tabletest::countRecords(documentNestedRecords()),
            (RecordCounts{.records = 1, .fields = 2, .required = 2, .omitEmpty = 0, .omitZero = 0,
                          .patches = 0, .absent = 0, .embedded = 0, .dates = 0}));
}

TEST(RecordsDocument, TablesAreWellFormed) {
  EXPECT_EQ(tabletest::familyFaults(documentInputRecords(), documentNestedRecords()), Names{});
  EXPECT_EQ(tabletest::requiredPatches(documentInputRecords()), Names{});
}

TEST(RecordsDocument, WorkSessionOnEveryWrite) {
  EXPECT_EQ(tabletest::withoutWorkSession(documentInputRecords()),
            (Names{"DocumentListInput", "DocumentReadInput", "DocumentChangeQuery"}));
}

TEST(RecordsDocument, PlaceKeysDifferFromTheirMembers) {
  const FieldDef* kind = findKey(DocumentBelongingInput, "place_kind");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->member, "Kind");
  const FieldDef* id = findKey(DocumentBelongingInput, "place_id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->member, "ID");
}

TEST(RecordsDocument, CreateHoldsPlacesAndShares) {
  const FieldDef* places = findKey(DocumentCreateInput, "belongs_to");
  ASSERT_NE(places, nullptr);
  EXPECT_EQ(places->nested, &DocumentPlaceInput);
  const FieldDef* share = findKey(DocumentCreateInput, "share_with");
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->nested, &AccessShare);
  const FieldDef* title = findKey(DocumentCreateInput, "title");
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->description.find(R"(("Starter feeding schedule", not "Notes"))"), std::string_view::npos);
  const FieldDef* content = findKey(DocumentUpdateInput, "content");
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->patch);
  EXPECT_EQ(content->option, JsonOption::OmitZero);
}

}  // namespace
}  // namespace velkin::core::records
