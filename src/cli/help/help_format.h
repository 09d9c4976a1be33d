// Layout helpers shared by the help texts: padding that counts characters, and joins.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/text/text.h"

namespace velkin::cli {

// The text followed by blanks up to width characters; a longer text is kept whole.
inline std::string padded(std::string_view s, size_t width) {
  std::string out(s);
  size_t n = text::runeCount(s);
  if (n < width) out.append(width - n, ' ');
  return out;
}

inline std::string joined(std::span<const std::string> items, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

// Lines written one after the other, each ending with a line feed.
inline std::string linesText(std::span<const std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

// The key with every underscore turned into a dash.
inline std::string dashed(std::string_view key) {
  std::string out(key);
  for (char& c : out)
    if (c == '_') c = '-';
  return out;
}

}  // namespace velkin::cli
