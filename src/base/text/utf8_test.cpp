#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/text/text.h"

namespace velkin::text {
namespace {

struct DecodeCase {
  std::string input;
  size_t pos;
  char32_t cp;
  size_t size;
  bool valid;
};

TEST(TextUtf8, DecodeRune) {
  const std::vector<DecodeCase> cases = {
      {"", 0, 0xFFFD, 0, false},
      {"ab", 2, 0xFFFD, 0, false},
      {"a", 0, 'a', 1, true},
      {"a\xC3\xA9", 1, 0xE9, 2, true},
      {"\xC2\x80", 0, 0x80, 2, true},
      {"\xDF\xBF", 0, 0x7FF, 2, true},
      {"\xE0\xA0\x80", 0, 0x800, 3, true},
      {"\xED\x9F\xBF", 0, 0xD7FF, 3, true},
      {"\xEE\x80\x80", 0, 0xE000, 3, true},
      {"\xEF\xBF\xBD", 0, 0xFFFD, 3, true},  // an encoded U+FFFD is valid
      {"\xF0\x90\x80\x80", 0, 0x10000, 4, true},
      {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4, true},
      // overlong forms
      {"\xC0\x80", 0, 0xFFFD, 1, false},
      {"\xC1\xBF", 0, 0xFFFD, 1, false},
      {"\xE0\x9F\xBF", 0, 0xFFFD, 1, false},
      {"\xF0\x8F\xBF\xBF", 0, 0xFFFD, 1, false},
      // surrogates
      {"\xED\xA0\x80", 0, 0xFFFD, 1, false},
      {"\xED\xBF\xBF", 0, 0xFFFD, 1, false},
      // above U+10FFFF
      {"\xF4\x90\x80\x80", 0, 0xFFFD, 1, false},
      {"\xF5\x80\x80\x80", 0, 0xFFFD, 1, false},
      {"\xFF", 0, 0xFFFD, 1, false},
      // lone continuation, truncated and broken sequences
      {"\x80", 0, 0xFFFD, 1, false},
      {"\xC3", 0, 0xFFFD, 1, false},
      {"\xE2\x82", 0, 0xFFFD, 1, false},
      {"\xF0\x9F\x98", 0, 0xFFFD, 1, false},
      {"\xE2\x82" "A", 0, 0xFFFD, 1, false},
      {"\xC3" "A", 0, 0xFFFD, 1, false},
  };
  for (const auto& c : cases) {
    Rune r = decodeRune(c.input, c.pos);
    EXPECT_EQ(r.cp, c.cp) << quote(c.input) << " at " << c.pos;
    EXPECT_EQ(r.size, c.size) << quote(c.input) << " at " << c.pos;
    EXPECT_EQ(r.valid, c.valid) << quote(c.input) << " at " << c.pos;
  }
}

TEST(TextUtf8, AppendRune) {
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {'A', "A"},
      {0, std::string(1, '\0')},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // no encoding: the replacement character
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& [cp, want] : cases) {
    std::string out = "x";
    appendRune(out, cp);
    EXPECT_EQ(out, "x" + want) << std::hex << static_cast<uint32_t>(cp);
    EXPECT_EQ(encodeRune(cp), want);
  }
}

TEST(TextUtf8, AppendThenDecodeGivesTheSameRune) {
  for (char32_t cp : {0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu}) {
    std::string s;
    appendRune(s, cp);
    Rune r = decodeRune(s, 0);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.cp, cp);
    EXPECT_EQ(r.size, s.size());
  }
}

TEST(TextUtf8, ValidAndCount) {
  const std::vector<std::tuple<std::string, bool, size_t>> cases = {
      {"", true, 0},
      {"abc", true, 3},
      {"héllo", true, 5},
      {"日本語", true, 3},
      {"😀", true, 1},
      {"\xEF\xBF\xBD", true, 1},
      {"a\xFF\xFE" "b", false, 4},
      {"\xE2\x82", false, 2},  // a truncated sequence is two invalid bytes
      {"\xED\xA0\x80", false, 3},
      {"ok\xC3", false, 3},
  };
  for (const auto& [input, valid, count] : cases) {
    EXPECT_EQ(validUTF8(input), valid) << quote(input);
    EXPECT_EQ(runeCount(input), count) << quote(input);
  }
}

}  // namespace
}  // namespace velkin::text
