// The wall clock as a value, so that what stamps or compares dates can be handed another one.
#pragma once

#include <chrono>
#include <functional>

namespace velkin::base {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The system clock.
inline WallClock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace velkin::base
