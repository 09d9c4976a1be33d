/*
 * Holds RowEnds to the answers of Reader: both walk the same text in lockstep, and after each row
 * their status, input offset and row line must match. A comparison stops at the first end or
 * error; on an error the fault and the line where the row starts must match too. One test feeds
 * hand-picked texts, the other generated ones, through the same helper.
 */
#include "base/csv/row_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/csv/csv.h"

namespace velkin::csv {
namespace {

// Reads input with both Reader and RowEnds up to the first fault and expects the same rows.
void expectSameAsReader(std::string_view input) {
  SCOPED_TRACE(testing::Message() << "input: " << testing::PrintToString(std::string(input)));
  Reader reader(input);
  RowEnds ends(input);
  for (int row = 0;; ++row) {
    const Status want = reader.read();
    const Status got = ends.next();
    ASSERT_EQ(got, want) << "row " << row;
    if (want == Status::end) return;
    if (want == Status::error) {
      EXPECT_EQ(ends.fault(), reader.error().fault);
      EXPECT_EQ(ends.rowLine(), reader.error().startLine);
      return;
    }
    EXPECT_EQ(ends.inputOffset(), reader.inputOffset()) << "row " << row;
    EXPECT_EQ(ends.rowLine(), reader.rowLine()) << "row " << row;
  }
}

TEST(CsvRowEnds, AgreesWithTheReader) {
  const std::string cases[] = {
      "",
      "a,b,c\n",
      "a,b,c",
      "a,b\r\nc,d\r\n",
      "a,b\rc,d\r\n",
      "\n\n\r\na\n\n",
      "\r",
      "a\r",
      "\r\r\n",
      "a,\r\n",
      "a,",
      "\"aaa\",\"bb\nb\",\"ccc\"\n\"a,a\",\"b\"\"bb\",\"ccc\"\nzzz,yyy,xxx\n",
      "\"a\"\r\n\"b\"\r",
      "\"a\"\n\"b\"\n",
      "\"ab\r\ncd\",e\n",
      "\"\"\n",
      "\"\"\"\"\n",
      "a,b\"c\n",
      "a\"\n",
      "\"a\"b\n",
      "\"a\"\rb\n",
      "\"unclosed\nmore\n",
      "\"unclosed",
      "x,\"",
      "a,\r\"x\"\n",
      "h\nr\nr\n\"open,x\ny\n",
      "one,two three,four five six seven eight\nnine,\"ten, eleven\",twelve\n",
  };
  for (const std::string& c : cases) expectSameAsReader(c);
}

// Short texts over the bytes that matter to the rows, some 20,000 of them.
TEST(CsvRowEnds, AgreesWithTheReaderOnGeneratedTexts) {
  std::mt19937_64 rng(20240905);
  const char alphabet[] = {'a', 'b', ',', '"', '\n', '\r', ' '};
  int faults = 0, rows = 0;
  for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i) {
    std::string input;
    // Lengths run from 0 to 39. Three draws in four pick from the first five bytes, so '\r' and '
    // ' come up only about once in 28 each (1/4 times 1/7), while quotes and newlines are
    // frequent.
    for (size_t k = 0, n = rng() % 40; k < n; ++k) input += alphabet[rng() % (rng() % 4 == 0 ? 7 : 5)];
    expectSameAsReader(input);
    RowEnds ends(input);
    Status s;
    while ((s = ends.next()) == Status::row) ++rows;
    faults += s == Status::error ? 1 : 0;
  }
  // Floors on the tallies, so that the test cannot pass on texts that hardly reach a fault or a
  // complete row.
  EXPECT_GT(faults, 2000);
  EXPECT_GT(rows, 10000);
}

}  // namespace
}  // namespace velkin::csv
