#include "base/text/pattern.h"

#include <stdexcept>

#include "base/panic/panic.h"

namespace velkin::base {

Pattern Pattern::compile(std::string_view owner, std::string_view name, std::string_view expression,
                         Encoding encoding) {
  RE2::Options options;
  options.set_log_errors(false);
  if (encoding == Encoding::latin1) options.set_encoding(RE2::Options::EncodingLatin1);
  auto re = std::make_shared<const RE2>(piece(expression), options);
  if (!re->ok()) panic(std::string(owner) + ": the " + std::string(name) + " pattern: " + re->error());
  Pattern p;
  p.re_ = std::move(re);
  p.name_ = std::string(name);
  return p;
}

const std::string& Pattern::expression() const { return re().pattern(); }

const RE2& Pattern::re() const {
  if (!re_) throw std::logic_error("a pattern was used before start-up built it");
  return *re_;
}

}  // namespace velkin::base
