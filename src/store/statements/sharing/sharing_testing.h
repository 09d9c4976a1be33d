// The sharing fixture's rows by short names, and statement results read back in those names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/registry/registry.h"

namespace velkin::store::testing {

inline const std::map<std::string, std::string>& sharingIds() {
  static const std::map<std::string, std::string> ids = {
      {"owner", "a3000000-0000-0000-0000-000000000001"},   {"admin", "a3000000-0000-0000-0000-000000000002"},
      {"member", "a3000000-0000-0000-0000-000000000003"},  {"viewer", "a3000000-0000-0000-0000-000000000004"},
      {"lister", "a3000000-0000-0000-0000-000000000005"},  {"reader", "a3000000-0000-0000-0000-000000000006"},
      {"removed", "a3000000-0000-0000-0000-000000000007"}, {"outsider", "a3000000-0000-0000-0000-000000000008"},
      {"deleted", "a3000000-0000-0000-0000-000000000009"}, {"W", "e3000000-0000-0000-0000-000000000001"},
      {"CP", "c3000000-0000-0000-0000-000000000001"},      {"CO", "c3000000-0000-0000-0000-000000000002"},
      {"P1", "b3000000-0000-0000-0000-000000000001"},      {"P2", "b3000000-0000-0000-0000-000000000002"},
      {"P3", "b3000000-0000-0000-0000-000000000003"},      {"P4", "b3000000-0000-0000-0000-000000000004"},
      {"P5", "b3000000-0000-0000-0000-000000000005"},      {"TP1", "f3000000-0000-0000-0000-000000000001"},
      {"TP2", "f3000000-0000-0000-0000-000000000002"},     {"TX", "f3000000-0000-0000-0000-000000000003"},
      {"TC", "f3000000-0000-0000-0000-000000000004"},      {"TD", "f3000000-0000-0000-0000-000000000005"},
      {"TA", "f3000000-0000-0000-0000-000000000006"},      {"T1", "f3000000-0000-0000-0000-000000000007"},
      {"T2", "f3000000-0000-0000-0000-000000000008"},      {"T3", "f3000000-0000-0000-0000-000000000009"},
      {"RT1", "d3000000-0000-0000-0000-000000000001"},     {"G1", "93000000-0000-0000-0000-000000000001"},
      {"G2", "93000000-0000-0000-0000-000000000002"},      {"DC", "83000000-0000-0000-0000-000000000001"},
      {"DP", "83000000-0000-0000-0000-000000000002"},      {"DV", "83000000-0000-0000-0000-000000000003"},
      {"D1", "83000000-0000-0000-0000-000000000004"},      {"D3", "83000000-0000-0000-0000-000000000005"},
      {"DG1", "83000000-0000-0000-0000-000000000006"},     {"DG2", "83000000-0000-0000-0000-000000000007"},
      {"DG3", "83000000-0000-0000-0000-000000000008"},
      // sharing_items_fixture.sql
      {"RP", "d3000000-0000-0000-0000-000000000002"},     {"SP", "d3000000-0000-0000-0000-000000000012"},
      {"GP", "93000000-0000-0000-0000-000000000003"},     {"TQ", "f3000000-0000-0000-0000-00000000000a"},
      {"DQ", "83000000-0000-0000-0000-000000000009"},     {"DR", "83000000-0000-0000-0000-00000000000a"},
      {"PT", "73000000-0000-0000-0000-000000000001"},
  };
  return ids;
}

// The id of a name; a name that is no fixture row stays as it is (an unknown id, a level).
inline std::string sharingId(const std::string& name) {
  auto it = sharingIds().find(name);
  return it == sharingIds().end() ? name : it->second;
}

// A text array of the named rows: {"P1", "P2"} -> "{b3...1,b3...2}".
inline std::string sharingArray(const std::vector<std::string>& names) {
  std::string out = "{";
  for (const std::string& n : names) {
    if (out.size() > 1) out += ',';
    out += sharingId(n);
  }
  return out + "}";
}

// A row with every fixture id in it named ("{c3...1}" -> "{CP}"), columns joined by blanks.
inline std::string sharingNamed(const std::vector<std::string>& row) {
  std::string out;
  for (std::string column : row) {
    for (const auto& [name, id] : sharingIds())
      for (size_t at; (at = column.find(id)) != std::string::npos;) column.replace(at, id.size(), name);
    out += (out.empty() ? "" : " ") + column;
  }
  return out;
}

// How many values the registry holds under each name (one per map key).
inline std::map<std::string, size_t> registryCounts() {
  std::map<std::string, size_t> counts;
  for (const CatalogueValue& v : catalogueValues()) ++counts[v.name];
  return counts;
}

// The database with the schema and the sharing fixture; results come back with their ids named.
class SharingFixture {
 public:
  SharingFixture() { db.runFile("sharing_fixture.sql"); }

  // The rows in the order the statement gives them; parameters are passed as they are (build them
  // with sharingId and sharingArray).
  std::vector<std::string> ordered(const std::string& sql, const std::vector<std::string>& params) {
    std::vector<std::string> out;
    for (const auto& row : db.rows(sql, std::vector<std::optional<std::string>>(params.begin(), params.end())))
      out.push_back(sharingNamed(row));
    return out;
  }
  std::set<std::string> rows(const std::string& sql, const std::vector<std::string>& params) {
    auto found = ordered(sql, params);
    return {found.begin(), found.end()};
  }

  TestDatabase db;
};

}  // namespace velkin::store::testing
