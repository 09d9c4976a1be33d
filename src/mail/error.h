// The failures of the mail package: fixed values a caller compares with, and a value-or-failure.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace velkin::mail {

class Error {
 public:
  constexpr explicit Error(std::string_view text) : text_(text) {}
  constexpr std::string_view text() const { return text_; }
  constexpr bool operator==(const Error& other) const { return text_ == other.text_; }

 private:
  std::string_view text_;
};

inline constexpr Error errEventMissing{"mail: the template shows the event's instant, and it is missing"};
inline constexpr Error errPurgeMissing{"mail: the template shows the purge's instant, and it is missing"};
// An instant outside the years 0 to 9999, which a four-digit date cannot show.
inline constexpr Error errInstantOutOfRange{"mail: an instant is outside the years 0 to 9999"};
inline constexpr Error errAccountMissing{"mail: the template shows the account's id, and it is missing"};
// An id that is not 1 to 100 letters, digits or hyphens would reach the Subject header and a command line.
inline constexpr Error errAccountInvalid{
    "mail: the account's id is not 1 to 100 ASCII letters, digits or hyphens"};
inline constexpr Error errLinkInsecure{"mail: a link's address is not an https address"};
inline constexpr Error errPageFailed{"mail: the email page template did not expand"};

// A value, or the failure that kept it from being had.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : error_(error) {}

  explicit operator bool() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const T* operator->() const { return &*value_; }
  // Meaningful only when there is no value.
  Error error() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_{std::string_view{}};
};

}  // namespace velkin::mail
