/*
 * Stores each built SQL text in its variable or map entry after registering it, replacing any
 * earlier text for the same kind.
 */
#include "store/statements/sharing/statement_map.h"

namespace velkin::store {

void setStatement(StatementMap& map, std::string_view name, std::string_view kind, std::string text,
                  ValueKind valueKind, std::string_view context) {
  // Registration comes first because the move below leaves text unspecified.
  registerValue({name, kind, valueKind, text, context});
  map.insert_or_assign(std::string(kind), std::move(text));
}

void setStatement(std::string& variable, std::string_view name, std::string text, ValueKind valueKind,
                  std::string_view context) {
  registerValue({name, std::nullopt, valueKind, text, context});
  variable = std::move(text);
}

}  // namespace velkin::store
