// The input fields of a verb as flags: derived from the input record, typed flag values with their
// parsing rules, the date check and request keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/flags/flags.h"
#include "base/json/json.h"
#include "records/record.h"

namespace velkin::cli {

enum class fieldKind { text = 0, boolean = 1, integer = 2, number = 3, textList = 4, integerList = 5, object = 6 };

// One input field as a flag.
struct field {
  std::string json;  // JSON key
  std::string flag;  // flag name: the key with dashes for underscores, unless the verb renames it
  std::string desc;  // schema description, the flag's help text
  fieldKind kind = fieldKind::text;
  bool required = false;  // the record requires it
  bool date = false;      // a calendar day (the description names YYYY-MM-DD)
  bool patch = false;     // three-state: omitted, null, value
  bool commas = false;    // the flag splits its text at commas
};

// The record's fields in declaration order, embedded records flattened in place.
std::vector<field> fieldsOf(const core::RecordDef& input);

// The flag of one field: each giving is parsed by the field's kind into a JSON value.
class flagValue : public flags::Value {
 public:
  explicit flagValue(const cli::field& f) : field(&f) {}

  std::optional<std::string> set(const std::string& text) override;
  std::string str() const override { return {}; }
  bool isBoolFlag() const override { return field->kind == fieldKind::boolean; }

  const cli::field* field;
  bool isSet = false;  // the flag was given
  json::Value value;   // null until given; a patch given "" stays null
};

// The largest number a number flag takes (and its negative the smallest).
inline constexpr double numberFlagLimit = 1e15;

// Compiles the date pattern; part of building the catalogue.
void initDatePattern();
// A text of the form YYYY-MM-DD that is a real calendar day.
bool validDate(std::string_view text);

// A random version-4 UUID in lower-case hexadecimal, 8-4-4-4-12 digits.
std::string newRequestKey();

}  // namespace velkin::cli
