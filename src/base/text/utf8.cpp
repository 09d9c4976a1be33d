#include "base/text/text.h"

namespace velkin::text {

namespace {

bool continuation(unsigned char b, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
  return b >= lo && b <= hi;
}

}  // namespace

Rune decodeRune(std::string_view s, size_t pos) {
  Rune invalid;
  if (pos >= s.size()) {
    invalid.size = 0;
    return invalid;
  }
  auto at = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  size_t left = s.size() - pos;
  unsigned char b0 = at(0);
  if (b0 < 0x80) return Rune{b0, 1, true};

  // Allowed range of the second byte and the sequence length, by lead byte; the narrow ranges
  // rule out overlong forms, surrogates and values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  size_t size;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return invalid;
  }
  if (left < size) return invalid;
  if (!continuation(at(1), lo, hi)) return invalid;
  cp = (cp << 6) | (at(1) & 0x3F);
  for (size_t i = 2; i < size; ++i) {
    if (!continuation(at(i))) return invalid;
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  return Rune{cp, size, true};
}

void appendRune(std::string& out, char32_t cp) {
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
