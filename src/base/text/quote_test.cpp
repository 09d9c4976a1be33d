#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/text.h"

namespace velkin::text {
namespace {

std::string u(char32_t cp) { return encodeRune(cp); }

TEST(TextQuote, Quote) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", R"("")"},
      {"abc", R"("abc")"},
      {"a b", R"("a b")"},
      {"it's", R"("it's")"},
      // named escapes, backslash and double quote
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
      // other controls as \x
      {std::string("\x00\x01\x1F\x7F", 4), R"("\x00\x01\x1f\x7f")"},
      {"\x1B[31m", R"("\x1b[31m")"},
      // invalid bytes as \x, one by one
      {"\xFF\xFE", R"("\xff\xfe")"},
      {"\xE2\x82", R"("\xe2\x82")"},
      {"\xE2\x82" "z", R"("\xe2\x82z")"},
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},
      {"\xC0\xAF", R"("\xc0\xaf")"},
      {"\xF4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
      // non-printable runes as \u or \U
      {u(0x85), R"("\u0085")"},
      {u(0x9F), R"("\u009f")"},
      {u(0xA0), R"("\u00a0")"},
      {u(0xAD), R"("\u00ad")"},
      {u(0x378), R"("\u0378")"},
      {u(0x200B), R"("\u200b")"},
      {u(0x2028), R"("\u2028")"},
      {u(0x3000), R"("\u3000")"},
      {u(0xE000), R"("\ue000")"},
      {u(0xFEFF), R"("\ufeff")"},
      {u(0xFFFF), R"("\uffff")"},
      {u(0xE0001), R"("\U000e0001")"},
      {u(0xF0000), R"("\U000f0000")"},
      {u(0x10FFFF), R"("\U0010ffff")"},
      // printable non-ASCII as itself, an encoded U+FFFD too
      {"héllo 日本 😀", "\"héllo 日本 😀\""},
      {'e' + u(0x301), "\"e" + u(0x301) + "\""},
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},
      {"\xFF" "é\n", R"("\xffé\n")"},
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(quote(input), want);
}

}  // namespace
}  // namespace velkin::text
