/*
 * Splits CSV text into rows in one forward pass. read() skips empty lines, takes fields from the
 * current line and calls readLine() again when a quoted field runs past it. Values are joined in
 * buffer_ with their ends in ends_, so field() cuts a view out of them; the next read() clears
 * both, so such a view must not be kept across it. Lines are consumed whole, so after a fault the
 * next read() starts on a fresh line.
 */
#include "base/csv/csv.h"

namespace velkin::csv {

std::string ParseError::message() const {
  std::string what;
  switch (fault) {
    case Fault::none: return "";
    case Fault::bareQuote: what = "bare \" in non-quoted-field"; break;
    case Fault::quote: what = "extraneous or missing \" in quoted-field"; break;
  }
  std::string out;
  if (startLine != line) out = "record on line " + std::to_string(startLine) + "; ";
  out += "parse error on line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
  return out;
}

std::string_view Reader::field(size_t i) const {
  // A field starts where the one before it ended: for "a,bc" ends_ holds 1 and 3, so field 1 is
  // "bc". The index must be below fieldCount().
  size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(buffer_).substr(begin, ends_[i] - begin);
}

std::vector<std::string> Reader::fields() const {
  std::vector<std::string> out;
  out.reserve(ends_.size());
  for (size_t i = 0; i < ends_.size(); ++i) out.emplace_back(field(i));
  return out;
}

Reader::Line Reader::readLine() {
  // Counted even when no input is left, so at the end lines_ is one more than the lines there are.
  ++lines_;
  Line l;
  if (offset_ >= in_.size()) return l;
  l.any = true;
  size_t lf = in_.find('\n', offset_);
  if (lf == std::string_view::npos) {
    l.body = in_.substr(offset_);
    offset_ = in_.size();
  } else {
    l.body = in_.substr(offset_, lf - offset_);
    l.lineFeed = true;
    offset_ = lf + 1;
  }
  // "\r\n" ends a line as "\n" does; so does a carriage return at the very end.
  if (!l.body.empty() && l.body.back() == '\r') l.body.remove_suffix(1);
  return l;
}

Status Reader::read() {
  error_ = ParseError{};
  buffer_.clear();
  ends_.clear();
  positions_.clear();

  Line line;
  do {
    line = readLine();
    if (!line.any) return Status::end;
  } while (line.body.empty());

  rowLine_ = lines_;
  auto fail = [&](Fault fault, size_t atLine, size_t column) {
    error_ = ParseError{fault, rowLine_, atLine, column};
    return Status::error;
  };
  auto endField = [&](Position at) {
    ends_.push_back(buffer_.size());
    positions_.push_back(at);
  };

  Position pos{lines_, 1};
  std::string_view rest = line.body;
  bool lineFeed = line.lineFeed;
  for (;;) {
    if (rest.empty() || rest.front() != '"') {
      size_t comma = rest.find(',');
      // Without a comma the count is npos, which takes the whole rest of the line.
      std::string_view value = rest.substr(0, comma);
      size_t q = value.find('"');
      if (q != std::string_view::npos) return fail(Fault::bareQuote, lines_, pos.column + q);
      buffer_.append(value);
      endField(pos);
      if (comma == std::string_view::npos) return Status::row;
      // After a trailing comma rest is empty and the next turn adds an empty field, so "a," gives
      // two fields.
      rest.remove_prefix(comma + 1);
      pos.column += comma + 1;
      continue;
    }

    // Kept apart because pos moves on, perhaps over several lines, while the field is reported at
    // its opening quote.
    Position start = pos;
    rest.remove_prefix(1);
    pos.column += 1;
    for (;;) {
      size_t q = rest.find('"');
      if (q != std::string_view::npos) {
        buffer_.append(rest.substr(0, q));
        rest.remove_prefix(q + 1);
        pos.column += q + 1;
        if (rest.empty()) {  // closing quote at the end of the line
          endField(start);
          return Status::row;
        }
        if (rest.front() == '"') {  // a doubled quote stands for one
          buffer_ += '"';
          rest.remove_prefix(1);
          pos.column += 1;
          continue;
        }
        if (rest.front() == ',') {
          rest.remove_prefix(1);
          pos.column += 1;
          endField(start);
          break;
        }
        // pos is already past the closing quote, so one less points at it: column 4 for "a "word".
        return fail(Fault::quote, lines_, pos.column - 1);
      }
      // Uses pos.line, as lines_ has by now counted a line past the end.
      if (rest.empty() && !lineFeed) return fail(Fault::quote, pos.line, pos.column);  // end of input
      // The field goes on over the next line.
      buffer_.append(rest);
      if (lineFeed) buffer_ += '\n';
      pos.column += rest.size() + (lineFeed ? 1 : 0);
      Line next = readLine();
      rest = next.body;
      lineFeed = next.lineFeed;
      // An empty line without a line feed means the input is used up, so pos stays just past the
      // last byte for the fault of the next turn.
      if (!rest.empty() || lineFeed) {
        ++pos.line;
        pos.column = 1;
      }
    }
  }
}

}  // namespace velkin::csv
