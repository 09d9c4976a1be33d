/*
 * Keeps a set of named flags, fills them from command line words, and converts text to booleans,
 * integers and floating point numbers. Each flag refers to a Value, and parse finds the flag by
 * name, hands the text to Value::set and records the name for wasSet. Flags must be registered
 * before parse, which treats an unknown name as an error. Values are written as the words are
 * read, so flags ahead of a faulty word keep their new values. The converters report unusable text
 * as an empty optional rather than by throwing.
 */
#include "base/flags/flags.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/text/text.h"

namespace velkin::flags {

namespace {

constexpr std::string_view parseErrorReason = "parse error";

// Writes through to a variable owned by the caller, which must outlive the flag. Whatever it holds
// before parsing serves as the default.
class BoolValue final : public Value {
 public:
  explicit BoolValue(bool* target) : target_(target) {}
  std::optional<std::string> set(const std::string& text) override {
    auto parsed = parseBool(text);
    // Returns before the write, so the target keeps its earlier value when the text is refused.
    if (!parsed) return std::string(parseErrorReason);
    *target_ = *parsed;
    return std::nullopt;
  }
  std::string str() const override { return *target_ ? "true" : "false"; }
  bool isBoolFlag() const override { return true; }

 private:
  bool* target_;
};

class StringValue final : public Value {
 public:
  explicit StringValue(std::string* target) : target_(target) {}
  std::optional<std::string> set(const std::string& text) override {
    *target_ = text;
    return std::nullopt;
  }
  std::string str() const override { return *target_; }

 private:
  std::string* target_;
};

ParseError failure(ParseError::Kind kind, std::string name, std::string text) {
  return ParseError{kind, std::move(name), std::move(text)};
}

}  // namespace

FlagSet::FlagSet(std::string name) : name_(std::move(name)) {}

// The value is stored as a plain pointer and stays the caller's, so it must live as long as the
// set is used. Bad registrations are programming errors and throw, unlike bad command lines, which
// parse returns as a ParseError.
void FlagSet::var(Value* value, std::string name, std::string usage) {
  if (value == nullptr) throw std::logic_error("flag " + name + " has no value");
  // parse strips the dashes and cuts at the first '=', so such a name could never match: "-a=b"
  // looks up "a".
  if (name.empty() || name.front() == '-' || name.find('=') != std::string::npos) {
    throw std::logic_error("flag name " + text::quote(name) + " cannot be given on a command line");
  }
  if (lookup(name) != nullptr) throw std::logic_error(name_ + " flag redefined: " + name);
  flags_.push_back(Flag{std::move(name), std::move(usage), value});
}

void FlagSet::boolVar(bool* target, std::string name, std::string usage) {
  // owned_ keeps the adapter alive while the flag holds only its raw pointer. The adapter is a
  // separate heap object, so its address stays the same as owned_ grows.
  owned_.push_back(std::make_unique<BoolValue>(target));
  var(owned_.back().get(), std::move(name), std::move(usage));
}

void FlagSet::stringVar(std::string* target, std::string name, std::string usage) {
  owned_.push_back(std::make_unique<StringValue>(target));
  var(owned_.back().get(), std::move(name), std::move(usage));
}

const Flag* FlagSet::lookup(std::string_view name) const {
  for (const Flag& flag : flags_) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

// A name is recorded only after its value was accepted, so a flag whose set failed does not count
// as set by that attempt.
bool FlagSet::wasSet(std::string_view name) const {
  return std::find(setNames_.begin(), setNames_.end(), name) != setNames_.end();
}

// With a boolean v and a string out, the words "-v", "--out", "x", "rest" set v to true and out to
// "x", then stop at "rest", which alone goes to args_. One dash and two mean the same. Names
// recorded by an earlier call are not cleared here.
std::optional<ParseError> FlagSet::parse(const std::vector<std::string>& words) {
  using Kind = ParseError::Kind;
  size_t next = 0;
  // The words from `next` on are what is left, whichever way parsing ends.
  const auto finish = [&](std::optional<ParseError> result) {
    args_.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    return result;
  };

  while (next < words.size()) {
    const std::string& word = words[next];
    // An empty word, a lone "-" and a word without a dash all end the flags and stay in args_.
    if (word.size() < 2 || word[0] != '-') break;
    size_t dashes = 1;
    if (word[1] == '-') {
      dashes = 2;
      if (word.size() == 2) {  // "--" ends the flags
        ++next;
        break;
      }
    }
    std::string_view name = std::string_view(word).substr(dashes);
    // This check runs before next moves on, so a malformed word is still the first of args_. After
    // later errors the flag's own word is already consumed.
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return finish(failure(Kind::BadSyntax, word, "bad flag syntax: " + word));
    }
    ++next;

    std::optional<std::string> value;
    // Only the first '=' separates: "-o=a=b" gives o the value "a=b". "-o=" gives an empty value,
    // which is not the same as a missing one.
    if (size_t eq = name.find('='); eq != std::string_view::npos) {
      value = std::string(name.substr(eq + 1));
      name = name.substr(0, eq);
    }
    const std::string flagName(name);

    const Flag* flag = lookup(flagName);
    if (flag == nullptr) {
      // Help is reported only when no flag is registered under the name, so a program can define
      // its own "h" or "help".
      if (flagName == "h" || flagName == "help") {
        return finish(failure(Kind::Help, flagName, "flag: help requested"));
      }
      return finish(failure(Kind::Undefined, flagName, "flag provided but not defined: -" + flagName));
    }

    // A boolean flag never takes the following word: "-v false" sets v to true and then stops at
    // "false". Turning it off needs "-v=false".
    if (flag->value->isBoolFlag()) {
      if (value) {
        if (auto reason = flag->value->set(*value)) {
          return finish(failure(Kind::InvalidValue, flagName,
                                "invalid boolean value " + text::quote(*value) + " for -" + flagName + ": " + *reason));
        }
      } else if (auto reason = flag->value->set("true")) {
        return finish(failure(Kind::InvalidBool, flagName, "invalid boolean flag " + flagName + ": " + *reason));
      }
    } else {
      if (!value) {
        if (next == words.size()) {
          return finish(failure(Kind::MissingValue, flagName, "flag needs an argument: -" + flagName));
        }
        // The next word is taken whatever it looks like, so "-o -x" gives o the value "-x", and
        // even "--" is used as a value here.
        value = words[next++];
      }
      if (auto reason = flag->value->set(*value)) {
        return finish(failure(Kind::InvalidValue, flagName,
                              "invalid value " + text::quote(*value) + " for flag -" + flagName + ": " + *reason));
      }
    }
    // A repeated flag is set again each time, but its name is recorded once.
    if (!wasSet(flagName)) setNames_.push_back(flagName);
  }
  return finish(std::nullopt);
}

// Only these exact spellings count; "tRUE", "yes" and an empty text give no value.
std::optional<bool> parseBool(std::string_view text) {
  static constexpr std::string_view yes[] = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::string_view no[] = {"0", "f", "F", "FALSE", "false", "False"};
  if (std::find(std::begin(yes), std::end(yes), text) != std::end(yes)) return true;
  if (std::find(std::begin(no), std::end(no), text) != std::end(no)) return false;
  return std::nullopt;
}

std::optional<int64_t> parseInt64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative range reaches one further than the positive one: 2^63 against 2^63 - 1.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying. For 9223372036854775808 the last digit 8 allows a
    // magnitude up to 922337203685477579, but it is already 922337203685477580, so the number is
    // refused; with a minus sign the limit is one higher and it passes.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // 2^63 does not fit in int64_t, so the smallest value cannot be made by negating and is returned
  // directly.
  if (negative) return magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the common prefix of s and word (lower case), ignoring ASCII case.
size_t commonPrefixIgnoringCase(std::string_view s, std::string_view word) {
  size_t n = 0;
  while (n < s.size() && n < word.size() && lowerAscii(s[n]) == word[n]) ++n;
  return n;
}

// Underscores only between digits, or between a base prefix and a digit.
bool underscoresFit(std::string_view s) {
  // "1_000" and "0x_1f" fit, while "_1", "1__0", "1_" and "1_.5" do not.
  char saw = '^';  // ^ start, 0 digit or base prefix, _ underscore, ! anything else
  size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  bool hex = false;
  if (s.size() >= 2 && s[0] == '0' && (lowerAscii(s[1]) == 'b' || lowerAscii(s[1]) == 'o' || lowerAscii(s[1]) == 'x')) {
    i = 2;
    saw = '0';
    hex = lowerAscii(s[1]) == 'x';
  }
  for (; i < s.size(); ++i) {
    const char c = lowerAscii(s[i]);
    if ((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f')) {
      saw = '0';
      continue;
    }
    if (c == '_') {
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    if (saw == '_') return false;
    saw = '!';
  }
  return saw != '_';
}

}  // namespace

// Accepts the special words first, then checks the form by hand while copying the number into
// digits, and leaves the exact conversion to std::from_chars. Numbers too large are refused; those
// too small become zero.
std::optional<double> parseFloat64(std::string_view text) {
  if (text.empty()) return std::nullopt;

  // inf, infinity (either with a sign) and nan, in any case
  {
    std::string_view rest = text;
    bool negative = false;
    bool sign = false;
    if (rest[0] == '+' || rest[0] == '-') {
      negative = rest[0] == '-';
      sign = true;
      rest.remove_prefix(1);
    }
    const size_t inf = commonPrefixIgnoringCase(rest, "infinity");
    // The match must be the whole word "inf" or "infinity": "infin" shares 5 characters and "infx"
    // has one left over, so both fall through and are refused below.
    if ((inf == 3 || inf == 8) && inf == rest.size()) {
      return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (!sign && rest.size() == 3 && commonPrefixIgnoringCase(rest, "nan") == 3) {
      return std::numeric_limits<double>::quiet_NaN();
    }
  }

  // Check the form and gather the number without sign, prefix and underscores.
  size_t i = 0;
  bool negative = false;
  // The sign stays out of digits, since from_chars takes no leading plus, and is applied at the
  // end; "-0" thus gives negative zero.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  bool hex = false;
  // The prefix is skipped because from_chars does not accept "0x" in hexadecimal format. A bare
  // "0x" is not treated as a prefix and fails later at the unread 'x'.
  if (i + 2 < text.size() && text[i] == '0' && lowerAscii(text[i + 1]) == 'x') {
    hex = true;
    i += 2;
  }
  std::string digits;
  bool underscores = false;
  bool sawDot = false;
  bool sawDigits = false;
  // Approximate magnitude (the power of the base of the leading digit) for telling overflow from
  // underflow; saturates far beyond any double's range.
  constexpr int64_t far = int64_t{1} << 40;
  int64_t intDigits = 0;           // integer digits after leading zeros
  int64_t leadingFracZeros = 0;    // zeros after the point before the first non-zero digit
  bool sawNonZero = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const char lc = lowerAscii(c);
    if (c == '_') {
      underscores = true;
      continue;
    }
    if (c == '.') {
      // A second point stops the scan, and the unread rest makes the whole text fail.
      if (sawDot) break;
      sawDot = true;
      digits += '.';
      continue;
    }
    if ((c >= '0' && c <= '9') || (hex && lc >= 'a' && lc <= 'f')) {
      sawDigits = true;
      digits += c;
      if (c != '0') sawNonZero = true;
      if (!sawDot && sawNonZero) intDigits = std::min(intDigits + 1, far);
      if (sawDot && !sawNonZero) leadingFracZeros = std::min(leadingFracZeros + 1, far);
      continue;
    }
    break;
  }
  if (!sawDigits) return std::nullopt;

  int64_t exponent = 0;
  const char expChar = hex ? 'p' : 'e';
  if (i < text.size() && lowerAscii(text[i]) == expChar) {
    digits += expChar;
    ++i;
    if (i >= text.size()) return std::nullopt;
    bool expNegative = false;
    if (text[i] == '+' || text[i] == '-') {
      expNegative = text[i] == '-';
      if (expNegative) digits += '-';
      ++i;
    }
    // An exponent must start with a digit, so "1e+" and "1e_5" are refused.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '_'); ++i) {
      if (text[i] == '_') {
        underscores = true;
        continue;
      }
      digits += text[i];
      // The cap keeps a very long exponent from overflowing the integer. It affects only this
      // estimate; digits receives the exponent in full.
      exponent = std::min(exponent * 10 + (text[i] - '0'), far);
    }
    if (expNegative) exponent = -exponent;
  } else if (hex) {
    return std::nullopt;  // a hexadecimal mantissa needs a 'p' exponent
  }
  if (i != text.size()) return std::nullopt;
  // The underscores are no longer in digits, so their places are checked in the original text.
  if (underscores && !underscoresFit(text)) return std::nullopt;

  double result = 0;
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(first, last, result, hex ? std::chars_format::hex : std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small: the leading digit's power says which.
    const int64_t scale = hex ? 4 : 1;
    // "1e400" has one integer digit, giving 0 + 400, so it is too large. "0.001e-400" has two
    // zeros after the point, giving -3 - 400 = -403, so it becomes zero. A hexadecimal digit
    // counts as 4 because the 'p' exponent is a power of two.
    const int64_t magnitude = (intDigits > 0 ? (intDigits - 1) * scale : -(leadingFracZeros + 1) * scale) + exponent;
    if (magnitude >= 0) return std::nullopt;
    result = 0;
  } else if (ec != std::errc() || ptr != last) {
    return std::nullopt;
  }
  return negative ? -result : result;
}

}  // namespace velkin::flags
