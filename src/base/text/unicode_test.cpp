/*
 * Checks the character classes, trimming and lower-casing against tables. The class tests pair
 * code points that must be accepted with ones that must be refused, while the string tests pair an
 * input with its result. Inputs built with u pass through encodeRune, so those cases depend on it
 * too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/text/text.h"

namespace velkin::text {
namespace {

std::string u(char32_t cp) { return encodeRune(cp); }

TEST(TextUnicode, WhiteSpaceSet) {
  for (char32_t cp : {0x09u, 0x0Au, 0x0Bu, 0x0Cu, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u,
                      0x2005u, 0x200Au, 0x2028u, 0x2029u, 0x202Fu, 0x205Fu, 0x3000u}) {
    EXPECT_TRUE(isWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  // Near misses: 0x08 and 0x0E flank the run 0x09-0x0D, and 0x1FFF and 0x200B flank 0x2000-0x200A.
  for (char32_t cp : {0x00u, 0x08u, 0x0Eu, 0x1Cu, 0x1Fu, 0x21u, 0x84u, 0x86u, 0x180Eu, 0x200Bu,
                      0x2060u, 0xFEFFu, 0x1FFFu, 0x3001u}) {
    EXPECT_FALSE(isWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(TextUnicode, TrimSpace) {
  // In "\xE3\x80 " the first two bytes begin U+3000 but lack its last byte, so only the plain
  // space is trimmed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"   ", ""},
      {"abc", "abc"},
      {"  abc  ", "abc"},
      {" a b ", "a b"},
      {"\t\n\v\f\r abc \r\n", "abc"},
      {u(0x85) + "abc" + u(0x85), "abc"},
      {u(0xA0) + "abc" + u(0xA0), "abc"},
      {u(0x3000) + "abc" + u(0x3000), "abc"},
      {'x' + u(0x3000), "x"},
      {u(0x1680) + u(0x2000) + u(0x200A) + u(0x2028) + u(0x2029) + u(0x202F) + u(0x205F) + "x" +
           u(0x205F) + u(0x202F),
       "x"},
      {u(0x3000) + u(0x3000), ""},
      // not white space: kept
      {u(0x200B) + "abc" + u(0x200B), u(0x200B) + "abc" + u(0x200B)},
      {u(0xFEFF) + "abc" + u(0xFEFF), u(0xFEFF) + "abc" + u(0xFEFF)},
      {u(0x180E) + "abc" + u(0x180E), u(0x180E) + "abc" + u(0x180E)},
      {"\x1F" "abc\x1F", "\x1F" "abc\x1F"},
      // invalid bytes stop the trim; a raw 0x85 or 0xA0 byte is not a character
      {" \xFF ", "\xFF"},
      {"\x85" "a\x85", "\x85" "a\x85"},
      {" \xA0", "\xA0"},
      {" \xC2", "\xC2"},
      {"\xE3\x80 ", "\xE3\x80"},
      {"é ", "é"},
      {" 😀 ", "😀"},
  };
  for (const auto& [input, want] : cases) {
    EXPECT_EQ(trimSpace(input), want) << quote(input);
    // A text is blank exactly when nothing is left after trimming, so one table serves both
    // functions.
    EXPECT_EQ(isBlank(input), want.empty()) << quote(input);
  }
}

TEST(TextUnicode, IsPrintable) {
  for (char32_t cp : {0x20u, 0x21u, 0x41u, 0x7Eu, 0xA1u, 0xE9u, 0xFFu, 0x301u, 0x5D0u, 0x20ACu,
                      0x65E5u, 0xFFFDu, 0x1F600u}) {
    EXPECT_TRUE(isPrintable(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  // Of the spaces only 0x20 is printable; 0xA0 and 0x3000 are not. Unassigned 0x378, surrogate
  // 0xD800, private-use 0xE000 and out-of-range 0x110000 are refused by category as well.
  for (char32_t cp : {0x00u, 0x09u, 0x0Au, 0x1Fu, 0x7Fu, 0x85u, 0x9Fu, 0xA0u, 0xADu, 0x378u,
                      0x1680u, 0x2000u, 0x200Bu, 0x200Du, 0x2028u, 0x2029u, 0x3000u, 0xD800u,
                      0xE000u, 0xFEFFu, 0xFFFEu, 0xE0001u, 0xF0000u, 0x10FFFFu, 0x110000u}) {
    EXPECT_FALSE(isPrintable(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(TextUnicode, IsControlOrFormat) {
  for (char32_t cp : {0x00u, 0x0Au, 0x1Fu, 0x7Fu, 0x85u, 0x9Fu, 0xADu, 0x61Cu, 0x180Eu, 0x200Bu,
                      0x200Cu, 0x200Du, 0x202Eu, 0x2066u, 0xFEFFu, 0xE0001u}) {
    EXPECT_TRUE(isControlOrFormat(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  // 0x110000 lies past the last code point and must count as unassigned, not as a control.
  for (char32_t cp : {0x20u, 0x41u, 0xA0u, 0xE9u, 0x2028u, 0x2029u, 0x3000u, 0xE000u, 0x110000u}) {
    EXPECT_FALSE(isControlOrFormat(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(TextUnicode, ToLower) {
  // The result can be shorter in bytes than the input: "İ" goes from two bytes to one, the Kelvin
  // sign from three to one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"Hello, World 42", "hello, world 42"},
      {"ÀÉÎÕÜ", "àéîõü"},
      {"ΣΑΣ", "σασ"},      // simple mapping: no final sigma
      {"İ", "i"},          // simple mapping: no combining dot
      {"ẞ", "ß"},
      {"\xE2\x84\xAA", "k"},  // Kelvin sign
      {"日本", "日本"},
      {"A\xFF" "B\xE2\x82", "a\xFF" "b\xE2\x82"},
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(toLower(input), want) << quote(input);
}

}  // namespace
}  // namespace velkin::text
