/*
 * Four filters step through a text with decodeRune and put spaces in place of unwanted characters.
 * An invalid byte decodes as U+FFFD with size 1, and they part ways there: bounded and oneLine
 * write U+FFFD, printable copies the raw byte, asciiOnly writes a space.
 */
#include "base/text/text.h"

namespace velkin::text {

namespace {

bool latin1Control(char32_t cp) { return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F); }

bool breaksLine(char32_t cp) {
  if (cp == 0x200C || cp == 0x200D) return false;  // the zero-width non-joiner and joiner stay
  // The separators U+2028 and U+2029 have categories of their own, neither Cc nor Cf, so they are
  // named here.
  return cp == 0x2028 || cp == 0x2029 || isControlOrFormat(cp);
}

}  // namespace

std::string bounded(std::string_view s, size_t n) {
  std::string cut;
  size_t count = 0;
  for (size_t pos = 0; pos < s.size() && count < n; ++count) {
    Rune r = decodeRune(s, pos);
    appendRune(cut, latin1Control(r.cp) ? U' ' : r.cp);
    pos += r.size;
  }
  // Trimming after the cut can leave fewer than n: "  abc" with n = 3 is cut to "  a" and returns
  // "a".
  return std::string(trimSpace(cut));
}

std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    if (r.valid && latin1Control(r.cp)) {
      out += ' ';
    } else {
      out.append(s.substr(pos, r.size));
    }
    pos += r.size;
  }
  return out;
}

std::string asciiOnly(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    out += (r.valid && r.cp >= 0x20 && r.cp <= 0x7E) ? static_cast<char>(r.cp) : ' ';
    pos += r.size;
  }
  return out;
}

std::string oneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    Rune r = decodeRune(s, pos);
    appendRune(out, breaksLine(r.cp) ? U' ' : r.cp);
    pos += r.size;
  }
  return out;
}

}  // namespace velkin::text
