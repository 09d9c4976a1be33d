// The seven global flags, accepted before the command and again after it.
#pragma once

#include <memory>
#include <string>

#include "base/flags/flags.h"

namespace velkin::cli {

// A text flag that records whether it was given.
class StringFlag : public flags::Value {
 public:
  StringFlag() = default;
  explicit StringFlag(std::string v) : value(std::move(v)) {}
  std::optional<std::string> set(const std::string& text) override {
    value = text;
    isSet = true;
    return std::nullopt;
  }
  std::string str() const override { return value; }

  bool isSet = false;
  std::string value;
};

struct Globals {
  StringFlag endpoint;
  StringFlag clientID;
  StringFlag workSession;
  bool noAuth = false;
  bool json = false;
  bool pretty = false;
  bool debug = false;

  // Defines the seven flags on fs, bound to these fields; current values stay in force.
  void registerOn(flags::FlagSet& fs);
};

}  // namespace velkin::cli
