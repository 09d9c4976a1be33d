// Test helper: tallies of a list of record tables, for count tests of each family.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"

namespace velkin::core::tabletest {

struct RecordCounts {
  int records = 0;
  int fields = 0;     // declared fields; an embedded record is counted where it is given, not here
  int required = 0;
  int omitEmpty = 0;
  int omitZero = 0;
  int patches = 0;
  int absent = 0;
  int embedded = 0;   // embedding entries
  int dates = 0;      // descriptions holding YYYY-MM-DD
  bool operator==(const RecordCounts&) const = default;
};

inline RecordCounts countRecords(std::span<const RecordDef* const> defs) {
  RecordCounts c;
  for (const RecordDef* def : defs) {
    ++c.records;
    for (const FieldDef& f : def->fields) {
      if (f.type == FieldType::Embedded) {
        ++c.embedded;
        continue;
      }
      ++c.fields;
      c.required += f.required();
      c.omitEmpty += f.option == JsonOption::OmitEmpty;
      c.omitZero += f.option == JsonOption::OmitZero;
      c.patches += f.patch;
      c.absent += f.absent;
      c.dates += f.description.find("YYYY-MM-DD") != std::string_view::npos;
    }
  }
  return c;
}

// The field declared under key (not looking into embedded records); null when none is.
inline const FieldDef* findKey(const RecordDef& def, std::string_view key) {
  for (const FieldDef& f : def.fields)
    if (f.key == key) return &f;
  return nullptr;
}

// JSON keys of a record with embedded records flattened in place.
inline void flatKeys(const RecordDef& def, std::vector<std::string>& out) {
  for (const FieldDef& f : def.fields) {
    if (f.type == FieldType::Embedded)
      flatKeys(*f.nested, out);
    else
      out.emplace_back(f.key);
  }
}

// Names of the records whose flattened keys do not end with work_session.
inline std::vector<std::string> withoutWorkSession(std::span<const RecordDef* const> defs) {
  std::vector<std::string> names;
  for (const RecordDef* def : defs) {
    std::vector<std::string> keys;
    flatKeys(*def, keys);
    if (keys.empty() || keys.back() != "work_session") names.emplace_back(def->name);
  }
  return names;
}

// Faults of shape that no table may have, one line each; empty when the tables are sound.
inline std::vector<std::string> tableFaults(std::span<const RecordDef* const> defs) {
  std::vector<std::string> faults;
  for (const RecordDef* def : defs) {
    std::string name(def->name);
    std::vector<std::string> keys;
    flatKeys(*def, keys);
    std::set<std::string> seen;
    for (const std::string& k : keys) {
      if (!seen.insert(k).second) faults.push_back(name + ": duplicate key " + k);
      if (k.empty() || k.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
        faults.push_back(name + ": key not snake case: " + k);
    }
    for (size_t i = 0; i < def->fields.size(); ++i) {
      const FieldDef& f = def->fields[i];
      bool wantsNested = f.type == FieldType::Record || f.type == FieldType::RecordList ||
                         f.type == FieldType::Embedded;
      if (wantsNested != (f.nested != nullptr)) faults.push_back(name + ": nested record of " + std::string(f.member));
      if (f.member.empty()) faults.push_back(name + ": field without member name");
      if (f.type == FieldType::Embedded && (!f.key.empty() || f.patch || f.absent))
        faults.push_back(name + ": embedded entry with a key or mark");
      if (f.patch && f.option == JsonOption::OmitEmpty) faults.push_back(name + ": omitempty patch " + std::string(f.key));
      if (f.absent && f.option != JsonOption::OmitEmpty) faults.push_back(name + ": absent field not omitempty " + std::string(f.key));
      if (f.absent && f.patch) faults.push_back(name + ": absent patch " + std::string(f.key));
      if (f.option == JsonOption::OmitZero && !f.patch) faults.push_back(name + ": omitzero on a plain field " + std::string(f.key));
      if (f.type == FieldType::Embedded && f.nested && f.nested->name == "WorkSessionArg" && i + 1 != def->fields.size())
        faults.push_back(name + ": work session not last");
    }
  }
  return faults;
}

}  // namespace velkin::core::tabletest
