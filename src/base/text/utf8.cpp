/*
 * Converts between UTF-8 bytes and code points. decodeRune lets sequenceSize judge a sequence and
 * then only assembles its bits; the scanning loops advance by the size it returns, which is at
 * least 1 before the end of the text, so they finish.
 */
#include "base/text/text.h"

namespace velkin::text {

Rune decodeRune(std::string_view s, size_t pos) {
  Rune invalid;
  // sequenceSize reads s[pos] without a check, so the end has to be caught first.
  if (pos >= s.size()) {
    invalid.size = 0;
    return invalid;
  }
  const size_t size = sequenceSize(s, pos);
  if (size == 0) return invalid;
  const auto at = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  // Indexed by sequence size; keeps the lead byte's payload bits. For E2 82 AC: 0x2, then 0x82,
  // then 0x20AC.
  static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = at(0) & leadMask[size];
  for (size_t i = 1; i < size; ++i) cp = (cp << 6) | (at(i) & 0x3F);
  return Rune{cp, size, true};
}

void appendRune(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so a bad value is written as the three bytes EF BF BD.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = replacementChar;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string encodeRune(char32_t cp) {
  std::string out;
  appendRune(out, cp);
  return out;
}

bool validUTF8(std::string_view s) {
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    if (!r.valid) return false;
    pos += r.size;
  }
  return true;
}

size_t runeCount(std::string_view s) {
  size_t n = 0;
  for (size_t pos = 0; pos < s.size(); pos += decodeRune(s, pos).size) ++n;
  return n;
}

}  // namespace velkin::text
