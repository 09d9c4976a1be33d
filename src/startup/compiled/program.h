// The program's start-up: every step in the start-up order, with the store's catalogue compiled in
// by the build instead of composed.
#pragma once

namespace velkin::startup {

// The store's start-up step in the program: the build composed and checked the catalogue, the
// program only holds it. Reading its count keeps the tables linked and touches one page of them.
void holdCompiledStore();

// Runs the start-up steps once; a failed check is reported on the file handle with its stack and
// the result is false (the process then exits with 2).
bool startProgram(int errFd);

}  // namespace velkin::startup
