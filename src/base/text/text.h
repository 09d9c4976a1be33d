// UTF-8 and Unicode text helpers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkin::text {

inline constexpr char32_t replacementChar = 0xFFFD;

struct Rune {
  char32_t cp = replacementChar;  // U+FFFD for an invalid sequence
  size_t size = 1;                // bytes consumed; 1 for an invalid byte, 0 at the end
  bool valid = false;             // false for an invalid sequence (cp is U+FFFD, size 1)
};

// Decodes the rune starting at pos. Overlong forms, surrogates and values above U+10FFFF are invalid.
Rune decodeRune(std::string_view s, size_t pos);

// The bytes of the valid UTF-8 sequence that starts at pos (before the end), 0 when it is invalid
// (as decodeRune judges). Inline, for loops that walk text byte by byte.
inline size_t sequenceSize(std::string_view s, size_t pos) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  const unsigned char b0 = at(0);
  if (b0 < 0x80) return 1;
  // The sequence length and the allowed range of the second byte, by lead byte; the narrow ranges
  // rule out overlong forms, surrogates and values above U+10FFFF.
  size_t size;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - pos < size || at(1) < lo || at(1) > hi) return 0;
  for (size_t i = 2; i < size; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  return size;
}
// Surrogates and values above U+10FFFF are written as U+FFFD.
void appendRune(std::string& out, char32_t cp);
std::string encodeRune(char32_t cp);
bool validUTF8(std::string_view s);
// Code points; an invalid byte counts as one.
size_t runeCount(std::string_view s);

// Unicode White_Space (U+0009-000D, U+0020, U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029,
// U+202F, U+205F, U+3000).
bool isWhiteSpace(char32_t cp);
std::string_view trimSpace(std::string_view s);
bool isBlank(std::string_view s);  // empty or white space only

// Unicode categories L, M, N, P, S, or the ASCII space.
bool isPrintable(char32_t cp);
// Control (Cc) or format (Cf) character.
bool isControlOrFormat(char32_t cp);

// Latin-1 control characters (U+0000-001F, U+007F-009F) become spaces; then the first n code points
// are kept; then white space is trimmed at both ends. An invalid byte counts as one and becomes U+FFFD.
std::string bounded(std::string_view s, size_t n);
// Latin-1 control characters become spaces; nothing else changes (invalid bytes stay as they are).
std::string printable(std::string_view s);
// Every character outside U+0020-007E becomes one space (an invalid byte too).
std::string asciiOnly(std::string_view s);
// One line for a person: Latin-1 controls, format characters (Cf) other than the zero-width
// non-joiner and joiner (U+200C, U+200D), and U+2028, U+2029 become spaces; invalid bytes become
// U+FFFD. Not trimmed or cut.
std::string oneLine(std::string_view s);

// Double-quoted with \a \b \f \n \r \t \v \\ \", other control and invalid bytes as \xNN,
// non-printable runes as \uNNNN or \UNNNNNNNN.
std::string quote(std::string_view s);

// Simple per-code-point lower-casing; invalid bytes are kept as they are.
std::string toLower(std::string_view s);

}  // namespace velkin::text
