// The panic text of a call in a test, or "" when the call passes.
#pragma once

#include <functional>
#include <string>

#include "base/panic/panic.h"

namespace velkin::store::testing {

inline std::string panicOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const base::Panic& p) {
    return p.what();
  }
  return "";
}

}  // namespace velkin::store::testing
