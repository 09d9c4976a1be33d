// The catalogue's statement variables: a map from kind word to statement, or one statement, each
// value also added to the registry as it is set.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "store/registry/registry.h"
#include "store/rules/scope.h"

namespace velkin::store {

// Kind word to statement; a kind the map does not hold has no statement.
using StatementMap = std::map<std::string, std::string, std::less<>>;

// One kind of item as a statement names it: the kind word, its table, the alias given its row and
// the scope constructor of that row.
struct kindTable {
  std::string_view kind;
  std::string_view table;
  std::string_view alias;
  ScopeConstructor scopeOf;
};

// Sets the map's entry for the kind and registers it under the variable's name.
void setStatement(StatementMap& map, std::string_view name, std::string_view kind, std::string text,
                  ValueKind valueKind = ValueKind::statement, std::string_view context = "");
// Sets a one-statement variable and registers it.
void setStatement(std::string& variable, std::string_view name, std::string text,
                  ValueKind valueKind = ValueKind::statement, std::string_view context = "");

}  // namespace velkin::store
