// A regular expression checked once, at start-up, compiled when it is first matched, and then only
// matched. Every table that checks text with a pattern holds one of these.
#pragma once

#include <re2/re2.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace velkin::base {

class Pattern {
 public:
  enum class Encoding { utf8, latin1 };

  // An empty pattern: matching it is a programming fault (it was used before start-up built it).
  Pattern() = default;

  // Checks the expression's syntax; a bad one panics with "<owner>: the <name> pattern: <error>".
  // The program is compiled on the first match, so a start pays only for the patterns it uses.
  static Pattern compile(std::string_view owner, std::string_view name, std::string_view expression,
                         Encoding encoding = Encoding::utf8);

  // For a program whose expressions were all checked when it was built (the build runs its start-up
  // with the checks): from now on compile keeps an expression without parsing it, and a bad one
  // panics with the same text at its first match. Call it before any pattern is compiled.
  static void skipSyntaxChecks();

  bool built() const { return state_ != nullptr; }
  const std::string& name() const { return name_; }
  const std::string& expression() const;

  // The whole text matches.
  bool matchesWhole(std::string_view text) const { return RE2::FullMatch(piece(text), re()); }
  // Some part of the text matches (anchors in the expression still hold).
  bool matchesPart(std::string_view text) const { return RE2::PartialMatch(piece(text), re()); }

  // As matchesWhole and matchesPart, filling the captures (std::string*, re2::StringPiece*, numbers).
  template <typename... Captures>
  bool captureWhole(std::string_view text, Captures*... captures) const {
    return RE2::FullMatch(piece(text), re(), captures...);
  }
  template <typename... Captures>
  bool capturePart(std::string_view text, Captures*... captures) const {
    return RE2::PartialMatch(piece(text), re(), captures...);
  }

  // The compiled expression, for scanning loops that need RE2's own interface.
  const RE2& re() const;

 private:
  struct State;
  static re2::StringPiece piece(std::string_view text) { return {text.data(), text.size()}; }
  std::shared_ptr<State> state_;
  std::string name_;
};

}  // namespace velkin::base
