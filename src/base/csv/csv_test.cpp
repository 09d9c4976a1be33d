/*
 * Checks the CSV reader against tables of inputs and against short texts read row by row. The row
 * table goes through readAll(), which gathers whole results, while the fault table first steps
 * over the good rows and then compares the kind, line and column of the fault. Offsets, lines and
 * field positions describe just the last row read, so those tests check them between calls to
 * read().
 */
#include "base/csv/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkin::csv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Stops at the end or at the first fault. A fault marks the test failed yet still returns the rows
// read so far, so the caller's comparison shows how far reading came. EXPECT is used because
// ASSERT needs a function that returns void.
Rows readAll(std::string_view input) {
  Reader r(input);
  Rows rows;
  while (true) {
    Status s = r.read();
    if (s == Status::end) break;
    EXPECT_EQ(s, Status::row) << r.error().message();
    if (s != Status::row) break;
    rows.push_back(r.fields());
  }
  return rows;
}

struct RowCase {
  const char* name;
  std::string input;
  Rows rows;
};

TEST(CsvReader, ReadsRows) {
  // One carriage return goes with the line break and any before it are data: "field\r\r\n" gives
  // "field\r". By the same rule a last line of "\r" is empty and skipped, while "\r\r" is a row
  // holding "\r". In the case of eight quotes the outer two enclose the field and the inner six
  // stand for three.
  const RowCase cases[] = {
      {"simple", "a,b,c\n", {{"a", "b", "c"}}},
      {"no final line feed", "a,b,c", {{"a", "b", "c"}}},
      {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"bare cr is data", "a,b\rc,d\r\n", {{"a", "b\rc", "d"}}},
      {"quoted fields",
       "#field1,field2,field3\n\"aaa\",\"bb\nb\",\"ccc\"\n\"a,a\",\"b\"\"bb\",\"ccc\"\nzzz,yyy,xxx\n",
       {{"#field1", "field2", "field3"}, {"aaa", "bb\nb", "ccc"}, {"a,a", "b\"bb", "ccc"}, {"zzz", "yyy", "xxx"}}},
      {"multi-line fields", "\"two\nline\",\"one line\",\"three\nline\nfield\"",
       {{"two\nline", "one line", "three\nline\nfield"}}},
      {"blank lines skipped", "a,b,c\n\nd,e,f\n\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
      {"only line breaks", "\r\n\r\n\n\r\n", {}},
      {"empty input", "", {}},
      {"leading spaces kept", " a,  b,   c\n", {{" a", "  b", "   c"}}},
      {"any number of fields", "a\nb,c,d\n,\n", {{"a"}, {"b", "c", "d"}, {"", ""}}},
      {"trailing comma", "a,b,c,\n", {{"a", "b", "c", ""}}},
      {"trailing comma at end", "a,b,c,", {{"a", "b", "c", ""}}},
      {"empty quoted fields", "\"\",\"\"\n\"x\",\"\"", {{"", ""}, {"x", ""}}},
      {"crlf in quoted field", "A,\"Hello\r\nHi\",B\r\n", {{"A", "Hello\nHi", "B"}}},
      {"trailing cr", "field1,field2\r", {{"field1", "field2"}}},
      {"quoted trailing cr", "\"field\"\r", {{"field"}}},
      {"cr cr", "field\r\r", {{"field\r"}}},
      {"cr cr lf", "field\r\r\n", {{"field\r"}}},
      {"cr cr lf cr", "field\r\r\n\r", {{"field\r"}}},
      {"cr cr lf cr cr", "field\r\r\n\r\r", {{"field\r"}, {"\r"}}},
      {"cr runs with fields", "field1,field2\r\r\n\r\r,field3,field4",
       {{"field1", "field2\r"}, {"\r\r", "field3", "field4"}}},
      {"doubled quote before crlf", "\"foo\"\"bar\"\r\n", {{"foo\"bar"}}},
      {"even quotes", "\"\"\"\"\"\"\"\"", {{"\"\"\""}}},
      {"line feeds only in quotes", "\"\n\n\n\n\"", {{"\n\n\n\n"}}},
      {"blank lines inside quotes kept", "\"a\n\nb\"\n", {{"a\n\nb"}}},
      {"multibyte", "\xc3\xa9,\"\xe4\xb8\x80\n\xf0\x9f\x98\x80\"\n", {{"\xc3\xa9", "\xe4\xb8\x80\n\xf0\x9f\x98\x80"}}},
  };
  for (const RowCase& c : cases) EXPECT_EQ(readAll(c.input), c.rows) << c.name;
}

struct FaultCase {
  const char* name;
  std::string input;
  size_t goodRows;  // rows read before the fault
  Fault fault;
  // The line differs from startLine when a quoted field carried the row over a line break before
  // the fault.
  size_t startLine, line, column;
};

TEST(CsvReader, ReportsFaults) {
  const FaultCase cases[] = {
      {"bare quote", "a \"word\",\"b\"", 0, Fault::bareQuote, 1, 1, 3},
      {"doubled quote unquoted", "a\"\"b,c", 0, Fault::bareQuote, 1, 1, 2},
      {"quote in last field", "\"a word\",b\"", 0, Fault::bareQuote, 1, 1, 11},
      {"bare quote on later row", "x\n\ny,z\"\n", 1, Fault::bareQuote, 3, 3, 4},
      {"text after closing quote", "\"a \"word\",\"b\"", 0, Fault::quote, 1, 1, 4},
      {"text after quote on a later line", "a,\"b\nc\"d,e", 0, Fault::quote, 1, 2, 2},
      {"cr after closing quote", "\"field\"\r\r", 0, Fault::quote, 1, 1, 7},
      {"closing quote then text before crlf", "\"foo\"bar\"\r\n", 0, Fault::quote, 1, 1, 5},
      {"not closed", "\"abc", 0, Fault::quote, 1, 1, 5},
      {"odd quotes", "\"\"\"\"\"\"\"", 0, Fault::quote, 1, 1, 8},
      {"not closed over lines", "a,b\n\"d\n\n,e", 1, Fault::quote, 2, 4, 3},
      {"not closed after blank lines", "\n\n\n\n\n\nok\n\"unclosed,x\n", 1, Fault::quote, 8, 8, 13},
  };
  for (const FaultCase& c : cases) {
    Reader r(c.input);
    // ASSERT leaves the test at once, since the fault fields mean nothing if the reader is not at
    // the expected row.
    for (size_t i = 0; i < c.goodRows; ++i) ASSERT_EQ(r.read(), Status::row) << c.name;
    ASSERT_EQ(r.read(), Status::error) << c.name;
    const ParseError& e = r.error();
    EXPECT_EQ(e.fault, c.fault) << c.name;
    EXPECT_EQ(e.startLine, c.startLine) << c.name;
    EXPECT_EQ(r.rowLine(), c.startLine) << c.name;
    EXPECT_EQ(e.line, c.line) << c.name;
    EXPECT_EQ(e.column, c.column) << c.name;
  }
}

TEST(CsvReader, FaultMessages) {
  Reader bare("a \"word\"");
  ASSERT_EQ(bare.read(), Status::error);
  EXPECT_EQ(bare.error().message(), "parse error on line 1, column 3: bare \" in non-quoted-field");

  Reader quote("a,\"b\nc\"d,e");
  ASSERT_EQ(quote.read(), Status::error);
  EXPECT_EQ(quote.error().message(),
            "record on line 1; parse error on line 2, column 2: extraneous or missing \" in quoted-field");
}

TEST(CsvReader, OffsetsAndLines) {
  const std::string input = "a,b\n\nc\r\n\"x\ny\"\nlast";
  struct Want {
    size_t offset, line;
    std::vector<std::string> fields;
  };
  const Want want[] = {{4, 1, {"a", "b"}}, {8, 3, {"c"}}, {14, 4, {"x\ny"}}, {18, 6, {"last"}}};
  Reader r(input);
  for (const Want& w : want) {
    ASSERT_EQ(r.read(), Status::row);
    EXPECT_EQ(r.inputOffset(), w.offset);
    EXPECT_EQ(r.rowLine(), w.line);
    EXPECT_EQ(r.fields(), w.fields);
  }
  EXPECT_EQ(r.read(), Status::end);
  EXPECT_EQ(r.inputOffset(), input.size());
}

TEST(CsvReader, FieldPositions) {
  Reader r("a,\"b\",c\n\"x\ny\",z\n");
  ASSERT_EQ(r.read(), Status::row);
  ASSERT_EQ(r.fieldCount(), 3u);
  EXPECT_EQ(r.fieldPosition(0).column, 1u);
  EXPECT_EQ(r.fieldPosition(1).column, 3u);
  // Columns count the quotes and commas of the input, not the unquoted values: "b" with its quotes
  // fills columns 3 to 5 and the comma column 6.
  EXPECT_EQ(r.fieldPosition(2).column, 7u);
  ASSERT_EQ(r.read(), Status::row);
  EXPECT_EQ(r.fieldPosition(0).line, 2u);
  EXPECT_EQ(r.fieldPosition(0).column, 1u);
  EXPECT_EQ(r.fieldPosition(1).line, 3u);
  EXPECT_EQ(r.fieldPosition(1).column, 4u);
}

TEST(CsvReader, GoesOnAfterAFault) {
  Reader r("a\"b\nc\n");
  EXPECT_EQ(r.read(), Status::error);
  // The fault is at column 2, but its whole line with the line feed is already consumed, so the
  // next read() starts cleanly at "c".
  EXPECT_EQ(r.inputOffset(), 4u);
  ASSERT_EQ(r.read(), Status::row);
  EXPECT_EQ(r.fields(), std::vector<std::string>{"c"});
  EXPECT_EQ(r.rowLine(), 2u);
  EXPECT_EQ(r.read(), Status::end);
}

}  // namespace
}  // namespace velkin::csv
