/*
 * Walks a text rune by rune and writes it between double quotes: a valid rune goes through
 * appendEscaped, while a byte that starts no valid sequence gets a \x escape of its own.
 */
#include "base/text/text.h"

namespace velkin::text {

namespace {

constexpr std::string_view lowerHex = "0123456789abcdef";

void appendHex(std::string& out, std::string_view prefix, char32_t value, int digits) {
  out += prefix;
  // Highest digit first: 0x85 with 4 digits takes shifts 12, 8, 4, 0 and gives 0085.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += lowerHex[(value >> shift) & 0xF];
}

void appendEscaped(std::string& out, char32_t cp) {
  // Must come before the isPrintable test, which accepts both characters and would write them
  // bare.
  if (cp == '"' || cp == '\\') {
    out += '\\';
    out += static_cast<char>(cp);
    return;
  }
  if (isPrintable(cp)) {
    appendRune(out, cp);
    return;
  }
  switch (cp) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  if (cp < 0x20 || cp == 0x7F) {
    appendHex(out, "\\x", cp, 2);
  } else if (cp < 0x10000) {
    appendHex(out, "\\u", cp, 4);
  } else {
    appendHex(out, "\\U", cp, 8);
  }
}

}  // namespace

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    if (r.valid) {
      appendEscaped(out, r.cp);
    } else {
      // r.cp is only U+FFFD here, so the byte is read from s.
      appendHex(out, "\\x", static_cast<unsigned char>(s[pos]), 2);
    }
    pos += r.size;
  }
  out += '"';
  return out;
}

}  // namespace velkin::text
