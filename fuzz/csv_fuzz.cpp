// Feeds arbitrary bytes to the CSV row reader and checks what it promises about offsets and lines,
// and that the row-end scanner finds the same rows up to the first fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/csv/csv.h"
#include "base/csv/row_ends.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkin::csv;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  Reader r(in);
  size_t offset = 0;
  size_t line = 0;
  for (;;) {
    Status s = r.read();
    if (s == Status::end) {
      require(r.inputOffset() == in.size());
      break;
    }
    // Every row or fault consumes at least one line of the input.
    require(r.inputOffset() > offset && r.inputOffset() <= in.size());
    require(r.rowLine() > line);
    if (s == Status::row) {
      require(r.fieldCount() >= 1);
      size_t bytes = 0;
      for (size_t i = 0; i < r.fieldCount(); ++i) {
        bytes += r.field(i).size();
        Position p = r.fieldPosition(i);
        require(p.line >= r.rowLine() && p.column >= 1);
      }
      require(bytes <= r.inputOffset() - offset);
    } else {
      const ParseError& e = r.error();
      require(e.fault != Fault::none && e.startLine == r.rowLine() && e.line >= e.startLine && e.column >= 1);
      require(!e.message().empty());
    }
    offset = r.inputOffset();
    line = r.rowLine();
  }

  Reader reader(in);
  RowEnds ends(in);
  for (;;) {
    const Status want = reader.read();
    require(ends.next() == want);
    if (want == Status::end) break;
    require(ends.rowLine() == reader.rowLine());
    if (want == Status::error) {
      require(ends.fault() == reader.error().fault);
      break;
    }
    require(ends.inputOffset() == reader.inputOffset());
  }
  return 0;
}
