/*
 * Tests the text scan, the JSON lengths, the planner and the part keys, first on worked cases with
 * the parts and messages written out, then on generated texts. For those, Gen makes a text,
 * checkGenerated draws limits for it, Model works out the right answer by prefix sums and a full
 * search, and checkGuarantees tests the parts against the input without the model. The texts and
 * limits of a run come from one random engine in sequence, so adding, removing or moving a draw
 * changes what follows it under the same seed, and may change the tallies that the tests demand.
 */
#include "cli/documents/import_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/csv/csv.h"
#include "base/json/json.h"
#include "base/text/text.h"

namespace velkin::cli {
namespace {

using Parts = std::vector<std::string>;

std::string rep(std::string_view s, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// ---- checkText ----

TEST(ImportCheckText, AcceptsUTF8) {
  // The third text is U+FFFD itself, valid input although decoders commonly use that character to
  // mark a fault. The fourth joins characters of two, three and four bytes and ends with U+10FFFF,
  // the highest there is.
  const std::string good[] = {"", "plain\n", "\xEF\xBF\xBD", "\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                              "\xEF\xBB\xBFwith a mark", "tab\tand\r\n"};
  for (const std::string& s : good) EXPECT_FALSE(checkText(s).has_value()) << text::quote(s);
}

TEST(ImportCheckText, NamesTheLineOfTheFault) {
  const std::string invalid = "the file is not valid UTF-8 text (line ";
  const std::string nul = "the file holds a NUL character (line ";
  struct Case {
    std::string input;
    std::string message;
  };
  // The line is one more than the number of line feeds before the faulty byte. The last two cases
  // hold both faults, and the one that comes first in the text is named. Inputs with a NUL give
  // their length, because the constructor from a plain literal would stop at the zero byte.
  const Case cases[] = {
      {"\xFF", invalid + "1); save it as UTF-8 first"},
      {"ab\xFF\n", invalid + "1); save it as UTF-8 first"},
      {"a\nb\n\xFF", invalid + "3); save it as UTF-8 first"},
      {"x\n\xC0\xAF", invalid + "2); save it as UTF-8 first"},          // overlong
      {"\xE0\x80\xAF", invalid + "1); save it as UTF-8 first"},         // overlong, three bytes
      {"\n\n\n\xED\xA0\x80", invalid + "4); save it as UTF-8 first"},   // encoded surrogate
      {"\xF4\x90\x80\x80", invalid + "1); save it as UTF-8 first"},     // above U+10FFFF
      {"ok\n\xE4\xB8", invalid + "2); save it as UTF-8 first"},         // cut at the end
      {"ok\n\xE4\xB8\nmore", invalid + "2); save it as UTF-8 first"},   // cut by a line feed
      {"\x80", invalid + "1); save it as UTF-8 first"},                 // lone continuation byte
      {std::string("a\n\0b", 4), nul + "2), which a document cannot hold"},
      {std::string("\0\xFF", 2), nul + "1), which a document cannot hold"},
      {std::string("\xFF\n\0", 3), invalid + "1); save it as UTF-8 first"},
  };
  for (const Case& c : cases) {
    Result r = checkText(c.input);
    ASSERT_TRUE(r.has_value()) << text::quote(c.input);
    EXPECT_EQ(r->exit, 2);
    EXPECT_EQ(r->code, "usage");
    EXPECT_EQ(r->message, c.message) << text::quote(c.input);
  }
}

// ---- encodedLength ----

TEST(ImportEncodedLength, AgreesWithTheWriterForEveryCodePoint) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are no scalar values, so there is no writer's length to compare with and -1 is
    // expected.
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      ASSERT_EQ(encodedLength(cp), -1) << std::hex << static_cast<uint32_t>(cp);
      continue;
    }
    // ASSERT ends the test at the first wrong code point; with EXPECT one wrong class could print
    // a failure for each of many thousands of characters.
    ASSERT_EQ(encodedLength(cp), static_cast<int>(json::encodedLength(text::encodeRune(cp))) - 2)
        << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(ImportEncodedLength, Classes) {
  // Fixed figures are needed beside the comparison above: for control characters, U+007F, U+2028
  // and U+2029 encodedLength asks the JSON writer itself, so a change in the writer would move
  // both sides of that comparison together.
  const std::pair<char32_t, int> cases[] = {
      {'"', 2},    {'\\', 2},   {0x08, 2},     {'\t', 2},     {'\n', 2},     {0x0C, 2},      {'\r', 2},
      {0x00, 6},   {0x01, 6},   {0x1F, 6},     {0x2028, 6},   {0x2029, 6},   {0x7F, 1},      {'<', 1},
      {'>', 1},    {'&', 1},    {' ', 1},      {0x80, 2},     {0x7FF, 2},    {0x800, 3},     {0xFFFF, 3},
      {0x10000, 4}, {0x10FFFF, 4}, {0x110000, -1}, {0xD800, -1}, {0xDFFF, -1}, {0xFFFFFFFF, -1},
  };
  for (auto [cp, want] : cases) EXPECT_EQ(encodedLength(cp), want) << std::hex << static_cast<uint32_t>(cp);
}

// ---- planImport: worked cases ----

Parts planOK(std::string_view input, bool csv, int64_t callLimit, int64_t room = 61000, int64_t content = 1000000) {
  // With the default room of 61,000 bytes the character limit alone decides: at 6 bytes a
  // character, even a limit of 100 takes no more than 600. On a fault the test goes on with the
  // empty list that planImport leaves, so the caller's comparison normally fails too.
  Parts parts;
  Result r = planImport(input, csv, content, callLimit, room, parts);
  EXPECT_FALSE(r.has_value()) << text::quote(input) << ": " << (r ? r->message : "");
  return parts;
}

std::string planFault(std::string_view input, bool csv, int64_t callLimit, int64_t room = 61000,
                      int64_t content = 1000000) {
  // The list starts with an entry so that the check for emptiness below proves that a fault clears
  // what the caller passed in.
  Parts parts{"stale"};
  Result r = planImport(input, csv, content, callLimit, room, parts);
  if (!r) {
    ADD_FAILURE() << text::quote(input) << " was planned";
    return "";
  }
  EXPECT_EQ(r->exit, 2);
  EXPECT_EQ(r->code, "usage");
  EXPECT_TRUE(parts.empty());
  return r->message;
}

// The wording is held here apart from the planner's own, and the worked cases and Model compare
// the whole message, so a change of the text must be made in both places.
std::string whiteSpaceMessage(int length, int line, int callLimit) {
  return "the file holds white space that no part of an import can carry (" + std::to_string(length) +
         " characters of spaces and line breaks from line " + std::to_string(line) + "): a part holds at most " +
         std::to_string(callLimit) + " characters and cannot be white space alone";
}

std::string rowTooLong(int line, int callLimit) {
  return "the row that starts on line " + std::to_string(line) + " is longer than one call can carry (" +
         std::to_string(callLimit) + " characters, and fewer for text outside plain ASCII); a table is saved in whole rows";
}

struct PlanCase {
  const char* name;
  std::string input;
  int64_t callLimit;
  Parts parts;
};

// The planner's loop takes no step for a text of size 0; the single empty part is added after it.
TEST(ImportPlan, EmptyFileIsOneEmptyPart) {
  EXPECT_EQ(planOK("", false, 10), Parts{""});
  EXPECT_EQ(planOK("", true, 10), Parts{""});
}

TEST(ImportPlan, SizeAndCharacterLimits) {
  // 4 x contentLimit bytes pass the first check; one more byte is refused whatever it holds.
  EXPECT_EQ(planOK(rep("\xF0\x9F\x98\x80", 3), false, 10, 61000, 3), Parts{rep("\xF0\x9F\x98\x80", 3)});
  // 12 bytes are exactly 4 x 3, so the text gets past the size check, is scanned and is refused
  // with its exact count.
  EXPECT_EQ(planFault("abcdefghijkl", false, 100, 61000, 3), "the file holds 12 characters and a document holds at most 3");
  // 11 letters and 2 invalid bytes make 13, one over the size limit. The text is refused before it
  // is scanned, so the message gives no count and does not speak of UTF-8.
  EXPECT_EQ(planFault("abcdefghijk\xFF\xFF", false, 100, 61000, 3),
            "the file holds more than 3 characters and a document holds at most 3");
  EXPECT_EQ(planOK("abc", false, 100, 61000, 3), Parts{"abc"});
  EXPECT_EQ(planFault("abcd", false, 100, 61000, 3), "the file holds 4 characters and a document holds at most 3");
  EXPECT_EQ(planFault("ok\n\xFF", false, 100), "the file is not valid UTF-8 text (line 2); save it as UTF-8 first");
  EXPECT_EQ(planFault(std::string("\0", 1), true, 100), "the file holds a NUL character (line 1), which a document cannot hold");
}

TEST(ImportPlan, WhiteSpaceAlone) {
  // White space alone is fine as a single part: the rule that a part must hold text binds the
  // parts after the first and the rest after a cut, and here there is neither.
  EXPECT_EQ(planOK(" \n\t", false, 4), Parts{" \n\t"});
  // Five characters do not fit a limit of 4, and any cut would leave a rest of white space.
  EXPECT_EQ(planFault("\n\n \n\n", false, 4), whiteSpaceMessage(5, 1, 4));
}

TEST(ImportPlan, MarkdownCuts) {
  // In the second case "gh" and three line feeds are left, 5 characters for a limit of 4. Ending
  // after the first of these line feeds would leave white space alone, so the planner gives up the
  // line end and cuts after "g", which leaves exactly 4. In the first case the opening part may be
  // a lone line feed, because text follows it.
  const PlanCase cases[] = {
      {"line feed then a long line", '\n' + rep("x", 25), 10, {"\n", rep("x", 10), rep("x", 10), rep("x", 5)}},
      {"trailing line feeds", "ab\ncd\nef\ngh\n\n\n", 4, {"ab\n", "cd\n", "ef\n", "g", "h\n\n\n"}},
      {"spaces split", 'a' + rep(" ", 15) + "b", 10, {'a' + rep(" ", 9), rep(" ", 6) + "b"}},
      {"prefers line ends", "one\ntwo three\nfour\n", 12, {"one\n", "two three\n", "four\n"}},
      {"several lines a part", "a\nb\nc\nd\ne\n", 4, {"a\nb\n", "c\nd\n", "e\n"}},
      {"fits whole", "# Title\n\nText.\n", 100, {"# Title\n\nText.\n"}},
      {"crlf kept", "ab\r\ncd\r\n", 4, {"ab\r\n", "cd\r\n"}},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(planOK(c.input, false, c.callLimit), c.parts) << c.name;
  // With a limit of 10, one part can take 9 spaces after "a" and the next 9 before "b", so a run
  // of 18 could still be cut; 25 cannot.
  EXPECT_EQ(planFault('a' + rep(" ", 25) + "b", false, 10), whiteSpaceMessage(25, 1, 10));
  // The numbers name the longest run of the file; a run that starts with a line break counts from the next line.
  EXPECT_EQ(planFault("x\n" + rep(" ", 3) + "y" + rep("\n", 25) + "z", false, 10), whiteSpaceMessage(25, 3, 10));
  // The run that stops the plan need not be the one named.
  EXPECT_EQ(planFault('a' + rep(" ", 25) + "b\n" + rep(" ", 30) + "c", false, 10), whiteSpaceMessage(31, 2, 10));
}

TEST(ImportPlan, RoomLimitsParts) {
  // 1,000 quotation marks take 2,000 bytes; 1,000 characters of U+4E00 take 3,000.
  Parts quotes = planOK(rep("\"", 1000), false, 5000, 1024);
  // 1,024 / 2 = 512 quotation marks fill the first part, far below the limit of 5,000 characters,
  // and 488 remain.
  EXPECT_EQ(quotes, (Parts{rep("\"", 512), rep("\"", 488)}));
  Parts han = planOK(rep("\xE4\xB8\x80", 1000), false, 5000, 1024);
  // 1,024 / 3 gives 341 whole characters with one byte unused; 1,000 - 2 x 341 = 318 remain.
  EXPECT_EQ(han, (Parts{rep("\xE4\xB8\x80", 341), rep("\xE4\xB8\x80", 341), rep("\xE4\xB8\x80", 318)}));
}

TEST(ImportPlan, CsvRows) {
  // Empty lines count toward the part but not toward the row: in the second case the row has 6
  // characters and its part 8, just the limit. The byte order mark counts as one character of the
  // first row. Its literal is split before "ab" because a hexadecimal escape takes in all
  // hexadecimal digits that follow it.
  const PlanCase cases[] = {
      {"rows of exactly the limit", "abc,d\nxyz,w\n", 6, {"abc,d\n", "xyz,w\n"}},
      {"empty lines travel with the next row", "abc,d\n\n\nxyz,w\n", 8, {"abc,d\n", "\n\nxyz,w\n"}},
      {"byte order mark in the first row", "\xEF\xBB\xBF" "ab,c\nde,f\n", 6, {"\xEF\xBB\xBF" "ab,c\n", "de,f\n"}},
      {"quoted first field after the mark", "\xEF\xBB\xBF\"a\",b\nc,d\n", 7, {"\xEF\xBB\xBF\"a\",b\n", "c,d\n"}},
      {"quoted field over three lines", "a,b\n\"x\ny\nz\",w\nc,d\n", 12, {"a,b\n", "\"x\ny\nz\",w\n", "c,d\n"}},
      {"several rows a part", "a,b\nc,d\ne,f\n", 8, {"a,b\nc,d\n", "e,f\n"}},
      {"crlf rows", "a,b\r\nc,d\r\n", 5, {"a,b\r\n", "c,d\r\n"}},
      {"last row without line break", "a,b\nc,d", 4, {"a,b\n", "c,d"}},
      {"never inside a row", "aaaa,bbbb\ncc\n", 10, {"aaaa,bbbb\n", "cc\n"}},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(planOK(c.input, true, c.callLimit), c.parts) << c.name;
}

TEST(ImportPlan, CsvFaults) {
  const std::string table = "the file is not a table the server can read: the row that starts on line ";
  struct Case {
    const char* name;
    std::string input;
    int64_t callLimit;
    std::string message;
  };
  const Case cases[] = {
      {"row one character too long", "abc,de\n", 6, rowTooLong(1, 6)},
      {"too long after empty lines", "ab\n\nabc,de\n", 6, rowTooLong(3, 6)},
      {"mark counts toward the first row", "\xEF\xBB\xBF" "ab,c\nde,f\n", 5, rowTooLong(1, 5)},
      {"quoted row too long names its first line", "a\n\"x\nyyyyyy\",z\n", 8, rowTooLong(2, 8)},
      {"stray quote", "a,b\nc,d\"e\n", 100,
       table + "2 has a quote inside a field that is not quoted; put the whole field in quotes and double the quote inside it"},
      {"unclosed quote on line 7", "h\n" + rep("r\n", 5) + "\"open,x\ny\n", 100,
       table + "7 has a quoted field that is not closed, or text after its closing quote"},
      {"text after the closing quote", "a\n\n\"b\"c\n", 100,
       table + "3 has a quoted field that is not closed, or text after its closing quote"},
      {"mark does not change lines", "\xEF\xBB\xBF\n\"x\"y\n", 100,
       table + "2 has a quoted field that is not closed, or text after its closing quote"},
      {"first bad row wins", "abcdefgh\n\"x\n", 4, rowTooLong(1, 4)},
      {"empty lines too many for the part", "abc,d\n\n\nxyz,w\n", 6, whiteSpaceMessage(3, 2, 6)},
  };
  for (const Case& c : cases) EXPECT_EQ(planFault(c.input, true, c.callLimit), c.message) << c.name;
}

TEST(ImportPlan, RowLengthCountsRoom) {
  // Six characters, but 4 x 3 bytes of U+4E00, 1 of the comma and 2 of the line feed.
  const std::string row = "\xE4\xB8\x80\xE4\xB8\x80,\xE4\xB8\x80\xE4\xB8\x80\n";
  // Both rows together take 30 bytes, so a room of 15 gives each its own part.
  EXPECT_EQ(planOK(row + row, true, 100, 15), (Parts{row, row}));
  // One byte less refuses the row. The message still names the limit of 100 characters, although
  // the room was what the row exceeded.
  EXPECT_EQ(planFault(row, true, 100, 14), rowTooLong(1, 100));
}

TEST(ImportPlan, ContractViolationIsInternal) {
  struct Limits {
    int64_t content, call, room;
  };
  // Each entry breaks one limit and keeps the other two valid. A room of 5 is one below the 6
  // bytes that the widest character takes; planImport accepts 6 and more, and the small rooms used
  // elsewhere in these tests depend on that.
  for (Limits l : {Limits{0, 10, 2000}, Limits{10, 0, 2000}, Limits{10, 10, 5}}) {
    Parts parts;
    Result r = planImport("abc", false, l.content, l.call, l.room, parts);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->exit, 1);
    EXPECT_EQ(r->code, "internal_error");
    EXPECT_EQ(r->message, "the CLI failed unexpectedly");
  }
}

// ---- partKey ----

TEST(ImportPartKey, DerivesTheKeyOfAPart) {
  // A literal pins the derivation: another separator, number format or length would change this
  // key even where the comparisons below still held.
  EXPECT_EQ(partKey("abc", 2), "f19965ff65daf094e4e0e16d5a6715a4");
  EXPECT_EQ(partKey("abc", 2), partKey("abc", 2));
  EXPECT_NE(partKey("abc", 3), partKey("abc", 2));
  EXPECT_NE(partKey("abd", 2), partKey("abc", 2));
  // Without the zero byte both calls would hash the same text, "ab12".
  EXPECT_NE(partKey("ab", 12), partKey("ab1", 2));  // the zero byte separates key and number
  const std::string k = partKey("0123456789abcdef0123456789abcdef", 1000);
  // partKey returns an empty string when the digest fails, and the loop below would pass on that
  // without checking a character.
  ASSERT_EQ(k.size(), 32u);
  for (char c : k) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << k;
}

// ---- planImport: every guarantee on generated texts ----

// A plain model of the guarantees: which ends are allowed, and the choice the planner must make.
class Model {
 public:
  // Positions here are counts of characters, from 0 to n_, unlike the planner's byte offsets. The
  // text must be valid UTF-8, since decoding moves on by the size of each character.
  Model(const std::string& text, bool csv, size_t callLimit, size_t room) : text_(text), call_(callLimit), room_(room) {
    for (size_t at = 0; at < text.size();) {
      text::Rune r = text::decodeRune(text, at);
      byteAt_.push_back(at);
      cps_.push_back(r.cp);
      at += r.size;
    }
    n_ = cps_.size();
    byteAt_.push_back(text.size());
    bytes_.assign(n_ + 1, 0);
    nonWhite_.assign(n_ + 1, 0);
    for (size_t k = 0; k < n_; ++k) {
      // Prefix sums make the cost of any span a subtraction. For the characters a, quotation mark,
      // b the sums are 0, 1, 3, 4, so the mark alone costs 3 - 1 = 2 bytes.
      bytes_[k + 1] = bytes_[k] + json::encodedLength(text::encodeRune(cps_[k])) - 2;
      nonWhite_[k + 1] = nonWhite_[k] + (text::isWhiteSpace(cps_[k]) ? 0 : 1);
    }
    mayEnd_.assign(n_ + 1, !csv);
    preferred_.assign(n_ + 1, false);
    // The end of the text is allowed even where no row ends, as when empty lines follow the last
    // row of a table.
    mayEnd_[n_] = preferred_[n_] = true;
    if (!csv) {
      for (size_t k = 1; k < n_; ++k) preferred_[k] = cps_[k - 1] == '\n';
    } else {
      readRows();
    }
  }

  // Set by the constructor for a row that is too long, but only by expected() for white space, so
  // call expected() before reading it.
  std::string fault;  // the message the planner must give, empty when a plan exists

  // Rates the positions from the end backwards, then cuts from the start, taking at each step the
  // last preferred end or, without one, the last end.
  Parts expected() {
    if (!fault.empty()) return {};
    // can[k]: the rest from k can be cut, a part ending at k.
    std::vector<bool> can(n_ + 1, false);
    can[n_] = true;
    // k must fall, because hasEnd reads the ratings above it. Take "ab" and two spaces with a
    // limit of 3: positions 3 and 2 leave white space alone, while position 1 leaves 3 characters
    // that fit, so the parts are "a" and "b" with both spaces. With a limit of 2 position 1 fails
    // as well, and no plan exists.
    for (size_t k = n_; k-- > 1;) can[k] = mayEnd_[k] && !blank(k, n_) && hasEnd(k, can);
    Parts parts;
    for (size_t start = 0; start < n_;) {
      std::vector<size_t> e = ends(start, can);
      if (e.empty()) {
        fault = whiteSpace();
        return {};
      }
      size_t end = e.back();
      for (size_t x : e) {
        // The ends come in increasing order, so the last assignment keeps the farthest preferred
        // one.
        if (preferred_[x]) end = x;
      }
      parts.push_back(text_.substr(byteAt_[start], byteAt_[end] - byteAt_[start]));
      start = end;
    }
    if (parts.empty()) parts.emplace_back();
    return parts;
  }

 private:
  bool blank(size_t from, size_t to) const { return nonWhite_[to] == nonWhite_[from]; }

  // Only a part that starts at 0 may be white space alone; that text follows a cut is already part
  // of can.
  bool valid(size_t start, size_t e, const std::vector<bool>& can) const {
    return can[e] && (start == 0 || !blank(start, e));
  }
  // The range check comes first because it guards the lookup in bytes_. Both lengths never shrink
  // as e grows, so the callers may stop at the first end that does not fit.
  bool fits(size_t start, size_t e) const { return e <= n_ && e - start <= call_ && bytes_[e] - bytes_[start] <= room_; }
  bool hasEnd(size_t start, const std::vector<bool>& can) const {
    for (size_t e = start + 1; fits(start, e); ++e) {
      if (valid(start, e, can)) return true;
    }
    return false;
  }

  // The ends, in increasing order, of valid parts that start at start and leave a plannable rest.
  std::vector<size_t> ends(size_t start, const std::vector<bool>& can) const {
    std::vector<size_t> out;
    for (size_t e = start + 1; fits(start, e); ++e) {
      if (valid(start, e, can)) out.push_back(e);
    }
    return out;
  }

  void readRows() {
    const bool mark = text_.starts_with("\xEF\xBB\xBF");
    csv::Reader reader(std::string_view(text_).substr(mark ? 3 : 0));
    size_t prev = 0;
    // The planner finds its rows with csv::RowEnds, the model with csv::Reader, so the two check
    // each other. Any status but a row ends the loop without a fault, so the model gives right
    // answers only for well-formed tables.
    while (reader.read() == csv::Status::row) {
      size_t start = prev;
      // Empty lines before a row are left out of its length, as the planner does; they count again
      // when a part is measured.
      while (start < n_ && (cps_[start] == '\n' || (cps_[start] == '\r' && start + 1 < n_ && cps_[start + 1] == '\n'))) {
        ++start;
      }
      size_t end = prev;
      while (byteAt_[end] < reader.inputOffset() + (mark ? 3 : 0)) ++end;
      // Stops at the first row that is too long, since the planner reports that one.
      if (end - start > call_ || bytes_[end] - bytes_[start] > room_) {
        fault = rowTooLong(static_cast<int>(reader.rowLine()), static_cast<int>(call_));
        return;
      }
      mayEnd_[end] = preferred_[end] = true;
      prev = end;
    }
  }

  std::string whiteSpace() const {
    size_t best = 0, at = 0;
    for (size_t k = 0, run = 0; k < n_; ++k) {
      run = text::isWhiteSpace(cps_[k]) ? run + 1 : 0;
      // The strict comparison keeps the first of equally long runs. In "a", two spaces, "b" the
      // run reaches 2 at k = 2, so it starts at 2 + 1 - 2 = 1.
      if (run > best) {
        best = run;
        at = k + 1 - run;
      }
    }
    int line = 1;
    for (size_t k = 0; k < at; ++k) line += cps_[k] == '\n' ? 1 : 0;
    if (at > 0 && (cps_[at] == '\n' || cps_[at] == '\r')) ++line;
    return whiteSpaceMessage(static_cast<int>(best), line, static_cast<int>(call_));
  }

  std::string text_;
  size_t call_, room_, n_ = 0;
  std::vector<size_t> byteAt_, bytes_, nonWhite_;
  std::vector<char32_t> cps_;
  std::vector<bool> mayEnd_, preferred_;
};

class Gen {
 public:
  explicit Gen(uint64_t seed) : rng_(seed) {}
  // n must not be 0. The C++ standard fixes the output of this engine but not that of the
  // library's distributions, so the remainder is taken directly.
  size_t pick(size_t n) { return static_cast<size_t>(rng_() % n); }
  bool chance(size_t percent) { return pick(100) < percent; }

  std::string word() {
    // The pieces cost from 1 to 6 bytes a character in JSON and include white space above U+007F
    // (U+00A0 and U+3000), so the character count, the byte count and the size in JSON differ from
    // one another.
    static constexpr std::string_view pieces[] = {
        "plan", "task", "a", "Zeit", "\xC3\xA9t\xC3\xA9", "\xE4\xB8\x80\xE4\xBA\x8C", "\xF0\x9F\x98\x80", "\"q\"",
        "back\\slash", "<b>&", "x\xE2\x80\xA8y", "\x01", "\x7F", "\xC2\xA0", "\xE3\x80\x80", "\t"};
    std::string w;
    for (size_t i = 0, parts = 1 + pick(3); i < parts; ++i) w += pieces[pick(std::size(pieces))];
    return w;
  }

  std::string markdown() {
    std::string out;
    const std::string eol = chance(30) ? "\r\n" : "\n";
    for (size_t line = 0, lines = 1 + pick(40); line < lines; ++line) {
      switch (pick(8)) {
        case 0: out += "# "; break;
        case 1: out += "- "; break;
        case 2: out += rep(" ", pick(12)); break;
        case 3: out += eol; break;  // a blank line
        default: break;
      }
      const size_t words = chance(10) ? 40 + pick(120) : pick(12);  // now and then a long line
      for (size_t i = 0; i < words; ++i) {
        if (i) out += ' ';
        out += word();
      }
      // A run of 20 to 49 spaces is often more than the small limits can carry, which gives texts
      // that must be refused.
      if (chance(5)) out += rep(" ", 20 + pick(30));
      out += eol;
    }
    if (chance(30)) out += rep(eol, 1 + pick(5));
    // Each line has added a line break, so there is a byte to remove; after CRLF this leaves a
    // carriage return alone at the end.
    if (chance(20)) out.pop_back();
    return out;
  }

  std::string field() {
    switch (pick(6)) {
      case 0: return "";
      case 1: return quoted(word() + "," + word());
      case 2: return quoted(word() + "\"" + word() + "\"");
      // A line break inside quotes, sometimes with an empty line after it, does not end the row,
      // so a cut there would be wrong.
      case 3: return quoted(word() + (chance(50) ? "\n" : "\r\n") + (chance(30) ? "\n" : "") + word());
      default: {
        std::string w = chance(20) ? ' ' + word() : word();
        std::string plain;
        for (char c : w) {
          // An unquoted field cannot hold these characters. Dropping single bytes keeps the UTF-8
          // valid, as ASCII bytes do not occur inside longer characters.
          if (c != '"' && c != ',' && c != '\n' && c != '\r') plain += c;
        }
        return plain;
      }
    }
  }

  static std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }

  std::string csvText() {
    std::string out = chance(20) ? "\xEF\xBB\xBF" : "";
    const std::string eol = chance(40) ? "\r\n" : "\n";
    for (size_t row = 0, rows = 1 + pick(40); row < rows; ++row) {
      if (chance(10)) out += rep(eol, 1 + pick(2));
      for (size_t i = 0, fields = 1 + (chance(10) ? 10 + pick(20) : pick(5)); i < fields; ++i) {
        if (i) out += ',';
        out += field();
      }
      out += eol;
    }
    // Drops the last line break, or for CRLF in about half the cases just its line feed. At least
    // one row has been written, so the size cannot fall below zero.
    if (chance(20)) out.resize(out.size() - (eol.size() == 2 && chance(50) ? 1 : eol.size()));
    return out;
  }

 private:
  std::mt19937_64 rng_;
};

void checkGuarantees(const std::string& input, bool csv, size_t callLimit, size_t room, const Parts& parts) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    joined += p;
    EXPECT_LE(text::runeCount(p), callLimit);
    EXPECT_LE(json::encodedLength(p) - 2, room);
    if (i > 0) {
      EXPECT_FALSE(text::isBlank(p)) << "part " << i << " is white space alone";
    }
    if (i + 1 < parts.size()) {
      // joined already holds part i, so this is the text that the later parts must carry.
      EXPECT_FALSE(text::isBlank(std::string_view(input).substr(joined.size()))) << "blank rest after part " << i;
    }
  }
  EXPECT_EQ(joined, input);
  if (!csv || parts.size() < 2) return;
  // Every boundary is the end of a row.
  const size_t mark = input.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  csv::Reader reader(std::string_view(input).substr(mark));
  std::vector<size_t> rowEnds;
  while (reader.read() == csv::Status::row) rowEnds.push_back(reader.inputOffset() + mark);
  size_t at = 0;
  // The last part is left out because it ends with the text, which may run on past the last row in
  // empty lines.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    at += parts[i].size();
    EXPECT_NE(std::find(rowEnds.begin(), rowEnds.end(), at), rowEnds.end()) << "cut at byte " << at;
  }
}

// A text planned as a single part counts in neither field, so the two need not add up to the
// number of texts.
struct Tally {
  int split = 0;    // planned in more than one part
  int refused = 0;  // refused, with the model's message
};

// Returns nothing because the ASSERT macros need a void function; the outcome goes into tally.
void checkGenerated(Gen& gen, const std::string& input, bool csv, Tally& tally) {
  // Small limits for Markdown, which may cut anywhere; CSV rows must fit whole, mostly.
  const size_t callLimit = csv ? 60 + gen.pick(400) : 4 + gen.pick(gen.chance(50) ? 40 : 160);
  // A Markdown room starts at 6, the least planImport accepts, and can exceed 6 bytes a character,
  // so sometimes the room and sometimes the character limit decides.
  const size_t room = csv ? 2 * callLimit + gen.pick(4 * callLimit) : 6 + gen.pick(6 * callLimit);
  SCOPED_TRACE(testing::Message() << (csv ? "csv" : "markdown") << " call " << callLimit << " room " << room << ": "
                                  << text::quote(input));
  Model model(input, csv, callLimit, room);
  Parts want = model.expected();
  Parts parts;
  Result r = planImport(input, csv, 1000000, static_cast<int64_t>(callLimit), static_cast<int64_t>(room), parts);
  if (!model.fault.empty()) {
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->exit, 2);
    EXPECT_EQ(r->message, model.fault);
    ++tally.refused;
    return;
  }
  ASSERT_FALSE(r.has_value()) << r->message;
  tally.split += parts.size() > 1 ? 1 : 0;
  checkGuarantees(input, csv, callLimit, room, parts);
  // The guarantees allow many ways to cut; this comparison also fixes which one the planner must
  // choose.
  EXPECT_EQ(parts, want);
}

// Plans 300 generated texts of one kind, each checked against the model.
Tally planGenerated(uint64_t seed, bool csv) {
  Gen gen(seed);
  Tally tally;
  // A failed ASSERT leaves only checkGenerated, so the loop has to look for it to stop.
  for (int i = 0; i < 300 && !testing::Test::HasFatalFailure(); ++i) {
    checkGenerated(gen, csv ? gen.csvText() : gen.markdown(), csv, tally);
  }
  return tally;
}

// The generated texts exercise both outcomes.
TEST(ImportPlan, GeneratedMarkdownKeepsEveryGuarantee) {
  Tally tally = planGenerated(20240611, false);
  // These floors keep the test from passing on texts that hardly exercise the planner. They hold
  // for this seed, and a change to Gen or to the drawn limits may call for new ones.
  EXPECT_GT(tally.split, 150);
  EXPECT_GT(tally.refused, 30);
}

TEST(ImportPlan, GeneratedCsvKeepsEveryGuarantee) {
  Tally tally = planGenerated(7700331, true);
  EXPECT_GT(tally.split, 100);
  EXPECT_GT(tally.refused, 50);
}

// Texts of some thousands of characters, where the planner rates whole blocks of the text at once
// and measures long runs of white space exactly.
TEST(ImportPlan, LongGeneratedTextsKeepEveryGuarantee) {
  Gen gen(5551212);
  Tally tally;
  for (int i = 0; i < 40 && !testing::Test::HasFatalFailure(); ++i) {
    const bool csv = i % 2 == 1;
    std::string input;
    for (int k = 0; k < 12; ++k) {
      // A generated table may lack its last line break, and the added line feed keeps its last row
      // from running into the next piece.
      std::string piece = csv ? gen.csvText() + "\n" : gen.markdown();
      // A byte order mark inside a table would start a field before its quote.
      if (k > 0 && piece.starts_with("\xEF\xBB\xBF")) piece.erase(0, 3);
      input += piece;
    }
    // i is even here, so the text is Markdown, whose character limit is at most 163. No part can
    // hold 300 closing spaces together with text, so all ten of these texts are refused.
    if (i % 4 == 0) input += rep(" ", 300);  // white space at the end that no part may hold alone
    checkGenerated(gen, input, csv, tally);
  }
  EXPECT_GT(tally.split, 6);
  EXPECT_GT(tally.refused, 6);
}

TEST(ImportCheckText, FindsTheFaultPastLongRuns) {
  const std::string invalid = "the file is not valid UTF-8 text (line ";
  // The faults lie behind bytes that the scan takes eight at a time. In the first case 40 bytes go
  // by in five steps and the fault is found among the last four, read singly; in the third it is
  // the sixth byte of the second group.
  const std::pair<std::string, std::string> cases[] = {
      {rep("abcdefg\n", 5) + "xyz\xFF", invalid + "6); save it as UTF-8 first"},
      {rep("\xC3\xA9\xE4\xB8\x80 ", 9) + "\n\xE4\xB8", invalid + "2); save it as UTF-8 first"},
      {rep("x", 13) + "\xED\xA0\x80" + rep("y", 20), invalid + "1); save it as UTF-8 first"},
      {rep("\xF0\x9F\x98\x80", 4) + "\n\n" + rep("z", 9) + std::string("\0", 1) + "tail",
       "the file holds a NUL character (line 3), which a document cannot hold"},
  };
  for (const auto& [input, message] : cases) {
    Result r = checkText(input);
    ASSERT_TRUE(r.has_value()) << text::quote(input);
    EXPECT_EQ(r->message, message) << text::quote(input);
  }
  EXPECT_FALSE(checkText(rep("plain text and \xC3\xA9t\xC3\xA9 \xE4\xB8\x80\xF0\x9F\x98\x80\n", 40)).has_value());
}

}  // namespace
}  // namespace velkin::cli
