/*
 * Turns input records into flags and flag texts into JSON values. fieldsOf flattens a record into
 * fields, verbSpec::fields adds the verb's own flag names and comma splitting, and flagValue::set
 * parses each giving by the field's kind. Dates are checked against a pattern shared by the
 * process, so initDatePattern has to run before validDate. Request keys are built from 16 bytes of
 * a random source passed in by the caller.
 */
#include "cli/catalogue/fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/process/random.h"
#include "base/text/pattern.h"
#include "base/text/text.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

namespace {

fieldKind kindOf(core::FieldType type) {
  switch (type) {
    case core::FieldType::Text: return fieldKind::text;
    case core::FieldType::Boolean: return fieldKind::boolean;
    case core::FieldType::Integer: return fieldKind::integer;
    case core::FieldType::Number: return fieldKind::number;
    case core::FieldType::TextList: return fieldKind::textList;
    case core::FieldType::IntegerList: return fieldKind::integerList;
    // Record lists, raw JSON and times end here too, as they have no flag syntax of their own.
    default: return fieldKind::object;
  }
}

void appendFields(const core::RecordDef& input, std::vector<field>& out) {
  for (const core::FieldDef& def : input.fields) {
    if (def.type == core::FieldType::Embedded) {
      // Recursing at this point keeps the nested fields at the place of the embedded record, not
      // at the end.
      if (def.nested) appendFields(*def.nested, out);
      continue;
    }
    if (def.key.empty() || def.key == "-") continue;
    field f;
    f.json = std::string(def.key);
    f.flag = f.json;
    for (char& c : f.flag) {
      if (c == '_') c = '-';
    }
    f.desc = std::string(def.description);
    f.kind = kindOf(def.type);
    f.required = def.required();
    // The wording of the description decides this, so rewording it can turn the date check on or
    // off.
    f.date = def.description.find("YYYY-MM-DD") != std::string_view::npos;
    f.patch = def.patch;
    out.push_back(std::move(f));
  }
}

base::Pattern datePattern;

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A list starts at the first element, since the value is null until then or after a patch was
// cleared.
void appendText(json::Value& list, json::Value element) {
  if (!list.isArray()) list = json::Array{};
  list.asArray().push_back(std::move(element));
}

}  // namespace

std::vector<field> fieldsOf(const core::RecordDef& input) {
  std::vector<field> out;
  appendFields(input, out);
  return out;
}

std::vector<field> verbSpec::fields() const {
  std::vector<field> out = input ? fieldsOf(*input) : std::vector<field>{};
  for (field& f : out) {
    if (const std::string_view* renamed = flags.find(f.json)) f.flag = std::string(*renamed);
    f.commas = commas.contains(f.json);
  }
  return out;
}

std::optional<std::string> flagValue::set(const std::string& text) {
  // Comes before the parsing by kind, so "" clears even an integer field, where it would otherwise
  // be refused.
  if (field->patch && text.empty()) {
    value = nullptr;
    isSet = true;
    return std::nullopt;
  }
  switch (field->kind) {
    case fieldKind::text:
      value = text;
      break;
    case fieldKind::boolean: {
      std::optional<bool> b = flags::parseBool(text);
      if (!b) return "expected true or false";
      value = *b;
      break;
    }
    case fieldKind::integer: {
      std::optional<int64_t> n = flags::parseInt64(text);
      if (!n) return "expected an integer";
      value = json::Value::integer(*n);
      break;
    }
    case fieldKind::number: {
      std::optional<double> x = flags::parseFloat64(text);
      // NaN fails both range comparisons, so only isfinite stops it.
      if (!x || !std::isfinite(*x) || *x < -numberFlagLimit || *x > numberFlagLimit) return "expected a number";
      value = *json::Value::number(*x);
      break;
    }
    case fieldKind::textList:
      if (!field->commas) {
        appendText(value, text);
        break;
      }
      if (!value.isArray()) value = json::Array{};
      // For "a, b,,c" the pieces are "a", " b", "" and "c", giving a, b and c: blanks are trimmed
      // and empty pieces dropped.
      for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string_view piece = text::trimSpace(std::string_view(text).substr(start, comma - start));
        if (!piece.empty()) value.asArray().emplace_back(std::string(piece));
        start = comma + 1;
      }
      break;
    case fieldKind::integerList: {
      std::optional<int64_t> n = flags::parseInt64(text);
      if (!n) return "expected an integer";
      appendText(value, json::Value::integer(*n));
      break;
    }
    case fieldKind::object:
      break;
  }
  isSet = true;
  return std::nullopt;
}

void initDatePattern() {
  if (!datePattern.built()) datePattern = base::Pattern::compile("cli", "date", R"(^\d{4}-\d{2}-\d{2}$)");
}

bool validDate(std::string_view text) {
  // The match fixes the length and the digit positions that the fixed offsets below rely on.
  if (!datePattern.matchesWhole(text)) return false;
  auto digits = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  int last = monthDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
  return day <= last;
}

std::string newRequestKey(const base::RandomSource& random) {
  unsigned char b[16];
  if (!random(b, sizeof b)) throw std::runtime_error("the random source failed");
  // Sets the version digit to 4, then the variant bits to 10: 0x5a becomes 0x4a here and 0x9a in
  // byte 8.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string key;
  key.reserve(36);
  for (size_t i = 0; i < sizeof b; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) key.push_back('-');
    key.push_back(hex[b[i] >> 4]);
    key.push_back(hex[b[i] & 0x0f]);
  }
  return key;
}

}  // namespace velkin::cli
