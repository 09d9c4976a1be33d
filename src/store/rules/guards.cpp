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

bool nameByte(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
         u >= 0x80;
}

bool sqlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The end of a comment that starts at i ("--" to the line's end, "/*" to its nested close).
size_t commentEnd(std::string_view text, size_t i) {
  if (text[i] == '-') {
    size_t end = text.find('\n', i);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  int depth = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "/*") == 0) {
      ++depth;
      i += 2;
    } else if (text.compare(i, 2, "*/") == 0) {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return text.size();
}

// The end of the quoted text that starts at i; a string after a lone E takes backslash escapes.
size_t quotedEnd(std::string_view text, size_t i) {
  char quote = text[i];
  bool escapes = quote == '\'' && i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e') &&
                 (i == 1 || !nameByte(text[i - 2]));
  for (++i; i < text.size(); ++i) {
    if (escapes && text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        ++i;
      } else {
        return i + 1;
      }
    }
  }
  return text.size();
}

// PostgreSQL reads a qualified name across white space and comments ("m .x", "m/**/.x") and decodes
// U&"..." names ("U&\"\\006d\"" is m), so the text could name an alias that the guards cannot see.
// Any U&" is refused, quoted or not.
bool hidesQualifier(std::string_view text) {
  if (holdsReserved(text, "u&\"")) return true;
  bool afterName = false, gap = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (sqlSpace(c)) {
      gap = true;
      ++i;
    } else if (text.compare(i, 2, "--") == 0 || text.compare(i, 2, "/*") == 0) {
      gap = true;
      i = commentEnd(text, i);
    } else if (c == '.') {
      if (afterName && gap) return true;
      afterName = gap = false;
      ++i;
    } else if (c == '"' || c == '\'') {
      i = quotedEnd(text, i);
      afterName = c == '"';
      gap = false;
    } else if (nameByte(c)) {
      while (i < text.size() && nameByte(text[i])) ++i;
      afterName = true;
      gap = false;
    } else {
      afterName = gap = false;
      ++i;
    }
  }
  return false;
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
  if (text::isBlank(expression) || holdsReserved(expression, "acl_") || hidesQualifier(expression))
    base::panic("core: a scope needs an expression of its row, and not one that names an acl_ alias: " +
                std::string(expression));
  return expression;
}

std::string rowExpression(std::string_view expression) { return std::string(checkedRowExpression(expression)); }

std::string_view checkedActor(std::string_view expression) {
  // The pattern needs a dot, and most actors are bare placeholders: those skip the match.
  bool namesAlias = expression.find('.') != std::string_view::npos && actorPattern.matchesPart(expression);
  if (text::isBlank(expression) || holdsReserved(expression, "acl_") || namesAlias || hidesQualifier(expression))
    base::panic(
        "core: an actor expression is a placeholder or a column of the row, and never names the aliases m, w or "
        "acl_: " +
        std::string(expression));
  return expression;
}

std::string actorExpression(std::string_view expression) { return std::string(checkedActor(expression)); }

}  // namespace velkin::store
