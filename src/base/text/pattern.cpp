#include "base/text/pattern.h"

#include <re2/set.h>

#include <stdexcept>

#include "base/panic/panic.h"

namespace velkin::base {

struct Pattern::State {
  std::string owner;
  std::string expression;
  RE2::Options options;
  std::once_flag once;
  std::unique_ptr<const RE2> re;
};

namespace {

bool checkingSyntax = true;

std::string failure(const std::string& owner, const std::string& name, const std::string& error) {
  std::string text = owner;
  text += ": the ";
  text += name;
  text += " pattern: ";
  text += error;
  return text;
}

}  // namespace

Pattern Pattern::compile(std::string_view owner, std::string_view name, std::string_view expression,
                         Encoding encoding) {
  auto state = std::make_shared<State>();
  state->owner = std::string(owner);
  state->expression = std::string(expression);
  state->options.set_log_errors(false);
  if (encoding == Encoding::latin1) state->options.set_encoding(RE2::Options::EncodingLatin1);
  if (checkingSyntax) {
    // A set only parses what it is given: the syntax check costs a parse, not a compile.
    RE2::Set check(state->options, RE2::UNANCHORED);
    std::string error;
    if (check.Add(piece(expression), &error) < 0) panic(failure(state->owner, std::string(name), error));
  }
  Pattern p;
  p.state_ = std::move(state);
  p.name_ = std::string(name);
  return p;
}

void Pattern::skipSyntaxChecks() { checkingSyntax = false; }

const std::string& Pattern::expression() const {
  if (!state_) throw std::logic_error("a pattern was used before start-up built it");
  return state_->expression;
}

const RE2& Pattern::re() const {
  if (!state_) throw std::logic_error("a pattern was used before start-up built it");
  State& s = *state_;
  std::call_once(s.once, [&] {
    auto re = std::make_unique<const RE2>(piece(s.expression), s.options);
    // The syntax was checked at start-up or when the program was built; what is left is a program
    // too large for RE2's memory, or a bad expression whose check was skipped.
    if (!re->ok()) panic(failure(s.owner, name_, re->error()));
    s.re = std::move(re);
  });
  return *s.re;
}

}  // namespace velkin::base
