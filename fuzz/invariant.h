// The fuzz targets' check: a broken invariant says which and ends the run as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace velkin::fuzz {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace velkin::fuzz
