// Parses NUL-separated words with a flag set of every kind and checks that parsing never crashes,
// that the words left over are a suffix of the input and that failures have their documented forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "base/flags/flags.h"
#include "invariant.h"

using namespace velkin::flags;

namespace {

using velkin::fuzz::check;

// Empty until a valid text is set; a refused text leaves the value as it was. The reasons returned
// by this and the other value classes must also be listed in knownReason, or the fuzzer reports a
// correct failure text as wrong.
class LevelValue : public Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    if (text != "low" && text != "high") return std::string("want low or high");
    value_ = text;
    return std::nullopt;
  }
  std::string str() const override { return value_; }

 private:
  std::string value_;
};

// Passes its text through parseInt64, so arbitrary words reach the integer parser by way of a flag
// as well as directly at the end of the run.
class CountValue : public Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    auto v = parseInt64(text);
    if (!v) return std::string("parse error");
    value_ = *v;
    return std::nullopt;
  }
  std::string str() const override { return std::to_string(value_); }

 private:
  int64_t value_ = 0;
};

// The same for parseFloat64, with a reason of its own so that its failures differ from those of
// the count.
class RatioValue : public Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    auto v = parseFloat64(text);
    if (!v) return std::string("not a number");
    value_ = *v;
    return std::nullopt;
  }
  std::string str() const override { return std::to_string(value_); }

 private:
  double value_ = 0;
};

// A boolean that accepts only "true" as given alone, so both boolean failure forms occur.
class StrictBool : public Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    // Refused before parseBool sees it, while the other spellings that parseBool takes still go
    // through.
    if (text == "true") return std::string("locked");
    auto v = parseBool(text);
    if (!v) return std::string("parse error");
    value_ = *v;
    return std::nullopt;
  }
  std::string str() const override { return value_ ? "true" : "false"; }
  // The checks below read this to decide which failure kinds and wording a flag may have.
  bool isBoolFlag() const override { return true; }

 private:
  bool value_ = false;
};

// compare clips its range to the length of s, so a text shorter than the prefix is unequal rather
// than an error.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Reads a double-quoted text with the escapes the failure texts use; false when malformed.
bool unquote(const std::string& s, size_t& pos, std::string& out) {
  // On success pos ends just past the closing quote, where the caller goes on reading. Decoded
  // bytes are appended to out, which is not cleared here; after a failure both may be partly
  // advanced.
  if (pos >= s.size() || s[pos] != '"') return false;
  ++pos;
  // Takes exactly the given number of digits, lowercase only; eight of them still fit in 32 bits.
  const auto hexValue = [&](size_t digits, uint32_t& v) {
    v = 0;
    for (size_t k = 0; k < digits; ++k, ++pos) {
      if (pos >= s.size()) return false;
      const char c = s[pos];
      if (c >= '0' && c <= '9') v = v * 16 + static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v = v * 16 + static_cast<uint32_t>(c - 'a' + 10);
      else return false;
    }
    return true;
  };
  while (pos < s.size()) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c < 0x20 || c == 0x7f) return false;  // control bytes are always escaped
    // Bytes from 0x80 up are copied unchanged, so UTF-8 sequences pass through whole.
    if (c != '\\') {
      out += static_cast<char>(c);
      ++pos;
      continue;
    }
    if (++pos >= s.size()) return false;
    const char e = s[pos++];
    uint32_t v = 0;
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'x':
        // Stands for one raw byte, not a code point: \xff gives the single byte 0xFF, so values
        // that are not valid UTF-8 can be compared with the input word.
        if (!hexValue(2, v)) return false;
        out += static_cast<char>(v);
        break;
      case 'u':
      case 'U':
        if (!hexValue(e == 'u' ? 4 : 8, v) || v > 0x10FFFF) return false;
        if (v < 0x80) {
          out += static_cast<char>(v);
        } else if (v < 0x800) {
          // Code points are written back as UTF-8. U+00AD: 0xAD >> 6 is 2, giving 0xC2, and its
          // low six bits 0x2D give 0xAD.
          out += static_cast<char>(0xC0 | (v >> 6));
          out += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
          // Three bytes: U+200B becomes 0xE2 0x80 0x8B.
          out += static_cast<char>(0xE0 | (v >> 12));
          out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (v & 0x3F));
        } else {
          out += static_cast<char>(0xF0 | (v >> 18));
          out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
          out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (v & 0x3F));
        }
        break;
      default:
        return false;
    }
  }
  // The text ended before a closing quote.
  return false;
}

// Exactly the reasons that the four value classes above return.
bool knownReason(const std::string& r) {
  return r == "parse error" || r == "want low or high" || r == "locked" || r == "not a number";
}

bool plainAscii(const std::string& s) {
  for (char c : s) {
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7e).
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the patterns are compiled once and not for every input.
  static const RE2 undefinedPattern("^flag provided but not defined: -+(.+)$");
  static const RE2 missingPattern("^flag needs an argument: -+(.+)$");
  static const RE2 invalidPattern("^invalid .* for (?:flag )?-+([A-Za-z0-9-]+): [^\"]*$");

  // Each NUL ends a word and the rest forms the last one, so n NULs give n + 1 words: "a", NUL,
  // NUL, "b" gives "a", "" and "b". Empty input gives one empty word.
  std::vector<std::string> words;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  words.push_back(current);

  // Targets and values are created anew for each input, so no result depends on an earlier one.
  // They are declared before the set, which is given their addresses, and so outlive it.
  bool json = false;
  bool pretty = true;
  std::string endpoint = "preset";
  std::string name;
  LevelValue level;
  CountValue count;
  RatioValue ratio;
  StrictBool strict;
  FlagSet set("fuzz");
  set.boolVar(&json, "json", "");
  set.boolVar(&pretty, "pretty", "");
  set.stringVar(&endpoint, "endpoint", "");
  set.stringVar(&name, "name", "");
  set.var(&level, "level", "");
  set.var(&count, "count", "");
  set.var(&ratio, "ratio", "");
  set.var(&strict, "strict", "");

  const auto err = set.parse(words);
  const auto& args = set.args();
  // Comes before the subtraction, which would wrap around if args were the longer list.
  check(args.size() <= words.size(), "more args than words");
  const size_t consumed = words.size() - args.size();
  for (size_t i = 0; i < args.size(); ++i) check(args[i] == words[consumed + i], "args not a suffix of the words");

  if (!err) {
    // Leftover words without a failure need a cause: the first is no flag ("", "-" or "x"), or the
    // word before it is "--". For "-json", "--", "-x", two words are consumed and words[1] is
    // "--".
    if (!args.empty()) {
      const std::string& first = args.front();
      const bool stopWord = first.size() < 2 || first[0] != '-';
      const bool afterDashes = consumed > 0 && words[consumed - 1] == "--";
      check(stopWord || afterDashes, "parsing stopped early without a failure");
    }
  } else {
    const std::string& text = err->text;
    const std::string& n = err->name;
    const Flag* flag = set.lookup(n);
    switch (err->kind) {
      case ParseError::Kind::Help:
        check((n == "h" || n == "help") && flag == nullptr, "help for a defined flag");
        check(text == "flag: help requested", "help text");
        break;
      case ParseError::Kind::Undefined:
        check(flag == nullptr && !n.empty(), "undefined flag that is defined");
        check(text == "flag provided but not defined: -" + n, "undefined text");
        // In RE2 a dot matches neither a newline nor invalid UTF-8, so an arbitrary name can miss
        // the pattern although its text is right. The kinds below need no such guard, as their
        // names belong to defined flags.
        if (plainAscii(n)) check(RE2::FullMatch(text, undefinedPattern), "undefined pattern");
        break;
      case ParseError::Kind::MissingValue:
        // Args must be empty: a value is missing only when the flag was the last word.
        check(flag != nullptr && !flag->value->isBoolFlag() && args.empty(), "missing value");
        check(text == "flag needs an argument: -" + n, "missing value text");
        check(RE2::FullMatch(text, missingPattern), "missing value pattern");
        break;
      case ParseError::Kind::InvalidValue: {
        // consumed > 0 also covers the read of words[consumed - 1] below.
        check(flag != nullptr && consumed > 0, "invalid value of an unknown flag");
        const bool boolean = flag->value->isBoolFlag();
        const std::string prefix = boolean ? "invalid boolean value " : "invalid value ";
        check(startsWith(text, prefix), "invalid value prefix");
        size_t pos = prefix.size();
        std::string value;
        // Moves pos past the quoted value, so the wording after it is compared from there.
        check(unquote(text, pos, value), "invalid value quoting");
        const std::string middle = (boolean ? " for -" : " for flag -") + n + ": ";
        check(text.compare(pos, middle.size(), middle) == 0, "invalid value middle");
        check(knownReason(text.substr(pos + middle.size())), "invalid value reason");
        const std::string& last = words[consumed - 1];
        // The first '=' splits the word: "-level=a=b" has the value "a=b". Without one, the value
        // must be the whole last word, as in "-level" "mid", a form not accepted for booleans.
        const size_t eq = last.find('=');
        const bool fromEquals = eq != std::string::npos && value == last.substr(eq + 1);
        check(fromEquals || (!boolean && value == last), "quoted value is not the given value");
        check(RE2::FullMatch(text, invalidPattern), "invalid value pattern");
        break;
      }
      case ParseError::Kind::InvalidBool:
        // This form quotes no value, so the reason follows the flag's name directly.
        check(flag != nullptr && flag->value->isBoolFlag(), "invalid boolean of a non-boolean");
        check(startsWith(text, "invalid boolean flag " + n + ": "), "invalid boolean text");
        check(knownReason(text.substr(("invalid boolean flag " + n + ": ").size())), "invalid boolean reason");
        break;
      case ParseError::Kind::BadSyntax:
        // Unlike an invalid value, the malformed word stays at the front of args, and the
        // failure's name is that whole word, dashes included.
        check(!args.empty() && args.front() == n, "bad syntax word consumed");
        check(startsWith(n, "---") || startsWith(n, "-=") || startsWith(n, "--="), "bad syntax form");
        check(text == "bad flag syntax: " + n, "bad syntax text");
        break;
    }
  }

  // The number parsers must not crash on any word, and every integer is also a number.
  for (const std::string& word : words) {
    (void)parseBool(word);
    if (auto i = parseInt64(word)) {
      auto d = parseFloat64(word);
      check(d.has_value(), "an integer that is not a number");
      // Beyond 2^53 both sides must round alike: 9007199254740993 becomes 9007199254740992 either
      // way.
      check(static_cast<double>(*i) == *d, "integer and number disagree");
    } else {
      (void)parseFloat64(word);
    }
  }
  return 0;
}
