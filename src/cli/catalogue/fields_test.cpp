/*
 * Tests the path from a record to fields, from flag text to a JSON value, and the date and request
 * key helpers. Most tests run on small records defined here instead of the real catalogue, so they
 * do not change when a verb does. The sample record holds plain, list, object and embedded fields,
 * and the tables below list what each should turn into. Keys are made both from real random bytes
 * and from sources with a known fill.
 */
#include "cli/catalogue/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>

#include "cli/catalogue/own_records.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {
namespace {

using core::FieldDef;
using core::FieldType;
using core::JsonOption;
using core::RecordDef;

// Embedded last in the sample, to show that its field lands at the end of the flattened list.
constexpr FieldDef sessionFields[] = {
    {"work_session", "WorkSession", FieldType::Text, JsonOption::OmitEmpty, false, false, "session"},
};
constexpr RecordDef sessionArg{"SessionArg", sessionFields};

// The description alone makes this a date field, as it contains YYYY-MM-DD; the type is plain
// text.
constexpr FieldDef innerFields[] = {
    {"inner_day", "InnerDay", FieldType::Text, JsonOption::None, false, false, "Day in YYYY-MM-DD form."},
};
constexpr RecordDef inner{"Inner", innerFields};

// The same inner record appears twice on purpose. Embedded, its field is lifted into the sample;
// as the element of a record list it stays inside, and "items" becomes one object field.
constexpr FieldDef sampleFields[] = {
    {"title", "Title", FieldType::Text, JsonOption::None, false, false, "The title."},
    {"", "Inner", FieldType::Embedded, JsonOption::None, false, false, "", &inner},
    {"note", "Note", FieldType::Text, JsonOption::OmitZero, true, false, "null clears."},
    {"done", "Done", FieldType::Boolean, JsonOption::OmitEmpty, false, true, "Done or absent."},
    {"count", "Count", FieldType::Integer, JsonOption::OmitEmpty, false, false, ""},
    {"ratio", "Ratio", FieldType::Number, JsonOption::OmitEmpty, false, false, ""},
    {"tags", "Tags", FieldType::TextList, JsonOption::OmitEmpty, false, false, ""},
    {"ids", "IDs", FieldType::IntegerList, JsonOption::OmitEmpty, false, false, ""},
    {"items", "Items", FieldType::RecordList, JsonOption::None, false, false, "", &inner},
    {"extra", "Extra", FieldType::Raw, JsonOption::OmitEmpty, false, false, ""},
    {"at", "At", FieldType::Time, JsonOption::OmitEmpty, false, false, ""},
    {"", "SessionArg", FieldType::Embedded, JsonOption::None, false, false, "", &sessionArg},
};
constexpr RecordDef sample{"Sample", sampleFields};

TEST(Fields, DerivedFromTheRecordWithEmbeddedRecordsInPlace) {
  std::vector<field> fs = fieldsOf(sample);
  struct want {
    const char* json;
    const char* flag;
    fieldKind kind;
    bool required, date, patch;
  };
  // Twelve entries give twelve fields, because each of the two embedded records holds exactly one.
  // The fields with JsonOption::None are the required ones, and dashes replace underscores in the
  // flag, as in "inner-day".
  const want wants[] = {
      {"title", "title", fieldKind::text, true, false, false},
      {"inner_day", "inner-day", fieldKind::text, true, true, false},
      {"note", "note", fieldKind::text, false, false, true},
      {"done", "done", fieldKind::boolean, false, false, false},
      {"count", "count", fieldKind::integer, false, false, false},
      {"ratio", "ratio", fieldKind::number, false, false, false},
      {"tags", "tags", fieldKind::textList, false, false, false},
      {"ids", "ids", fieldKind::integerList, false, false, false},
      {"items", "items", fieldKind::object, true, false, false},
      {"extra", "extra", fieldKind::object, false, false, false},
      {"at", "at", fieldKind::object, false, false, false},
      {"work_session", "work-session", fieldKind::text, false, false, false},
  };
  ASSERT_EQ(fs.size(), std::size(wants));
  for (size_t i = 0; i < fs.size(); ++i) {
    SCOPED_TRACE(wants[i].json);
    EXPECT_EQ(fs[i].json, wants[i].json);
    EXPECT_EQ(fs[i].flag, wants[i].flag);
    EXPECT_EQ(fs[i].kind, wants[i].kind);
    EXPECT_EQ(fs[i].required, wants[i].required);
    EXPECT_EQ(fs[i].date, wants[i].date);
    EXPECT_EQ(fs[i].patch, wants[i].patch);
    // A record cannot ask for comma splitting; only a verb's options turn it on.
    EXPECT_FALSE(fs[i].commas);
  }
  EXPECT_EQ(fs[0].desc, "The title.");
}

TEST(Fields, VerbRenamesFlagsAndMarksCommaListsOnly) {
  // commaList takes several keys in one text, separated by a space.
  verbSpec v = verb(sample, "x", "t", "s",
                    {option::flagName("inner_day", "day"), option::commaList("tags ids")});
  std::vector<field> derived = fieldsOf(sample);
  std::vector<field> fs = v.fields();
  ASSERT_EQ(fs.size(), derived.size());
  for (size_t i = 0; i < fs.size(); ++i) {
    SCOPED_TRACE(fs[i].json);
    // Compared with the fields derived from the record alone, so a rename that touched another
    // flag would show.
    EXPECT_EQ(fs[i].flag, fs[i].json == "inner_day" ? "day" : derived[i].flag);
    EXPECT_EQ(fs[i].commas, fs[i].json == "tags" || fs[i].json == "ids");
  }
  EXPECT_TRUE(fieldsOf(optionalDateInput)[0].date);
  EXPECT_FALSE(fieldsOf(optionalDateInput)[0].required);
  EXPECT_TRUE(fieldsOf(dateInput)[0].required);
  EXPECT_TRUE(fieldsOf(noInput).empty());
}

// Builds a bare field by hand, so that any kind can be combined with the patch and comma marks
// without a record.
field fieldOf(fieldKind kind, bool patch = false, bool commas = false) {
  return field{.json = "k", .flag = "k", .kind = kind, .patch = patch, .commas = commas};
}

TEST(Fields, FlagValueParsesEachKind) {
  struct testCase {
    fieldKind kind;
    bool patch, commas;
    std::vector<std::string> givings;
    std::string json;    // the value after the givings, as JSON
    std::string refusal;  // the reason of the last giving's refusal, when refused
  };
  // The rows cover the edges of each kind. Text is kept with its blanks and the last giving wins,
  // while lists grow with each giving. Integers reach down to the smallest 64-bit value and stop
  // one past the largest. Numbers include 1e15 itself but not the next step above it. The comma
  // mark affects text lists only: "1,2" for an integer list is read as one number and refused.
  const testCase cases[] = {
      {fieldKind::text, false, false, {" a b "}, R"(" a b ")", ""},
      {fieldKind::text, false, false, {""}, R"("")", ""},
      {fieldKind::text, false, false, {"first", "second"}, R"("second")", ""},
      {fieldKind::text, true, false, {""}, "null", ""},
      {fieldKind::integer, true, false, {""}, "null", ""},
      {fieldKind::boolean, false, false, {"True"}, "true", ""},
      {fieldKind::boolean, false, false, {"F"}, "false", ""},
      {fieldKind::boolean, false, false, {"yes"}, "null", "expected true or false"},
      {fieldKind::integer, false, false, {"+42"}, "42", ""},
      {fieldKind::integer, false, false, {"-9223372036854775808"}, "-9223372036854775808", ""},
      {fieldKind::integer, false, false, {"9223372036854775808"}, "null", "expected an integer"},
      {fieldKind::integer, false, false, {"12.5"}, "null", "expected an integer"},
      {fieldKind::integer, false, false, {"0"}, "0", ""},
      {fieldKind::number, false, false, {"1e15"}, "1000000000000000", ""},
      {fieldKind::number, false, false, {"-1e15"}, "-1000000000000000", ""},
      {fieldKind::number, false, false, {"2.5"}, "2.5", ""},
      {fieldKind::number, false, false, {"1.0000000000000002e15"}, "null", "expected a number"},
      {fieldKind::number, false, false, {"inf"}, "null", "expected a number"},
      {fieldKind::number, false, false, {"NaN"}, "null", "expected a number"},
      {fieldKind::number, false, false, {"x"}, "null", "expected a number"},
      {fieldKind::textList, false, false, {"a,b", " c "}, R"(["a,b"," c "])", ""},
      {fieldKind::textList, false, true, {"a, b,,c", "d"}, R"(["a","b","c","d"])", ""},
      {fieldKind::textList, false, true, {" , "}, "[]", ""},
      {fieldKind::integerList, false, false, {"1", "-2"}, "[1,-2]", ""},
      {fieldKind::integerList, false, true, {"1,2"}, "null", "expected an integer"},
  };
  for (const testCase& c : cases) {
    SCOPED_TRACE(c.givings.back());
    // The flag value keeps a pointer to the field, so the field needs a name and must live as long
    // as the value; a temporary would leave the pointer dangling.
    field f = fieldOf(c.kind, c.patch, c.commas);
    flagValue v(f);
    std::optional<std::string> last;
    // Only the reply to the last giving is kept, so a row can check just one refusal, and it has
    // to come last.
    for (const std::string& g : c.givings) last = v.set(g);
    EXPECT_EQ(last.value_or(""), c.refusal);
    // A cleared patch and a refused text both leave null as the value; isSet tells them apart.
    EXPECT_EQ(v.isSet, c.refusal.empty());
    EXPECT_EQ(json::write(v.value), c.json);
    EXPECT_EQ(v.str(), "");
    EXPECT_EQ(v.isBoolFlag(), c.kind == fieldKind::boolean);
  }
}

TEST(Fields, ValidDateIsARealCalendarDay) {
  // This test does not build the catalogue, so it compiles the pattern itself. A second call
  // changes nothing, as a built pattern is kept.
  initDatePattern();
  // 2000 is a leap year since 400 divides it, 1900 is not since only 100 does. Other rows have the
  // right shape but no such day, or fail on shape alone: a missing digit, a trailing blank, or
  // digits outside ASCII.
  const std::pair<const char*, bool> cases[] = {
      {"2024-02-29", true}, {"2025-02-29", false}, {"2000-02-29", true}, {"1900-02-29", false},
      {"2025-12-31", true}, {"2025-04-31", false}, {"2025-13-01", false}, {"2025-00-10", false},
      {"2025-01-00", false}, {"2025-1-01", false},  {"2025-01-01 ", false}, {"２０２５-01-01", false},
      {"", false},          {"20250101", false},
  };
  for (const auto& [date, ok] : cases) EXPECT_EQ(validDate(date), ok) << date;
}

TEST(Fields, RequestKeysAreRandomVersion4UUIDs) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    std::string key = newRequestKey(base::randomBytes);
    ASSERT_EQ(key.size(), 36u);
    for (size_t j = 0; j < key.size(); ++j) {
      // The dashes follow 8, 4, 4 and 4 digits, at places 8, 13, 18 and 23.
      if (j == 8 || j == 13 || j == 18 || j == 23) {
        ASSERT_EQ(key[j], '-') << key;
      } else {
        ASSERT_NE(std::string_view("0123456789abcdef").find(key[j]), std::string_view::npos) << key;
      }
    }
    // Place 14 is the first digit of byte 6, the version. Place 19 is the first digit of byte 8,
    // whose two top bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(key[14], '4') << key;
    EXPECT_NE(std::string_view("89ab").find(key[19]), std::string_view::npos) << key;
    seen.insert(key);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(Fields, ARequestKeyIsMadeOfTheSourcesBytes) {
  struct Case {
    unsigned char fill;  // every byte the source gives; version and variant bits are then set
    const char* key;
  };
  // The three fills show which bits are overwritten. With 0x00 only the 4 and the 8 stand out;
  // with 0xff byte 6 becomes 4f and byte 8 becomes bf; 0x5a shows that the lower bits of both
  // bytes survive.
  const Case cases[] = {
      {0x00, "00000000-0000-4000-8000-000000000000"},
      {0xff, "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {0x5a, "5a5a5a5a-5a5a-4a5a-9a5a-5a5a5a5a5a5a"},
  };
  for (const Case& c : cases) {
    // Stands in for the random source: it fills the whole buffer and reports success.
    auto source = [fill = c.fill](void* out, size_t n) {
      std::memset(out, fill, n);
      return true;
    };
    EXPECT_EQ(newRequestKey(source), c.key);
  }
  // A source that reports failure must give an exception and no key, since the buffer would then
  // hold bytes nobody filled.
  EXPECT_THROW(newRequestKey([](void*, size_t) { return false; }), std::runtime_error);
}

}  // namespace
}  // namespace velkin::cli
