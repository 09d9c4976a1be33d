// A command-line flag set: one or two dashes, "=value" or the next word, booleans alone or with
// "=value", parsing that stops at the first non-flag word or after "--", failures returned as values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::flags {

// A flag's value. set() gives nullopt on success or the reason it refused the text.
class Value {
 public:
  virtual ~Value() = default;
  virtual std::optional<std::string> set(const std::string& text) = 0;
  virtual std::string str() const = 0;
  // A boolean flag may stand alone (meaning "true") and never takes the next word.
  virtual bool isBoolFlag() const { return false; }
};

struct Flag {
  std::string name;
  std::string usage;
  Value* value = nullptr;  // owned by the caller, or by the flag set for the typed helpers
};

struct ParseError {
  enum class Kind {
    Help,          // -h/-help/--h/--help (also "--help=x") when no such flag is defined
    Undefined,     // "flag provided but not defined: -NAME"
    MissingValue,  // "flag needs an argument: -NAME"
    InvalidValue,  // "invalid value \"V\" for flag -NAME: REASON" or "invalid boolean value \"V\" for -NAME: REASON"
    InvalidBool,   // "invalid boolean flag NAME: REASON"
    BadSyntax,     // "bad flag syntax: WORD"
  };
  Kind kind;
  std::string name;  // the flag name as written (without dashes); the word for BadSyntax
  std::string text;  // the failure text, in the forms above
};

class FlagSet {
 public:
  explicit FlagSet(std::string name);
  FlagSet(const FlagSet&) = delete;
  FlagSet& operator=(const FlagSet&) = delete;

  const std::string& name() const { return name_; }

  // Defines a flag over a value the caller keeps alive. Redefining a name is a programming error.
  void var(Value* value, std::string name, std::string usage);
  // Typed flags bound to a variable; binding keeps the variable's current value.
  void boolVar(bool* target, std::string name, std::string usage);
  void stringVar(std::string* target, std::string name, std::string usage);

  // Parses the words. On failure parsing stops at the fault; words parsed before it keep their
  // effect. The words left over (after the flags) are in args().
  [[nodiscard]] std::optional<ParseError> parse(const std::vector<std::string>& words);

  const std::vector<std::string>& args() const { return args_; }
  const Flag* lookup(std::string_view name) const;
  // Flags in definition order.
  const std::vector<Flag>& flags() const { return flags_; }
  // Names given on the command line, in the order first given.
  bool wasSet(std::string_view name) const;

 private:
  std::string name_;
  std::vector<Flag> flags_;
  std::vector<std::unique_ptr<Value>> owned_;
  std::vector<std::string> args_;
  std::vector<std::string> setNames_;
};

// Boolean text as the flag parser reads it: 1 t T TRUE true True / 0 f F FALSE false False.
std::optional<bool> parseBool(std::string_view text);
// A base-10 64-bit integer with an optional sign ("+" allowed), nothing else.
std::optional<int64_t> parseInt64(std::string_view text);
// A floating-point number: decimal or hexadecimal with optional sign, "inf"/"infinity"/"nan" in any
// case, no surrounding blanks; nullopt when malformed or out of range (overflow).
std::optional<double> parseFloat64(std::string_view text);

}  // namespace velkin::flags
