// The detail text of a refusal: a format with %s %d %v %q %w and %% verbs applied to values.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/refusals/errors.h"

namespace velkin::store {

class FormatValue {
 public:
  FormatValue(const char* s) : v_(std::string(s)) {}
  FormatValue(std::string s) : v_(std::move(s)) {}
  FormatValue(std::string_view s) : v_(std::string(s)) {}
  FormatValue(bool b) : v_(b) {}
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  FormatValue(I i) : v_(static_cast<std::int64_t>(i)) {}
  FormatValue(double d) : v_(d) {}
  FormatValue(ErrorRef e) : v_(std::move(e)) {}

  const std::variant<std::string, bool, std::int64_t, double, ErrorRef>& value() const { return v_; }

 private:
  std::variant<std::string, bool, std::int64_t, double, ErrorRef> v_;
};

// The format applied to the values; a verb that does not fit its value, a missing value and values
// left over show in the text ("%!d(string=x)", "%!s(MISSING)", "%!(EXTRA int=1)").
std::string formatDetail(std::string_view format, const std::vector<FormatValue>& values);

// As formatDetail, keeping the errors of %w verbs as the ones the result wraps.
ErrorRef errorf(std::string_view format, const std::vector<FormatValue>& values);

}  // namespace velkin::store
