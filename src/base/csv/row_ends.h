// Where the rows of CSV text end, without reading their fields: the same rows, offsets, lines and
// faults as Reader gives, at a fraction of its cost, for callers that only cut text between rows.
// It stops at the first fault.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/csv/csv.h"

namespace velkin::csv {

class RowEnds {
 public:
  // The input must outlive the scanner.
  explicit RowEnds(std::string_view input) : in_(input) {}

  // Finds the next row: Status::row, Status::end, or Status::error for the first fault.
  Status next();

  // Bytes of the input consumed so far: after a row, the offset just past its line break.
  size_t inputOffset() const { return offset_; }
  // Line on which the last row found (or the faulty one) starts; counted on each call.
  size_t rowLine() const;
  // The fault that Status::error reported.
  Fault fault() const { return fault_; }

 private:
  // The first byte at or after from that is a comma, a quotation mark or a line feed; the input's
  // size when there is none.
  size_t nextSpecial(size_t from) const;
  Status fail(Fault fault) {
    fault_ = fault;
    return Status::error;
  }

  std::string_view in_;
  size_t offset_ = 0;
  size_t rowStart_ = 0;
  Fault fault_ = Fault::none;
};

}  // namespace velkin::csv
