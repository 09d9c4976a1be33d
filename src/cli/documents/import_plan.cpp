#include "cli/documents/import_plan.h"

#include <openssl/evp.h>

#include <cstddef>
#include <limits>
#include <string>

#include "base/csv/csv.h"
#include "base/json/json.h"
#include "base/text/text.h"
#include "cli/verbs/parse.h"

namespace velkin::cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string num(uint64_t n) { return std::to_string(n); }
std::string num(int64_t n) { return std::to_string(n); }

// Bits of the per-position flags.
enum : uint8_t {
  mayEndBit = 1,    // a part may end here
  lineEndBit = 2,   // a preferred end
  whiteBit = 4,     // the character at this position is white space
  feasibleBit = 8,  // the rest from here can be cut into valid parts
};

// The plan over the n + 1 positions of a text of n characters. Index holds any position, byte
// offset and sum of encoded lengths of the text.
template <class Index>
class Planner {
 public:
  Planner(std::string_view text, size_t n, uint64_t callLimit, uint64_t room)
      : text_(text), n_(n), callLimit_(callLimit), room_(room) {}

  Result plan(bool csv, std::vector<std::string>& parts) {
    measure(csv);
    if (csv) {
      if (Result r = readRows()) return r;
    }
    fillFarthest();
    fillTextFrom();
    fillFeasible();
    return walk(parts);
  }

 private:
  bool has(size_t k, uint8_t bit) const { return (flags_[k] & bit) != 0; }
  char byteOf(size_t k) const { return text_[byteAt_[k]]; }

  // byteAt, jsonBytes, the white-space bits and, for Markdown, the ends.
  void measure(bool csv) {
    byteAt_.resize(n_ + 1);
    jsonBytes_.resize(n_ + 1);
    flags_.assign(n_ + 1, 0);
    size_t at = 0;
    Index json = 0;
    for (size_t k = 0; k < n_; ++k) {
      byteAt_[k] = static_cast<Index>(at);
      jsonBytes_[k] = json;
      auto b = static_cast<unsigned char>(text_[at]);
      char32_t cp = b;
      size_t size = 1;
      if (b >= 0x80) {
        text::Rune r = text::decodeRune(text_, at);
        cp = r.cp;
        size = r.size;
      }
      json += static_cast<Index>(b >= 0x20 && b < 0x7F && b != '"' && b != '\\' ? 1 : encodedLength(cp));
      if (b < 0x80 ? b == ' ' || (b >= '\t' && b <= '\r') : text::isWhiteSpace(cp)) flags_[k] |= whiteBit;
      if (!csv && k > 0) {
        flags_[k] |= mayEndBit;
        if (byteOf(k - 1) == '\n') flags_[k] |= lineEndBit;
      }
      at += size;
    }
    byteAt_[n_] = static_cast<Index>(at);
    jsonBytes_[n_] = json;
    flags_[n_] |= mayEndBit | lineEndBit;
  }

  // CSV: the ends of the rows are the only ends.
  Result readRows() {
    size_t skip = text_.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    csv::Reader reader(text_.substr(skip));
    size_t prevEnd = 0;
    size_t rowEnd = 0;
    for (;;) {
      csv::Status s = reader.read();
      if (s == csv::Status::end) return std::nullopt;
      if (s == csv::Status::error) {
        const csv::ParseError& e = reader.error();
        const std::string row = "the file is not a table the server can read: the row that starts on line " +
                                num(uint64_t{e.startLine});
        switch (e.fault) {
          case csv::Fault::bareQuote:
            return usageError(row + " has a quote inside a field that is not quoted; put the whole field in "
                                    "quotes and double the quote inside it");
          case csv::Fault::quote:
            return usageError(row + " has a quoted field that is not closed, or text after its closing quote");
          case csv::Fault::none: break;
        }
        return usageError("the file is not a table the server can read");
      }
      size_t rowStart = prevEnd;
      while (rowStart < n_ && (byteOf(rowStart) == '\n' ||
                               (byteOf(rowStart) == '\r' && rowStart + 1 < n_ && byteOf(rowStart + 1) == '\n'))) {
        ++rowStart;
      }
      const size_t offset = reader.inputOffset() + skip;
      while (rowEnd < n_ && byteAt_[rowEnd] < offset) ++rowEnd;
      // The reader ends rows at line breaks, after the empty lines it skipped.
      if (byteAt_[rowEnd] != offset || rowStart > rowEnd) return internalError();
      if (rowEnd - rowStart > callLimit_ || jsonBytes_[rowEnd] - jsonBytes_[rowStart] > room_) {
        return usageError("the row that starts on line " + num(uint64_t{reader.rowLine()}) +
                          " is longer than one call can carry (" + num(callLimit_) +
                          " characters, and fewer for text outside plain ASCII); a table is saved in whole rows");
      }
      flags_[rowEnd] |= mayEndBit | lineEndBit;
      prevEnd = rowEnd;
    }
  }

  // The farthest end of a part that starts at k; one pointer moving down serves every k.
  void fillFarthest() {
    farthest_.resize(n_ + 1);
    farthest_[n_] = static_cast<Index>(n_);
    size_t m = n_;
    for (size_t k = n_; k-- > 0;) {
      while (m - k > callLimit_ || jsonBytes_[m] - jsonBytes_[k] > room_) --m;
      farthest_[k] = static_cast<Index>(m);
    }
  }

  // The first position at or after k whose character is not white space, n when none.
  void fillTextFrom() {
    textFrom_.resize(n_ + 1);
    textFrom_[n_] = static_cast<Index>(n_);
    for (size_t k = n_; k-- > 0;) textFrom_[k] = has(k, whiteBit) ? textFrom_[k + 1] : static_cast<Index>(k);
  }

  // A position is feasible when a part may end there, some text that is not white space follows, and
  // a part starting there can end at a feasible position past that text. count[k] is the number of
  // feasible positions in k..n. Position 0 is not rated. Afterwards lastFeasible and
  // lastFeasibleLine take over the storage of count and jsonBytes, which are no longer needed.
  void fillFeasible() {
    std::vector<Index>& count = lastFeasible_;
    count.assign(n_ + 2, 0);
    flags_[n_] |= feasibleBit;
    count[n_] = 1;
    for (size_t k = n_; k-- > 1;) {
      const size_t from = textFrom_[k];
      if (has(k, mayEndBit) && from < n_ && count[from + 1] > count[farthest_[k] + 1]) flags_[k] |= feasibleBit;
      count[k] = count[k + 1] + (has(k, feasibleBit) ? 1 : 0);
    }

    lastFeasibleLine_ = std::move(jsonBytes_);
    lastFeasible_[0] = 0;
    lastFeasibleLine_[0] = 0;
    for (size_t k = 1; k <= n_; ++k) {
      lastFeasible_[k] = has(k, feasibleBit) ? static_cast<Index>(k) : lastFeasible_[k - 1];
      lastFeasibleLine_[k] =
          has(k, feasibleBit) && has(k, lineEndBit) ? static_cast<Index>(k) : lastFeasibleLine_[k - 1];
    }
  }

  Result walk(std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0;
    while (start < n_) {
      const size_t least = start == 0 ? 1 : size_t{textFrom_[start]} + 1;
      const size_t far = farthest_[start];
      size_t end = lastFeasibleLine_[far];
      if (end < least) end = lastFeasible_[far];
      if (end < least) return whiteSpaceFault();
      parts.emplace_back(text_.substr(byteAt_[start], byteAt_[end] - byteAt_[start]));
      start = end;
    }
    if (parts.empty()) parts.emplace_back();
    return std::nullopt;
  }

  // Names the longest run of white space in the whole text (the first of equally long runs).
  Error whiteSpaceFault() const {
    size_t longest = 0, longestAt = 0;
    for (size_t k = 0; k < n_;) {
      if (!has(k, whiteBit)) {
        ++k;
        continue;
      }
      size_t run = k;
      while (run < n_ && has(run, whiteBit)) ++run;
      if (run - k > longest) {
        longest = run - k;
        longestAt = k;
      }
      k = run;
    }
    uint64_t line = 1;
    for (size_t i = 0; i < byteAt_[longestAt]; ++i) line += text_[i] == '\n' ? 1 : 0;
    if (longestAt > 0 && (byteOf(longestAt) == '\n' || byteOf(longestAt) == '\r')) ++line;
    return usageError("the file holds white space that no part of an import can carry (" + num(uint64_t{longest}) +
                      " characters of spaces and line breaks from line " + num(line) + "): a part holds at most " +
                      num(callLimit_) + " characters and cannot be white space alone");
  }

  std::string_view text_;
  size_t n_;
  uint64_t callLimit_;
  uint64_t room_;
  std::vector<Index> byteAt_;
  std::vector<Index> jsonBytes_;
  std::vector<uint8_t> flags_;
  std::vector<Index> farthest_;
  std::vector<Index> textFrom_;
  std::vector<Index> lastFeasible_;
  std::vector<Index> lastFeasibleLine_;
};

// Characters of valid UTF-8 text.
size_t characters(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

Result checkText(std::string_view text) {
  uint64_t line = 1;
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) {
      text::Rune r = text::decodeRune(text, i);
      if (!r.valid) {
        return usageError("the file is not valid UTF-8 text (line " + num(line) + "); save it as UTF-8 first");
      }
      i += r.size;
      continue;
    }
    if (b == 0) return usageError("the file holds a NUL character (line " + num(line) + "), which a document cannot hold");
    if (b == '\n') ++line;
    ++i;
  }
  return std::nullopt;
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
  if (Result r = checkText(text)) return r;
  const size_t n = characters(text);
  if (n > content) {
    return usageError("the file holds " + num(uint64_t{n}) + " characters and a document holds at most " +
                      num(contentLimit));
  }

  Result planned;
  if (text.size() < std::numeric_limits<uint32_t>::max() / 8) {
    planned = Planner<uint32_t>(text, n, static_cast<uint64_t>(callLimit), static_cast<uint64_t>(room)).plan(csv, parts);
  } else {
    planned = Planner<uint64_t>(text, n, static_cast<uint64_t>(callLimit), static_cast<uint64_t>(room)).plan(csv, parts);
  }
  if (planned) {
    parts.clear();
    return planned;
  }

  // The sums above against the writer's real encoding.
  for (const std::string& part : parts) {
    json::Object input;
    input.set("c", part);
    encodedInput encoded;
    if (encodeInput(input, encoded) || encoded.size() - 8 > static_cast<uint64_t>(room)) {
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
