// Feeds arbitrary bytes to the text helpers and checks what they promise about their output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text/text.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkin::text;
  std::string_view s(reinterpret_cast<const char*>(data), size);
  // A limit of 0 to 15 runes, taken from a byte that is also part of the text.
  size_t n = size == 0 ? 0 : data[0] % 16;

  std::string b = bounded(s, n);
  // Trimming again must change nothing, so a cut may not leave white space at the end.
  require(validUTF8(b) && runeCount(b) <= n && trimSpace(b) == b);

  std::string line = oneLine(s);
  // Runes are replaced one for one, so the count holds even for invalid input.
  require(validUTF8(line) && runeCount(line) == runeCount(s));
  require(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);

  std::string ascii = asciiOnly(s);
  require(ascii.size() == runeCount(s));
  for (char c : ascii) require(c >= 0x20 && c <= 0x7E);

  require(printable(s).size() <= s.size());
  // Validity must survive both ways: invalid input may not come out valid.
  require(validUTF8(s) == validUTF8(printable(s)));

  std::string q = quote(s);
  require(validUTF8(q) && q.size() >= 2 && q.front() == '"' && q.back() == '"');
  for (size_t pos = 0; pos < q.size();) {
    Rune r = decodeRune(q, pos);
    require(isPrintable(r.cp));
    pos += r.size;
  }

  std::string_view t = trimSpace(s);
  require(t.empty() == isBlank(s));
  if (!t.empty()) {
    // An invalid first byte passes whatever code point decodeRune reports for it.
    require(!isWhiteSpace(decodeRune(t, 0).cp) || !decodeRune(t, 0).valid);
  }
  // Runes are compared, not bytes, as lower case can change a rune's encoded length.
  require(runeCount(toLower(s)) == runeCount(s));
  return 0;
}
