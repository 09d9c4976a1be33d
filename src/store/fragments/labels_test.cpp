// Person labels: read back from their JSON text, and written with their keys.
#include "store/fragments/labels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkin::store {
namespace {

TEST(DecodeLabel, TheLabelsItReadsBack) {
  struct Case {
    std::optional<std::string> text;
    std::optional<AccountLabel> label;
  };
  // The empty object gives a default label, not a missing one. In the last row the absent keys
  // keep their defaults, and cannot_change is ignored because an AccountLabel has no such member.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"{}", AccountLabel{}},
      {R"({"account_id":"a1","display_name":"Ann","is_you":true,"active_member":false})", AccountLabel{"a1", "Ann", true, false}},
      {R"({"display_name":"Bo","cannot_change":true,"other":[1]})", AccountLabel{"", "Bo", false, false}},
  };
  for (const Case& c : cases) {
    DecodedLabel d = decodeLabel(c.text);
    EXPECT_EQ(d.error, nullptr) << c.text.value_or("absent");
    EXPECT_EQ(d.label, c.label) << c.text.value_or("absent");
  }
}

TEST(DecodeLabel, ADecodingErrorGivesNoLabel) {
  // In order: broken JSON, text where a flag belongs, a number where text belongs, and valid JSON
  // that is not an object. The two wrong types fail in readFlag and readText, after parsing has
  // succeeded.
  for (const char* text : {"{", R"({"is_you":"yes"})", R"({"account_id":7})", "[]"}) {
    DecodedLabel d = decodeLabel(std::string(text));
    EXPECT_NE(d.error, nullptr) << text;
    EXPECT_FALSE(d.label) << text;
  }
}

TEST(LabelJSON, CannotChangeOnlyWhenSet) {
  // The written text is compared whole, so the order of the keys is checked along with their
  // values.
  EXPECT_EQ(json::write(labelJSON(AssigneeLabel{"a1", "Ann", false, true, false})),
            R"({"account_id":"a1","display_name":"Ann","is_you":false,"active_member":true})");
  EXPECT_EQ(json::write(labelJSON(AssigneeLabel{"a1", "Ann", false, true, true})),
            R"({"account_id":"a1","display_name":"Ann","is_you":false,"active_member":true,"cannot_change":true})");
}

}  // namespace
}  // namespace velkin::store
