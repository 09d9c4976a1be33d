#include "store/rules/guards.h"

#include "base/panic/panic.h"
#include "base/text/text.h"

namespace velkin::store {

base::Pattern aliasPattern;
base::Pattern actorPattern;

namespace {

char lowerASCII(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsReserved(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && holdsReserved(text.substr(0, prefix.size()), prefix);
}

}  // namespace

void buildAccessPatterns() {
  if (aliasPattern.built()) return;
  aliasPattern = base::Pattern::compile("core", "aliasPattern", "^[A-Za-z_][A-Za-z0-9_]*$");
  // PostgreSQL folds unquoted names to lower case, and a quoted "m" is the alias m as well.
  actorPattern = base::Pattern::compile("core", "actorPattern", "(?i)(^|[^A-Za-z0-9_])\"?[mw]\"?\\.");
}

bool holdsReserved(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  for (size_t i = 0; i + prefix.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < prefix.size() && lowerASCII(text[i + k]) == prefix[k]) ++k;
    if (k == prefix.size()) return true;
  }
  return false;
}

std::string rowAlias(std::string_view alias) {
  if (!aliasPattern.matchesWhole(alias) || startsReserved(alias, "acl_"))
    base::panic("core: a scope needs the alias of its row, and not one that starts acl_: " + std::string(alias));
  return std::string(alias);
}

std::string_view checkedRowExpression(std::string_view expression) {
  if (text::isBlank(expression) || holdsReserved(expression, "acl_"))
    base::panic("core: a scope needs an expression of its row, and not one that names an acl_ alias: " +
                std::string(expression));
  return expression;
}

std::string rowExpression(std::string_view expression) { return std::string(checkedRowExpression(expression)); }

std::string_view checkedActor(std::string_view expression) {
  // The pattern needs a dot, and most actors are bare placeholders: those skip the match.
  bool namesAlias = expression.find('.') != std::string_view::npos && actorPattern.matchesPart(expression);
  if (text::isBlank(expression) || holdsReserved(expression, "acl_") || namesAlias)
    base::panic(
        "core: an actor expression is a placeholder or a column of the row, and never names the aliases m, w or "
        "acl_: " +
        std::string(expression));
  return expression;
}

std::string actorExpression(std::string_view expression) { return std::string(checkedActor(expression)); }

}  // namespace velkin::store
