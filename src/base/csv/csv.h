// A CSV row reader over text in memory: comma-separated fields, strict quotes, any number of fields
// a row, empty lines skipped. A line ends at a line feed; a carriage return just before a line feed
// (or just before the end of the input) belongs to the line break, and such a "\r\n" inside a quoted
// field reads as "\n". The reader reports for each row the input offset after it and the line on
// which it starts, and for a fault its kind, line and column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkin::csv {

enum class Fault {
  none,
  bareQuote,  // a quotation mark inside a field that is not quoted
  quote,      // a quoted field not closed before the end, or text after its closing quote
};

struct ParseError {
  Fault fault = Fault::none;
  size_t startLine = 0;  // line on which the row starts
  size_t line = 0;       // line of the fault
  size_t column = 0;     // 1-based byte column of the fault
  // Such as `parse error on line 2, column 5: bare " in non-quoted-field`, with
  // `record on line N; ` before it when the row started on an earlier line.
  std::string message() const;
};

enum class Status { row, end, error };

// Lines and columns count from 1; columns count bytes.
struct Position {
  size_t line = 0;
  size_t column = 0;
};

class Reader {
 public:
  // The input must outlive the reader.
  explicit Reader(std::string_view input) : in_(input) {}

  // Reads the next row. On Status::row the fields, offset and line describe it; on Status::error
  // error() tells the fault, and reading may go on after the lines the faulty row took.
  [[nodiscard]] Status read();

  size_t fieldCount() const { return ends_.size(); }
  std::string_view field(size_t i) const;
  Position fieldPosition(size_t i) const { return positions_[i]; }
  std::vector<std::string> fields() const;

  // Bytes of the input consumed so far: after a row, the offset just past its line break.
  size_t inputOffset() const { return offset_; }
  // Line on which the last row read (or the faulty one) starts.
  size_t rowLine() const { return rowLine_; }
  const ParseError& error() const { return error_; }

 private:
  struct Line {
    std::string_view body;  // without its line break
    bool lineFeed = false;  // ended with a line feed
    bool any = false;       // some bytes were read
  };
  Line readLine();

  std::string_view in_;
  size_t offset_ = 0;
  size_t lines_ = 0;  // lines read so far
  size_t rowLine_ = 0;
  std::string buffer_;        // field values, one after another
  std::vector<size_t> ends_;  // end of each field in buffer_
  std::vector<Position> positions_;
  ParseError error_;
};

}  // namespace velkin::csv
