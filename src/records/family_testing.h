// Test helper: checks of one family's record lists, beside the table checks of record_counts_testing.h.
#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "records/record.h"
#include "records/record_counts_testing.h"
#include "records/shared.h"

namespace velkin::core::tabletest {

// Faults of a family's two lists, one line each: a record listed twice, a field that refers to a record
// neither in the nested list nor shared, and a nested record that no field holds.
inline std::vector<std::string> nestedListFaults(std::span<const RecordDef* const> inputs,
                                                 std::span<const RecordDef* const> nested) {
  std::vector<std::string> faults;
  std::set<const RecordDef*> known(nested.begin(), nested.end());
  known.insert(&records::WorkSessionArg);
  for (const RecordDef* shared : records::sharedNestedRecords()) known.insert(shared);
  std::set<const RecordDef*> listed;
  std::set<const RecordDef*> held;
  for (std::span<const RecordDef* const> list : {inputs, nested}) {
    for (const RecordDef* def : list) {
      if (!listed.insert(def).second) faults.push_back(std::string(def->name) + ": listed twice");
      for (const FieldDef& f : def->fields) {
        if (f.nested == nullptr) continue;
        held.insert(f.nested);
        if (!known.count(f.nested)) {
          faults.push_back(std::string(def->name) + ": " + std::string(f.member) + " holds the unlisted " +
                           std::string(f.nested->name));
        }
      }
    }
  }
  for (const RecordDef* def : nested) {
    if (!held.count(def)) faults.push_back(std::string(def->name) + ": nested but held by no field");
  }
  return faults;
}

// "Record.key" of every patch field that is required (neither omitempty nor omitzero).
inline std::vector<std::string> requiredPatches(std::span<const RecordDef* const> defs) {
  std::vector<std::string> out;
  for (const RecordDef* def : defs) {
    for (const FieldDef& f : def->fields) {
      if (f.patch && f.required()) out.push_back(std::string(def->name) + "." + std::string(f.key));
    }
  }
  return out;
}

// Fields other than embedding entries that lack a description.
inline std::vector<std::string> undescribed(std::span<const RecordDef* const> defs) {
  std::vector<std::string> out;
  for (const RecordDef* def : defs) {
    for (const FieldDef& f : def->fields) {
      if (f.type != FieldType::Embedded && f.description.empty()) {
        out.push_back(std::string(def->name) + "." + std::string(f.key));
      }
    }
  }
  return out;
}

// Every fault of a family: the table faults of both lists, the nested-list faults and missing descriptions.
inline std::vector<std::string> familyFaults(std::span<const RecordDef* const> inputs,
                                             std::span<const RecordDef* const> nested) {
  std::vector<std::string> faults = tableFaults(inputs);
  for (std::vector<std::string> more : {tableFaults(nested), nestedListFaults(inputs, nested), undescribed(inputs),
                                        undescribed(nested)}) {
    faults.insert(faults.end(), more.begin(), more.end());
  }
  return faults;
}

}  // namespace velkin::core::tabletest
