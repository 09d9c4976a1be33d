// Errors as values with a chain: each error may wrap others, and a class is found through the chain.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velkin::store {

class Error {
 public:
  constexpr Error() = default;
  virtual constexpr ~Error() = default;
  virtual std::string text() const = 0;
  // The errors this one wraps, in order.
  virtual std::vector<const Error*> unwrap() const { return {}; }
  // Whether this error stands for the target itself (identity, unless a type says otherwise).
  virtual bool is(const Error& target) const { return this == &target; }
};

using ErrorRef = std::shared_ptr<const Error>;

// An error with a fixed text, compared by identity.
class PlainError final : public Error {
 public:
  explicit constexpr PlainError(const char* text) : text_(text) {}
  std::string text() const override { return text_; }

 private:
  const char* text_;
};

// An error with a text of its own that wraps other errors.
class WrappedError final : public Error {
 public:
  WrappedError(std::string text, std::vector<ErrorRef> causes) : text_(std::move(text)), causes_(std::move(causes)) {}
  std::string text() const override { return text_; }
  std::vector<const Error*> unwrap() const override;

 private:
  std::string text_;
  std::vector<ErrorRef> causes_;
};

// A reference to an error that lives for the whole program (the static class errors).
ErrorRef ref(const Error& staticError);

// Whether the error, or any error its chain leads to, is the target.
bool errorIs(const Error* error, const Error& target);

}  // namespace velkin::store
