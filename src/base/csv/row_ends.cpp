#include "base/csv/row_ends.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/text/eight_bytes.h"

namespace velkin::csv {

size_t RowEnds::nextSpecial(size_t from) const {
  namespace eight = text::eight;
  size_t p = from;
  for (; p + 8 <= in_.size(); p += 8) {
    const uint64_t w = eight::load(in_.data() + p);
    if (const uint64_t marks = eight::equal(w, ',') | eight::equal(w, '"') | eight::equal(w, '\n'); marks != 0) {
      return p + eight::first(marks);
    }
  }
  for (; p < in_.size(); ++p) {
    if (in_[p] == ',' || in_[p] == '"' || in_[p] == '\n') return p;
  }
  return p;
}

Status RowEnds::next() {
  const size_t n = in_.size();
  size_t p = offset_;
  // Empty lines: a line feed alone, or a carriage return before a line feed or the end.
  for (;;) {
    if (p >= n) {
      offset_ = n;
      return Status::end;
    }
    if (in_[p] == '\n') {
      ++p;
    } else if (in_[p] == '\r' && (p + 1 == n || in_[p + 1] == '\n')) {
      p += p + 1 == n ? 1 : 2;
    } else {
      break;
    }
  }
  rowStart_ = p;
  for (;;) {  // a field a turn
    if (p >= n || in_[p] != '"') {
      const size_t s = nextSpecial(p);
      if (s < n && in_[s] == '"') return fail(Fault::bareQuote);
      if (s < n && in_[s] == ',') {
        p = s + 1;
        continue;
      }
      offset_ = std::min(s + 1, n);
      return Status::row;
    }
    size_t q = p + 1;
    for (;;) {
      const void* quote = std::memchr(in_.data() + q, '"', n - q);
      if (quote == nullptr) return fail(Fault::quote);
      const size_t after = static_cast<size_t>(static_cast<const char*>(quote) - in_.data()) + 1;
      // A closing quote ends the row at the end of its line, the field before a comma; two
      // quotation marks stand for one.
      if (after == n || in_[after] == '\n' || (in_[after] == '\r' && (after + 1 == n || in_[after + 1] == '\n'))) {
        size_t end = after;
        if (end < n && in_[end] == '\r') ++end;
        offset_ = end < n ? end + 1 : n;
        return Status::row;
      }
      if (in_[after] == '"') {
        q = after + 1;
        continue;
      }
      if (in_[after] != ',') return fail(Fault::quote);
      p = after + 1;
      break;
    }
  }
}

size_t RowEnds::rowLine() const {
  return 1 + static_cast<size_t>(std::count(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(rowStart_), '\n'));
}

}  // namespace velkin::csv
