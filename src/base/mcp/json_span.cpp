/*
 * Scans JSON text by position and hands out views into the caller's buffer, so a result is valid
 * only as long as that buffer. memberText and elementTexts walk the top level of one object or
 * array and let valueEnd step over each value, nested ones included. A position of npos from the
 * helpers means the text broke off, and both functions turn it into an empty optional. The scan
 * finds where values end; it does not validate them.
 */
#include "base/mcp/json_span.h"

#include <string>

#include "base/json/json.h"

namespace velkin::mcp {

namespace {

constexpr size_t npos = std::string_view::npos;

size_t skipSpace(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// The position after the string literal that starts at i.
size_t stringEnd(std::string_view s, size_t i) {
  for (size_t j = i + 1; j < s.size(); ++j) {
    // An escaped byte is stepped over, so its quote cannot end the literal: for "x\"}y" the quote
    // at offset 3 is skipped and the result is 7.
    if (s[j] == '\\')
      ++j;
    else if (s[j] == '"')
      return j + 1;
  }
  return npos;
}

// The position after the value that starts at i; npos when the text breaks off.
size_t valueEnd(std::string_view s, size_t i) {
  if (i >= s.size()) return npos;
  char c = s[i];
  if (c == '"') return stringEnd(s, i);
  if (c == '{' || c == '[') {
    size_t depth = 0;
    for (size_t j = i; j < s.size(); ++j) {
      char d = s[j];
      if (d == '"') {
        j = stringEnd(s, j);
        if (j == npos) return npos;
        // stringEnd points past the closing quote; stepping back one lets the loop's ++j land
        // there, so a bracket right behind the string still counts.
        --j;
      } else if (d == '{' || d == '[') {
        ++depth;
      } else if (d == '}' || d == ']') {
        // The first byte seen is the opening bracket, so depth is at least 1 here and cannot wrap
        // below zero.
        if (--depth == 0) return j + 1;
      }
    }
    return npos;
  }
  size_t j = i;
  while (j < s.size() && std::string_view(",]} \t\r\n").find(s[j]) == npos) ++j;
  // An empty run is no value, which rejects a comma or closing bracket where a value must stand,
  // as in [1,].
  return j > i ? j : npos;
}

bool keyEquals(std::string_view literal, std::string_view key) {
  // Relies on literal having both quotes, which a result of stringEnd guarantees.
  std::string_view inner = literal.substr(1, literal.size() - 2);
  bool plain = true;  // no escape and no byte that the reader might replace
  for (unsigned char c : inner) plain = plain && c != '\\' && c < 0x80;
  if (plain) return inner == key;
  auto parsed = json::parse(literal);
  return parsed && parsed.value->isString() && parsed.value->asString() == key;
}

}  // namespace

std::optional<std::string_view> memberText(std::string_view s, std::string_view key) {
  size_t i = skipSpace(s, 0);
  if (i >= s.size() || s[i] != '{') return std::nullopt;
  std::optional<std::string_view> found;
  i = skipSpace(s, i + 1);
  // Handled before the loop, because the loop demands a key after every comma and so refuses
  // {"a":1,}.
  if (i < s.size() && s[i] == '}') return std::nullopt;
  for (;;) {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    size_t keyEnd = stringEnd(s, i);
    if (keyEnd == npos) return std::nullopt;
    std::string_view literal = s.substr(i, keyEnd - i);
    i = skipSpace(s, keyEnd);
    if (i >= s.size() || s[i] != ':') return std::nullopt;
    i = skipSpace(s, i + 1);
    size_t end = valueEnd(s, i);
    if (end == npos) return std::nullopt;
    // No early return: a later duplicate replaces the view, and the object must still reach its
    // closing brace before anything is given.
    if (keyEquals(literal, key)) found = s.substr(i, end - i);
    i = skipSpace(s, end);
    if (i >= s.size()) return std::nullopt;
    if (s[i] == '}') return found;
    if (s[i] != ',') return std::nullopt;
    i = skipSpace(s, i + 1);
  }
}

std::optional<std::vector<std::string_view>> elementTexts(std::string_view s) {
  size_t i = skipSpace(s, 0);
  if (i >= s.size() || s[i] != '[') return std::nullopt;
  std::vector<std::string_view> out;
  i = skipSpace(s, i + 1);
  // An empty array gives an empty vector, distinct from the empty optional for text that is no
  // array.
  if (i < s.size() && s[i] == ']') return out;
  for (;;) {
    size_t end = valueEnd(s, i);
    if (end == npos) return std::nullopt;
    out.push_back(s.substr(i, end - i));
    i = skipSpace(s, end);
    if (i >= s.size()) return std::nullopt;
    if (s[i] == ']') return out;
    if (s[i] != ',') return std::nullopt;
    i = skipSpace(s, i + 1);
  }
}

}  // namespace velkin::mcp
