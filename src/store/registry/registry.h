// Every value of the store catalogue, as composed at start-up, with the SQL that checks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::store {

enum class ValueKind { statement, condition, conditionTail, selectList, from, ctes, expression, pattern, text };

struct CatalogueValue {
  std::string name;
  std::optional<std::string> key;  // the map key, for a value held in a map
  ValueKind kind;
  std::string text;
  // What the value is checked against: for a condition, or a condition tail (" AND ..." appended to
  // another), the FROM items of its row (default "tasks t"), for a select list its FROM clause, for an
  // expression the FROM items it reads (may be empty), for a FROM clause that is only a join the FROM
  // it follows.
  std::string context;
};

// "statement", "condition", "condition tail", "select list", "FROM", "CTEs", "expression", "pattern", "text".
std::string_view kindName(ValueKind kind);

// The SQL that checks the value on PostgreSQL: a statement as it is, anything else wrapped as its
// callers use it; none for a pattern or a text.
std::optional<std::string> checkingSQL(const CatalogueValue& value);

// A value as a builder registers it: views of texts that live at least for the call.
struct ValueText {
  std::string_view name;
  std::optional<std::string_view> key;
  ValueKind kind;
  std::string_view text;
  std::string_view context;
};

// Adds one value. Called while the catalogue is built. The program's tables hold every value
// already, so a copy is kept only after keepCatalogueValues(); otherwise only its size is counted.
void registerValue(const ValueText& value);

// From now on, every value registered is kept whole, for the tools that check or dump them. Call
// it before the catalogue is built.
void keepCatalogueValues();

// All values, in the order they were built. A logic fault unless keepCatalogueValues() came first.
const std::vector<CatalogueValue>& catalogueValues();

// How many values were registered, and the bytes of their texts, kept or not.
struct CatalogueSize {
  size_t values = 0;
  size_t bytes = 0;
};
CatalogueSize catalogueSize();

}  // namespace velkin::store
