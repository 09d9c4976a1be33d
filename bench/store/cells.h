// One measurement of the benchmark: a statement value at one data size, with one setting, as one persona.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velkin::bench {

struct Cell {
  std::string statement;  // name, with [key] for a value of a map
  std::string kind;
  long size = 0;          // tasks in the busy workspace
  std::string settings;   // "jit=on" (PostgreSQL's default) or "jit=off"
  std::string actor;      // persona, "-" when the statement takes none
  double planMs = 0;      // medians
  double executeMs = 0;
  long jitFunctions = 0;  // functions JIT compiled, 0 without JIT
  long rows = 0;
  std::string status;     // "ok", "over <limit> ms", "error: ..."
  std::string seqScans;   // big tables read whole, comma-separated
  std::string plan;       // EXPLAIN ANALYZE of the first run, while it is measured
  bool ok() const { return status == "ok"; }
};

// The table file: a header line, then one tab-separated line a cell.
void writeHeader(std::ostream& out);
void writeCell(std::ostream& out, const Cell& cell);

// The printed summary: the slowest statements, how each one's cost grows from the smallest size to the
// largest, the statements over the target, and the cells over the limit.
void printSummary(std::ostream& out, const std::vector<Cell>& cells, double targetMs);

}  // namespace velkin::bench
