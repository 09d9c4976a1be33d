// The record of a failed operation. Its text never shows its fields; its class is that of its cause.
#pragma once

#include <map>
#include <string>

#include "store/refusals/errors.h"
#include "store/refusals/refusals.h"

namespace velkin::store {

class Failure final : public Error {
 public:
  std::string Operation;
  std::string Dependency;
  std::string Code;
  std::string Phase;
  std::string WriteOutcome;
  ErrorRef Cause;
  std::string Reason;
  std::map<std::string, DataValue, std::less<>> Data;
  bool public_ = false;
  bool final_ = false;

  std::string text() const override { return "operation failed"; }
  std::vector<const Error*> unwrap() const override {
    if (!Cause) return {};
    return {Cause.get()};
  }
};

}  // namespace velkin::store
