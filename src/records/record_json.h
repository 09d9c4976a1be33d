// The JSON form of a tool input record, driven by its table: a dynamic record value that decodes a
// JSON object by the reader's ordinary rules and encodes itself in field order with the record's
// options.
//
// Decoding: unknown keys are ignored; a key matches a field exactly or else ignoring case (with the
// few non-ASCII letters that fold onto ASCII, such as the Kelvin sign); JSON null leaves a plain field
// as it was, empties a list, an "or absent" field and a nested record list, and clears a patch. A
// value of the wrong type is a failure naming the key and both types; decoding goes on past it and
// gives back the first one, except inside a patch, where the failure ends the decoding.
//
// Encoding: a required field is always written, as its type's zero value when unset; omitempty
// leaves out an empty value (the empty text, 0, false, an empty list, an unset "or absent" field);
// omitzero leaves out an omitted patch; a patch is written as null when null or omitted, as its value
// when set; embedded records are written in place, at the same level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/fault/fault.h"
#include "base/json/json.h"
#include "records/record.h"

namespace velkin::core {

enum class FieldState {
  Omitted,  // never given: a plain field holds its zero value, a patch is omitted
  Null,     // a patch given as JSON null
  Set,      // holds a value (for an "or absent" field: the key was given)
};

struct FieldValue {
  FieldState state = FieldState::Omitted;
  // When set: the value as the record holds it. Texts are strings, integers and numbers are written
  // afresh from their decoded value, a nested record is its encoded object, a raw value is kept as
  // written (its objects keep their member order).
  json::Value value;
};

class RecordValue {
 public:
  explicit RecordValue(const RecordDef& def);

  const RecordDef& def() const { return *def_; }
  // The fields with embedded records flattened in place, in encoding order.
  const std::vector<const FieldDef*>& fields() const { return fields_; }
  const std::vector<FieldValue>& values() const { return values_; }

  // The field under exactly this key, or null.
  const FieldDef* field(std::string_view key) const;
  // Omitted for a key the record does not have.
  FieldState state(std::string_view key) const;
  // The value when set, else null.
  const json::Value* get(std::string_view key) const;
  // Whether the field holds a value: for an "or absent" field, whether the key was given.
  bool given(std::string_view key) const { return state(key) == FieldState::Set; }

  // Stores value as if the key had stood with it in a decoded object (JSON null follows the
  // reader's rules). Fails on a key the record does not have and on a value of the wrong type.
  base::FaultPtr set(std::string_view key, const json::Value& value);
  // Back to never given.
  void omit(std::string_view key);

  // The record as a JSON object whose members keep field order.
  json::Value encode() const;
  std::string encodeText(json::WriteOptions options = {}) const;

  // The index of the field under exactly this key; -1 when none.
  int indexOf(std::string_view key) const;
  // The field a decoded key reaches: the exact key first, else one equal ignoring case; -1 when none.
  int match(std::string_view key) const;

 private:
  friend struct RecordCodec;
  const RecordDef* def_;
  std::vector<const FieldDef*> fields_;
  std::vector<FieldValue> values_;
};

// Decodes one JSON text into the record in place. JSON null changes nothing; anything but an object
// or null is a failure. On a failure the record keeps what was decoded before it stopped.
base::FaultPtr decodeRecord(RecordValue& target, std::string_view text);
base::FaultPtr decodeRecordValue(RecordValue& target, const json::Value& value);

// One JSON value decoded as a value of a field type (nested names the record of Record and
// RecordList), in the form FieldValue keeps. value holds what was decoded even on a failure.
// The failure names no key: "json: cannot unmarshal string into Go value of type int64".
struct DecodedValue {
  json::Value value;
  base::FaultPtr error;
};
DecodedValue decodeAs(FieldType type, const RecordDef* nested, const json::Value& value);

// A decoded key matches a field key: equal, or equal after folding case as the reader does.
bool keyMatches(std::string_view given, std::string_view key);

// The member-change record, which keeps besides its fields whether account_id was sent at all
// (an empty text and null count as sent). def is the member-change record's table.
struct SetMemberValue {
  explicit SetMemberValue(const RecordDef& def) : plain(def) {}

  RecordValue plain;
  bool accountIDSent = false;  // never written

  // Decodes into a fresh record by the ordinary rules, then reads the object again for the key;
  // on a failure this value stays as it was.
  base::FaultPtr UnmarshalJSON(std::string_view text);
  json::Value encode() const { return plain.encode(); }
};

}  // namespace velkin::core
