// Tool input records described as data: each record is a table of fields, so flags, required
// fields, help and the JSON shape are derived from one source.
#pragma once

#include <span>
#include <string_view>

namespace velkin::core {

enum class FieldType {
  Text,         // also the named text types (StatusMeaning, Loop, inbox kind)
  Boolean,
  Integer,      // 64-bit signed
  Number,       // 64-bit floating point
  TextList,     // also a list of StatusMeaning texts
  IntegerList,
  Record,       // an object shaped by `nested`
  RecordList,   // an array of objects shaped by `nested`
  Raw,          // any JSON value, kept as written
  Time,         // a point in time
  Embedded,     // the fields of `nested` added here, at the same level
};

enum class JsonOption { None, OmitEmpty, OmitZero };

struct RecordDef;

struct FieldDef {
  std::string_view key;          // JSON key; empty for an embedded record
  std::string_view member;       // the record's member name
  FieldType type;
  JsonOption option = JsonOption::None;
  bool patch = false;            // a three-state Patch of `type`
  bool absent = false;           // "X or absent": the record keeps whether the key was given
  std::string_view description;  // the schema description, exactly
  const RecordDef* nested = nullptr;  // for Record, RecordList and Embedded

  bool required() const { return type != FieldType::Embedded && option == JsonOption::None; }
};

struct RecordDef {
  std::string_view name;
  std::span<const FieldDef> fields;  // declaration order, embedded records not flattened
};

}  // namespace velkin::core
