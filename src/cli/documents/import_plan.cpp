#include "cli/documents/import_plan.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <string>

#include "base/csv/csv.h"
#include "base/csv/row_ends.h"
#include "base/json/json.h"
#include "base/text/eight_bytes.h"
#include "base/text/text.h"

namespace velkin::cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string num(uint64_t n) { return std::to_string(n); }
std::string num(int64_t n) { return std::to_string(n); }

// The planner works on byte offsets: every character boundary of the text is a position, so
// positions need no table of their own. What the walk must know of a position is kept in bit sets
// over the bytes; everything else is measured as the text is walked.
class Bits {
 public:
  explicit Bits(size_t size) : words_(size / 64 + 1, 0) {}
  void set(size_t i) { words_[i / 64] |= uint64_t{1} << (i % 64); }
  bool test(size_t i) const { return (words_[i / 64] >> (i % 64) & 1) != 0; }
  // The bits of indexes 64w to 64w + 63.
  uint64_t& word(size_t w) { return words_[w]; }
  uint64_t word(size_t w) const { return words_[w]; }

  // The largest set index i with low < i <= high, or 0 when there is none.
  size_t highest(size_t low, size_t high) const {
    size_t w = high / 64;
    uint64_t word = words_[w] & (~uint64_t{0} >> (63 - high % 64));
    for (;;) {
      if (word != 0) {
        const size_t i = w * 64 + 63 - static_cast<size_t>(__builtin_clzll(word));
        return i > low ? i : 0;
      }
      if (w == 0 || w * 64 <= low) return 0;
      word = words_[--w];
    }
  }

 private:
  std::vector<uint64_t> words_;
};

// A run of characters: how many, and the bytes they take inside a JSON string.
struct Span {
  uint64_t chars = 0;
  uint64_t json = 0;
};

namespace eight = text::eight;

constexpr unsigned lowestBit(uint64_t bits) { return static_cast<unsigned>(std::countr_zero(bits)); }

// Facts of the 64 bytes of a block, one bit a byte.
struct Block {
  uint64_t starts = 0;      // the byte starts a character
  uint64_t white = 0;       // the byte is white space below U+0080
  uint64_t lineFeed = 0;    // the byte is a line feed
  uint64_t maybeWhite = 0;  // the byte may start white space above U+007F
};

// What the planner measures of the characters of valid UTF-8 text, looked up by their first byte.
// Eight bytes that hold no control character, quotation mark, reverse solidus or the first byte of
// U+2028 and U+2029 are measured at once: each byte takes one byte in JSON, and each byte that does
// not continue a character is one character.
class Measure {
 public:
  explicit Measure(std::string_view text) : text_(text) {
    for (unsigned b = 0; b < 0x100; ++b) {
      uint8_t v = 0, size = 1;
      if (b < 0x80) {
        v = static_cast<uint8_t>(encodedLength(static_cast<char32_t>(b)));
        if (b == ' ' || (b >= '\t' && b <= '\r')) v |= whiteBit;
      } else if (b < 0xC0) {
        v = continuationBit | 1;
      } else {
        size = static_cast<uint8_t>(b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4);
        v = size;
        // Every white-space character above U+007F starts with one of these bytes; U+2028 and
        // U+2029, escaped in JSON, with the last.
        if (b == 0xC2 || b == 0xE1 || b == 0xE2 || b == 0xE3) v |= maybeWhiteBit;
        if (b == 0xE2) v |= separatorBit;
      }
      info_[b] = v;
      size_[b] = size;
    }
  }

  unsigned char at(size_t i) const { return static_cast<unsigned char>(text_[i]); }
  bool starts(size_t p) const { return (info_[at(p)] & continuationBit) == 0; }

  // Start of the character that ends at the boundary end (> 0).
  size_t before(size_t end) const {
    size_t p = end - 1;
    while (!starts(p)) --p;
    return p;
  }

  // Bytes of the character that starts at p.
  size_t size(size_t p) const { return size_[at(p)]; }

  // Bytes the character that starts at p takes inside a JSON string.
  uint64_t json(size_t p) const {
    const uint8_t v = info_[at(p)];
    if ((v & separatorBit) != 0 && at(p + 1) == 0x80 && (at(p + 2) == 0xA8 || at(p + 2) == 0xA9)) {
      return static_cast<uint64_t>(encodedLength(0x2028));
    }
    return v & jsonMask;
  }

  bool white(size_t p) const {
    const uint8_t v = info_[at(p)];
    if ((v & maybeWhiteBit) == 0) return (v & whiteBit) != 0;
    return text::isWhiteSpace(text::decodeRune(text_, p).cp);
  }

  // The facts of the 64 bytes from lo.
  Block block(size_t lo) const {
    Block b;
    for (unsigned i = 0; i < 8; ++i) {
      const uint64_t w = eight::load(text_.data() + lo + 8 * i);
      const uint64_t tabToReturn = eight::below(w, '\r' + 1) & ~eight::below(w, '\t');
      const unsigned shift = 8 * i;
      b.starts |= eight::bits(~eight::continuing(w) & eight::highs) << shift;
      b.white |= eight::bits(eight::equal(w, ' ') | tabToReturn) << shift;
      b.lineFeed |= eight::bits(eight::equal(w, '\n')) << shift;
      // C2, and E0 to E3.
      b.maybeWhite |= eight::bits(eight::equal(w, 0xC2) | eight::zero((w ^ (eight::ones * 0xE0)) & (eight::ones * 0xFC)))
                      << shift;
    }
    return b;
  }

  // The span of [from, to), both boundaries.
  Span count(size_t from, size_t to) const {
    Span s;
    for (size_t p = from; p < to;) {
      if (p + 8 <= to && word(p, s)) {
        p += 8;
        continue;
      }
      step(p, s);
    }
    return s;
  }

  // The farthest boundary e >= from with the span of [from, e) within the limits, from a boundary;
  // the span is added to s.
  size_t advance(size_t from, Span& s, uint64_t charLimit, uint64_t jsonLimit) const {
    size_t p = from;
    while (p < text_.size()) {
      if (p + 8 <= text_.size()) {
        // The rest of a character that the eight bytes cut takes at most 3 bytes more.
        Span w;
        if (word(p, w) && s.chars + w.chars <= charLimit && s.json + w.json + 3 <= jsonLimit) {
          s.chars += w.chars;
          s.json += w.json;
          p += 8;
          continue;
        }
      }
      if (starts(p)) {
        const uint64_t j = json(p);
        if (s.chars + 1 > charLimit || s.json + j > jsonLimit) break;
      }
      step(p, s);
    }
    return p;
  }

 private:
  static constexpr uint8_t jsonMask = 7, whiteBit = 8, maybeWhiteBit = 16, separatorBit = 32, continuationBit = 64;

  // Adds the span of the eight bytes at p to s, counting every byte of a character above U+007F as
  // one byte of JSON, so a character that the eight bytes cut is counted in pieces. Declines (false)
  // for a control character other than tab, line feed and carriage return, and for the first byte of
  // U+2028 and U+2029.
  bool word(size_t p, Span& s) const {
    const uint64_t w = eight::load(text_.data() + p);
    const uint64_t controls = eight::below(w, 0x20);
    if (eight::equal(w, 0xE2) != 0 ||
        (controls & ~(eight::equal(w, '\n') | eight::equal(w, '\r') | eight::equal(w, '\t'))) != 0) {
      return false;
    }
    s.chars += 8 - eight::count(eight::continuing(w));
    s.json += 8 + eight::count(controls) + eight::count(eight::equal(w, '"') | eight::equal(w, '\\'));
    return true;
  }

  // One character at p, or one byte of a character that eight bytes cut.
  void step(size_t& p, Span& s) const {
    if (!starts(p)) {
      ++s.json;
      ++p;
      return;
    }
    ++s.chars;
    s.json += json(p);
    p += size(p);
  }

  std::string_view text_;
  uint8_t info_[0x100];
  uint8_t size_[0x100];
};

// The plan of a valid UTF-8 text over its character boundaries.
class Planner {
 public:
  Planner(std::string_view text, bool csv, uint64_t callLimit, uint64_t room)
      : text_(text), size_(text.size()), csv_(csv), callLimit_(callLimit), room_(room), m_(text),
        sure_(std::min(callLimit, room / 6)), feasible_(size_ + 1), feasibleLine_(size_ + 1),
        rowEnd_(csv ? size_ + 1 : 0), windowStart_(size_), windowEnd_(size_) {}

  Result plan(std::vector<std::string>& parts) {
    if (csv_) {
      if (Result r = readRows()) return r;
    }
    rate();
    return walk(parts);
  }

 private:
  bool mayEnd(size_t p) const { return !csv_ || rowEnd_.test(p); }
  bool lineEnd(size_t p) const { return csv_ ? rowEnd_.test(p) : text_[p - 1] == '\n'; }

  // CSV: the ends of the rows are the only ends, and a row must fit one call.
  Result readRows() {
    const size_t skip = text_.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    csv::RowEnds rows(text_.substr(skip));
    size_t prevEnd = 0;
    for (;;) {
      csv::Status s = rows.next();
      if (s == csv::Status::end) return std::nullopt;
      if (s == csv::Status::error) {
        const std::string row = "the file is not a table the server can read: the row that starts on line " +
                                num(uint64_t{rows.rowLine()});
        switch (rows.fault()) {
          case csv::Fault::bareQuote:
            return usageError(row + " has a quote inside a field that is not quoted; put the whole field in "
                                    "quotes and double the quote inside it");
          case csv::Fault::quote:
            return usageError(row + " has a quoted field that is not closed, or text after its closing quote");
          case csv::Fault::none: break;
        }
        return usageError("the file is not a table the server can read");
      }
      // The empty lines skipped before a row do not count toward it.
      size_t rowStart = prevEnd;
      while (rowStart < size_ && (text_[rowStart] == '\n' ||
                                  (text_[rowStart] == '\r' && rowStart + 1 < size_ && text_[rowStart + 1] == '\n'))) {
        ++rowStart;
      }
      const size_t rowEnd = rows.inputOffset() + skip;
      // A row ends just after its line break, or at the end.
      if (rowEnd > size_ || rowStart > rowEnd || (rowEnd < size_ && !m_.starts(rowEnd))) return internalError();
      // A row of few bytes fits whatever they hold.
      const Span row = rowEnd - rowStart <= sure_ ? Span{} : m_.count(rowStart, rowEnd);
      if (row.chars > callLimit_ || row.json > room_) {
        return usageError("the row that starts on line " + num(uint64_t{rows.rowLine()}) +
                          " is longer than one call can carry (" + num(callLimit_) +
                          " characters, and fewer for text outside plain ASCII); a table is saved in whole rows");
      }
      rowEnd_.set(rowEnd);
      prevEnd = rowEnd;
    }
  }

  // The farthest end of a part that starts at the boundary p, for p falling from call to call. The
  // window [windowStart_, windowEnd_) only ever moves down, so all calls together walk the text
  // at most twice.
  size_t farthest(size_t p) {
    const Span added = m_.count(p, windowStart_);
    window_.chars += added.chars;
    window_.json += added.json;
    windowStart_ = p;
    while (window_.chars > callLimit_ || window_.json > room_) {
      windowEnd_ = m_.before(windowEnd_);
      --window_.chars;
      window_.json -= m_.json(windowEnd_);
    }
    return windowEnd_;
  }

  // What the rating has found above the current position.
  struct Rating {
    size_t nearest;   // the smallest feasible position
    size_t pastText;  // the smallest feasible position above the first text
    bool text;        // some text that is not white space lies there
  };

  // From the end backwards, which positions are feasible: a part may end there, some text that is
  // not white space follows, and a part that starts there can end at a feasible position past that
  // text. The nearest feasible position past the first text stands in for a count of feasible
  // positions. Position 0 is not rated. Blocks of 64 bytes are rated at once where the text after
  // them makes every end in them feasible.
  void rate() {
    feasible_.set(size_);
    feasibleLine_.set(size_);
    Rating r{size_, size_, false};
    size_t lo = size_ / 64 * 64;
    ratePositions(lo, size_, r);
    while (lo > 0) {
      lo -= 64;
      if (lo > 0 && r.text && r.pastText - lo <= sure_) {
        rateBlock(lo, r);
      } else {
        ratePositions(lo, lo + 64, r);
      }
    }
  }

  // Rates the positions of [lo, hi) one by one.
  void ratePositions(size_t lo, size_t hi, Rating& r) {
    for (size_t p = hi; p-- > lo;) {
      if (!m_.starts(p)) continue;
      if (!m_.white(p)) {
        r.text = true;
        r.pastText = r.nearest;
      }
      if (p > 0 && r.text && mayEnd(p) && (r.pastText - p <= sure_ || r.pastText <= farthest(p))) {
        feasible_.set(p);
        if (lineEnd(p)) feasibleLine_.set(p);
        r.nearest = p;
      }
    }
  }

  // Rates the 64 positions from lo (> 0) when every end among them is feasible: text follows them,
  // and the first text after each lies close enough.
  void rateBlock(size_t lo, Rating& r) {
    const Block b = m_.block(lo);
    uint64_t white = b.white;
    for (uint64_t maybe = b.maybeWhite & b.starts; maybe != 0; maybe &= maybe - 1) {
      if (m_.white(lo + lowestBit(maybe))) white |= uint64_t{1} << lowestBit(maybe);
    }
    const uint64_t feasible = csv_ ? rowEnd_.word(lo / 64) : b.starts;
    const uint64_t afterLineFeed = b.lineFeed << 1 | (text_[lo - 1] == '\n' ? 1 : 0);
    feasible_.word(lo / 64) |= feasible;
    feasibleLine_.word(lo / 64) |= csv_ ? feasible : feasible & afterLineFeed;
    if (const uint64_t text = b.starts & ~white; text != 0) {
      const unsigned first = lowestBit(text);
      const uint64_t above = first == 63 ? 0 : feasible & (~uint64_t{0} << (first + 1));
      r.pastText = above != 0 ? lo + lowestBit(above) : r.nearest;
    }
    if (feasible != 0) r.nearest = lo + lowestBit(feasible);
  }

  // Each part ends at the farthest preferred end that the call can carry and that leaves the rest
  // plannable, and only when no preferred end fits, at the farthest plannable position.
  Result walk(std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0, far = 0;
    Span window;  // of [start, far)
    while (start < size_) {
      far = m_.advance(far, window, callLimit_, room_);
      // A part after the first must take in some text that is not white space.
      size_t low = 0;
      if (start > 0) {
        for (low = start; low < far && m_.white(low);) low += m_.size(low);
      }
      size_t end = feasibleLine_.highest(low, far);
      if (end == 0) end = feasible_.highest(low, far);
      if (end == 0) return whiteSpaceFault();
      parts.emplace_back(text_.substr(start, end - start));
      window = m_.count(end, far);
      start = end;
    }
    if (parts.empty()) parts.emplace_back();
    return std::nullopt;
  }

  // Names the longest run of white space in the whole text (the first of equally long runs).
  Error whiteSpaceFault() const {
    uint64_t longest = 0;
    size_t longestAt = 0;
    for (size_t p = 0; p < size_;) {
      if (!m_.white(p)) {
        p += m_.size(p);
        continue;
      }
      const size_t from = p;
      uint64_t run = 0;
      for (; p < size_ && m_.white(p); p += m_.size(p)) ++run;
      if (run > longest) {
        longest = run;
        longestAt = from;
      }
    }
    uint64_t line = 1 + static_cast<uint64_t>(std::count(text_.begin(), text_.begin() + longestAt, '\n'));
    if (longestAt > 0 && (text_[longestAt] == '\n' || text_[longestAt] == '\r')) ++line;
    return usageError("the file holds white space that no part of an import can carry (" + num(longest) +
                      " characters of spaces and line breaks from line " + num(line) + "): a part holds at most " +
                      num(callLimit_) + " characters and cannot be white space alone");
  }

  std::string_view text_;
  size_t size_;
  bool csv_;
  uint64_t callLimit_;
  uint64_t room_;
  Measure m_;
  // Any run of at most this many bytes fits one part: no character takes more than 6 bytes in JSON,
  // nor less than one byte of the text.
  uint64_t sure_;
  Bits feasible_;      // the rest from here can be cut into valid parts
  Bits feasibleLine_;  // feasible and a preferred end
  Bits rowEnd_;        // CSV: the end of a row
  size_t windowStart_, windowEnd_;
  Span window_;  // of [windowStart_, windowEnd_)
};

// Checks that text is strict UTF-8 without a NUL and counts its characters. Plain ASCII is taken
// eight bytes at a time; lines are counted only for a fault.
Result scanText(std::string_view text, uint64_t& characters) {
  const auto line = [&](size_t i) {
    return num(uint64_t{1} + static_cast<uint64_t>(std::count(text.begin(), text.begin() + i, '\n')));
  };
  uint64_t continuations = 0;
  for (size_t i = 0; i < text.size();) {
    if (i + 8 <= text.size()) {
      const uint64_t w = eight::load(text.data() + i);
      // Skip the bytes before the first that is not plain ASCII or is zero.
      const uint64_t special = (w & eight::highs) | eight::zero(w);
      if (special == 0) {
        i += 8;
        continue;
      }
      if (const unsigned plain = eight::first(special); plain > 0) {
        i += plain;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) {
      const size_t size = text::sequenceSize(text, i);
      if (size == 0) return usageError("the file is not valid UTF-8 text (line " + line(i) + "); save it as UTF-8 first");
      continuations += size - 1;
      i += size;
      continue;
    }
    if (b == 0) return usageError("the file holds a NUL character (line " + line(i) + "), which a document cannot hold");
    ++i;
  }
  characters = text.size() - continuations;
  return std::nullopt;
}

}  // namespace

Result checkText(std::string_view text) {
  uint64_t characters = 0;
  return scanText(text, characters);
}

int encodedLength(char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  switch (cp) {
    case '"': case '\\': case '\t': case '\n': case '\r': return 2;
    default: break;
  }
  if (cp >= 0x20 && cp != 0x7F && cp != 0x2028 && cp != 0x2029) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
  // The rest as the writer writes it, less the two quotation marks.
  return static_cast<int>(json::encodedLength(text::encodeRune(cp))) - 2;
}

Result planImport(std::string_view text, bool csv, int64_t contentLimit, int64_t callLimit, int64_t room,
                  std::vector<std::string>& parts) {
  parts.clear();
  // A part must always be able to take one more character, the widest taking 6 bytes.
  if (contentLimit < 1 || callLimit < 1 || room < 6) return internalError();
  const uint64_t content = static_cast<uint64_t>(contentLimit);
  const uint64_t byteLimit = content > std::numeric_limits<uint64_t>::max() / 4
                                 ? std::numeric_limits<uint64_t>::max()
                                 : content * 4;
  if (text.size() > byteLimit) {
    return usageError("the file holds more than " + num(contentLimit) + " characters and a document holds at most " +
                      num(contentLimit));
  }
  uint64_t n = 0;
  if (Result r = scanText(text, n)) return r;
  if (n > content) {
    return usageError("the file holds " + num(n) + " characters and a document holds at most " + num(contentLimit));
  }

  Result planned =
      Planner(text, csv, static_cast<uint64_t>(callLimit), static_cast<uint64_t>(room)).plan(parts);
  if (planned) {
    parts.clear();
    return planned;
  }

  // The sums above against the writer's own measure of the escaped text.
  for (const std::string& part : parts) {
    if (json::encodedLength(part) - 2 > static_cast<uint64_t>(room)) {
      parts.clear();
      return internalError();
    }
  }
  return std::nullopt;
}

std::string partKey(std::string_view requestKey, uint64_t part) {
  std::string data(requestKey);
  data += '\0';
  data += std::to_string(part);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1 || size < 16) return "";
  static constexpr char hex[] = "0123456789abcdef";
  std::string key;
  for (unsigned int i = 0; i < 16; ++i) {
    key += hex[digest[i] >> 4];
    key += hex[digest[i] & 0x0F];
  }
  return key;
}

}  // namespace velkin::cli
