#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/text/text.h"

namespace velkin::text {
namespace {

std::string u(char32_t cp) { return encodeRune(cp); }

const std::string fffd = "\xEF\xBF\xBD";

TEST(TextSanitize, Bounded) {
  const std::vector<std::tuple<std::string, size_t, std::string>> cases = {
      {"", 5, ""},
      {"abc", 0, ""},
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcdef", 3, "abc"},
      // the cut comes before the trim
      {"  abc", 3, "a"},
      {"   abc", 3, ""},
      {"ab  cd", 3, "ab"},
      {"  abc  ", 100, "abc"},
      // Latin-1 controls become spaces, then count and trim like them
      {"a\tb\nc", 10, "a b c"},
      {"\x01" "abc\x7F", 10, "abc"},
      {"\n\nabc", 3, "a"},
      {'x' + u(0x85) + "y" + u(0x9F) + "z", 10, "x y z"},
      {u(0x85) + "x", 5, "x"},
      // other characters are kept; non-ASCII white space is still trimmed
      {u(0xA0) + "a" + u(0xA0) + "b" + u(0x3000), 10, 'a' + u(0xA0) + "b"},
      {u(0x200B) + "abc", 2, u(0x200B) + "a"},
      // counts are code points
      {"日本語テキスト", 3, "日本語"},
      {"😀😀😀", 2, "😀😀"},
      {"héllo wörld", 7, "héllo w"},
      // an invalid byte is one code point and comes out as U+FFFD
      {"a\xFF" "b", 2, "a" + fffd},
      {"\xE2\x82" "abc", 3, fffd + fffd + "a"},
  };
  for (const auto& [input, n, want] : cases) {
    EXPECT_EQ(bounded(input, n), want) << quote(input) << " to " << n;
  }
}

TEST(TextSanitize, Printable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain text", "plain text"},
      {"a\tb\nc\r", "a b c "},
      {std::string("\x00\x1F\x7F", 3), "   "},
      {'x' + u(0x85) + u(0x9F) + "y", "x  y"},
      {"  not trimmed  ", "  not trimmed  "},
      // only Latin-1 controls change
      {u(0xA0) + "é" + u(0x200B) + u(0x2028) + u(0xFEFF) + "😀",
       u(0xA0) + "é" + u(0x200B) + u(0x2028) + u(0xFEFF) + "😀"},
      // invalid bytes stay as they are; a raw 0x85 byte is not U+0085
      {"a\xFF" "b\x85" "c\xE2\x82", "a\xFF" "b\x85" "c\xE2\x82"},
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(printable(input), want) << quote(input);
}

TEST(TextSanitize, AsciiOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"hello world ~!", "hello world ~!"},
      {"a\tb\x7F" "c", "a b c"},
      {"héllo", "h llo"},
      {"日本", "  "},
      {"😀!", " !"},
      {'x' + u(0xA0) + u(0x85) + "y", "x  y"},
      {"a\xFF\xFE" "b", "a  b"},
      {"\xE2\x82" "z", "  z"},  // each byte of a truncated sequence is one space
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(asciiOnly(input), want) << quote(input);
}

TEST(TextSanitize, OneLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"line one\nline two", "line one line two"},
      {"a\r\n\tb", "a   b"},
      {std::string("a\x00" "b\x1B" "c\x7F", 6), "a b c "},
      {'a' + u(0x85) + "b" + u(0x9F), "a b "},
      {'a' + u(0x2028) + "b" + u(0x2029) + "c", "a b c"},
      // format characters
      {"soft" + u(0xAD) + "hyphen", "soft hyphen"},
      {u(0x202E) + "evil" + u(0x202C), " evil "},
      {u(0x2066) + "x" + u(0x2069), " x "},
      {"zero" + u(0x200B) + "width", "zero width"},
      {u(0xFEFF) + "bom", " bom"},
      {u(0x061C) + u(0x2060) + u(0xE0001) + "tag", "   tag"},
      // the zero-width non-joiner and joiner stay
      {'a' + u(0x200C) + "b" + u(0x200D) + "c", 'a' + u(0x200C) + "b" + u(0x200D) + "c"},
      // everything else stays, and nothing is trimmed
      {"  keep  ", "  keep  "},
      {u(0xA0) + "é日😀" + u(0x3000) + u(0xE000), u(0xA0) + "é日😀" + u(0x3000) + u(0xE000)},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      // invalid bytes become U+FFFD
      {"a\xFF" "b", "a" + fffd + "b"},
      {"\xE2\x82\n", fffd + fffd + " "},
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(oneLine(input), want) << quote(input);
}

}  // namespace
}  // namespace velkin::text
