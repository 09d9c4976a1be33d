// Composing statement text: pieces appended, in order, into one buffer reserved to their total size,
// and the replacements that fill a template's markers.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

template <typename... Pieces>
std::string cat(const Pieces&... pieces) {
  std::string out;
  out.reserve((std::string_view(pieces).size() + ... + 0));
  (out.append(std::string_view(pieces)), ...);
  return out;
}

// Appends the pieces, in order, to out.
template <typename... Pieces>
void append(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

// What build(out, args...) appends, as a string of its own.
template <typename Build, typename... Args>
std::string appended(Build build, const Args&... args) {
  std::string out;
  build(out, args...);
  return out;
}

// The items with the separator between them.
template <typename Items>
std::string joinedWith(const Items& items, std::string_view separator) {
  std::string out;
  for (std::string_view item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// The text with every occurrence of `from` replaced by `to`, left to right.
std::string replaced(std::string_view text, std::string_view from, std::string_view to);

// As replaced, for a parameter such as $1: only where no digit follows, so $10 is never touched.
std::string replacedParameter(std::string_view text, std::string_view parameter, std::string_view to);

}  // namespace velkin::store
