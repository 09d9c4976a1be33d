#include <utf8proc.h>

#include "base/text/text.h"

namespace velkin::text {

namespace {

// Category of a code point; nothing outside the Unicode range has one.
int category(char32_t cp) {
  if (cp > 0x10FFFF) return UTF8PROC_CATEGORY_CN;
  return utf8proc_category(static_cast<utf8proc_int32_t>(cp));
}

// The rune that ends at `end`, when the bytes before it encode one of `size` bytes.
bool endsWithWhiteSpace(std::string_view s, size_t end, size_t& size) {
  // Every White_Space character is at most three bytes long.
  for (size_t k = 1; k <= 3 && k <= end; ++k) {
    Rune r = decodeRune(s.substr(0, end), end - k);
    if (r.valid && r.size == k) {
      size = k;
      return isWhiteSpace(r.cp);
    }
  }
  return false;
}

}  // namespace

bool isWhiteSpace(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view trimSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    Rune r = decodeRune(s, begin);
    if (!r.valid || !isWhiteSpace(r.cp)) break;
    begin += r.size;
  }
  size_t end = s.size();
  size_t size = 0;
  while (end > begin && endsWithWhiteSpace(s, end, size)) end -= size;
  return s.substr(begin, end - begin);
}

bool isBlank(std::string_view s) {
  // Stops at the first code point that is not white space, so a text that starts visibly costs one step.
  for (size_t at = 0; at < s.size();) {
    Rune r = decodeRune(s, at);
    if (!r.valid || !isWhiteSpace(r.cp)) return false;
    at += r.size;
  }
  return true;
}

bool isPrintable(char32_t cp) {
  if (cp == 0x20) return true;
  switch (category(cp)) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE: case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM: case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
      return true;
    default:
      return false;
  }
}

bool isControlOrFormat(char32_t cp) {
  int c = category(cp);
  return c == UTF8PROC_CATEGORY_CC || c == UTF8PROC_CATEGORY_CF;
}

std::string toLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    if (r.valid) {
      appendRune(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(r.cp))));
    } else {
      out += s[pos];
    }
    pos += r.size;
  }
  return out;
}

}  // namespace velkin::text
