#include "store/registry/registry.h"

#include <stdexcept>

#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

std::vector<CatalogueValue>& values() {
  static std::vector<CatalogueValue> all;
  return all;
}

bool keeping = false;
CatalogueSize counted;

}  // namespace

std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::statement: return "statement";
    case ValueKind::condition: return "condition";
    case ValueKind::conditionTail: return "condition tail";
    case ValueKind::selectList: return "select list";
    case ValueKind::from: return "FROM";
    case ValueKind::ctes: return "CTEs";
    case ValueKind::expression: return "expression";
    case ValueKind::pattern: return "pattern";
    case ValueKind::text: return "text";
  }
  return "";
}

std::optional<std::string> checkingSQL(const CatalogueValue& v) {
  switch (v.kind) {
    case ValueKind::statement: return v.text;
    case ValueKind::condition: return cat("SELECT 1 FROM ", v.context.empty() ? "tasks t" : v.context, " WHERE ", v.text);
    case ValueKind::conditionTail:
      return cat("SELECT 1 FROM ", v.context.empty() ? "tasks t" : v.context, " WHERE true", v.text);
    case ValueKind::selectList: return cat("SELECT ", v.text, " ", v.context);
    case ValueKind::from: return cat("SELECT 1 ", v.context, v.text);
    case ValueKind::ctes: return cat("WITH ", v.text, " SELECT 1");
    case ValueKind::expression:
      return v.context.empty() ? cat("SELECT ", v.text) : cat("SELECT ", v.text, " FROM ", v.context);
    case ValueKind::pattern:
    case ValueKind::text: return std::nullopt;
  }
  return std::nullopt;
}

void registerValue(const ValueText& value) {
  ++counted.values;
  counted.bytes += value.text.size();
  if (!keeping) return;
  std::optional<std::string> key;
  if (value.key) key = std::string(*value.key);
  values().push_back({std::string(value.name), std::move(key), value.kind, std::string(value.text),
                      std::string(value.context)});
}

void keepCatalogueValues() {
  if (counted.values != 0 && !keeping)
    throw std::logic_error("the catalogue's values are kept only when asked for before it is built");
  keeping = true;
}

const std::vector<CatalogueValue>& catalogueValues() {
  if (!keeping) throw std::logic_error("the catalogue's values were not kept: call keepCatalogueValues() first");
  return values();
}

CatalogueSize catalogueSize() { return counted; }

}  // namespace velkin::store
