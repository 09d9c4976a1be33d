/*
 * Checks the flag set and the text parsers through their public functions. One table covers most
 * of the parsing rules: a row's words go through one parse() on a new Fixture, and the bound
 * variables (rendered as a line by state()), the leftover words and the failure are compared with
 * the row. Shorter tests take what a row can't show, such as wasSet(), a second parse on the same
 * set, user-defined help flags and names refused at definition. The last three feed good and bad
 * text to the parsers, where a refusal is nullopt and not an exception.
 */
#include "base/flags/flags.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace velkin::flags {
namespace {

using Kind = ParseError::Kind;
using Words = std::vector<std::string>;

// Accepts "low" or "high" and remembers every value it was given.
class LevelValue : public Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    // The refusal comes before given is touched, so a refused word leaves state() as it was. The
    // returned reason ends up at the tail of the failure text.
    if (text != "low" && text != "high") return std::string("want low or high");
    // Joined with commas so that the table can tell repeated sets from one: low, high, low gives
    // "low,high,low", not just the last value.
    given += given.empty() ? text : "," + text;
    return std::nullopt;
  }
  std::string str() const override { return given; }
  std::string given;
};

// A boolean that refuses everything.
class LockedValue : public Value {
 public:
  // Refusing every text lets the table reach both boolean failures: "-locked" alone must give
  // InvalidBool, and "--locked=1" InvalidValue.
  std::optional<std::string> set(const std::string&) override { return std::string("locked"); }
  std::string str() const override { return "false"; }
  // Without this, "-locked" as the last word would fail as MissingValue and set() would not be
  // asked.
  bool isBoolFlag() const override { return true; }
};

// One flag of each sort, bound to members of the same object. The FlagSet can't be copied, so
// neither can a Fixture, and the bindings can't end up pointing into another one. The set is
// declared last and so is destroyed before the values it refers to.
struct Fixture {
  bool json = false;
  bool pretty = false;
  // Not empty at the start, so that "-endpoint=", which stores an empty string, shows up in
  // state().
  std::string endpoint = "none";
  LevelValue level;
  LockedValue locked;
  FlagSet set{"test"};

  Fixture() {
    set.boolVar(&json, "json", "json output");
    set.boolVar(&pretty, "pretty", "indent");
    set.stringVar(&endpoint, "endpoint", "where");
    set.var(&level, "level", "how much");
    set.var(&locked, "locked", "never settable");
  }
  // The bound variables on one line, so a row can also prove that the flags it does not name
  // stayed untouched. The locked flag is left out because it has nothing that could change.
  std::string state() const {
    return std::string("json=") + (json ? "1" : "0") + " pretty=" + (pretty ? "1" : "0") + " endpoint=" + endpoint +
           " level=" + level.given;
  }
};

struct ParseCase {
  Words words;
  std::string state;  // after parsing
  Words args;
  // Empty means the parse must succeed; name and text are then not compared.
  std::optional<Kind> kind = std::nullopt;
  std::string name = "";
  std::string text = "";
};

// What state() gives for an untouched Fixture. Rows that must change nothing expect it, and so
// does the row where "-json=false" undoes "-json".
const std::string initial = "json=0 pretty=0 endpoint=none level=";

TEST(FlagsParse, Table) {
  // The args column shows what was consumed. An undefined or refused flag is gone from it, so
  // "-json", "--nope=1", "x" leaves only "x", while a word with bad syntax is still there as the
  // first leftover. In quoted values, control characters and bytes that form no valid UTF-8 come
  // out escaped, while a printable character such as c3 a9 stays as it is.
  const std::vector<ParseCase> cases = {
      {{}, initial, {}},
      // one or two dashes
      {{"-json"}, "json=1 pretty=0 endpoint=none level=", {}},
      {{"--json"}, "json=1 pretty=0 endpoint=none level=", {}},
      {{"-endpoint", "x", "rest"}, "json=0 pretty=0 endpoint=x level=", {"rest"}},
      {{"--endpoint", "x"}, "json=0 pretty=0 endpoint=x level=", {}},
      // the value starts after the first "="
      {{"--endpoint=x=y"}, "json=0 pretty=0 endpoint=x=y level=", {}},
      {{"-endpoint="}, "json=0 pretty=0 endpoint= level=", {}},
      // a non-boolean takes the next word whatever it is
      {{"--endpoint", "--pretty"}, "json=0 pretty=0 endpoint=--pretty level=", {}},
      {{"-endpoint", "-", "x"}, "json=0 pretty=0 endpoint=- level=", {"x"}},
      {{"-endpoint", "--", "-json"}, "json=1 pretty=0 endpoint=-- level=", {}},
      // "--" is consumed and stops parsing
      {{"--", "-json"}, initial, {"-json"}},
      {{"-json", "--", "--", "x"}, "json=1 pretty=0 endpoint=none level=", {"--", "x"}},
      // a lone "-" and the first non-flag word stop parsing
      {{"-", "-json"}, initial, {"-", "-json"}},
      {{"-json", "file", "-pretty"}, "json=1 pretty=0 endpoint=none level=", {"file", "-pretty"}},
      {{"", "-json"}, initial, {"", "-json"}},
      {{"x"}, initial, {"x"}},
      // booleans: alone, with "=v", never the next word
      {{"--json", "false"}, "json=1 pretty=0 endpoint=none level=", {"false"}},
      {{"-json", "-json=false"}, initial, {}},
      {{"-json=T", "-pretty=1"}, "json=1 pretty=1 endpoint=none level=", {}},
      {{"-json=yes", "x"}, initial, {"x"}, Kind::InvalidValue, "json", "invalid boolean value \"yes\" for -json: parse error"},
      {{"--json="}, initial, {}, Kind::InvalidValue, "json", "invalid boolean value \"\" for -json: parse error"},
      {{"-locked"}, initial, {}, Kind::InvalidBool, "locked", "invalid boolean flag locked: locked"},
      {{"--locked=1"}, initial, {}, Kind::InvalidValue, "locked", "invalid boolean value \"1\" for -locked: locked"},
      // missing value
      {{"-endpoint"}, initial, {}, Kind::MissingValue, "endpoint", "flag needs an argument: -endpoint"},
      {{"-json", "--endpoint"}, "json=1 pretty=0 endpoint=none level=", {}, Kind::MissingValue, "endpoint",
       "flag needs an argument: -endpoint"},
      // undefined flags: one dash, the name as written
      {{"-nope"}, initial, {}, Kind::Undefined, "nope", "flag provided but not defined: -nope"},
      {{"-json", "--nope=1", "x"}, "json=1 pretty=0 endpoint=none level=", {"x"}, Kind::Undefined, "nope",
       "flag provided but not defined: -nope"},
      {{"-5"}, initial, {}, Kind::Undefined, "5", "flag provided but not defined: -5"},
      {{"-JSON"}, initial, {}, Kind::Undefined, "JSON", "flag provided but not defined: -JSON"},
      // bad syntax: the word as given, not consumed
      {{"---x", "y"}, initial, {"---x", "y"}, Kind::BadSyntax, "---x", "bad flag syntax: ---x"},
      {{"-=x"}, initial, {"-=x"}, Kind::BadSyntax, "-=x", "bad flag syntax: -=x"},
      {{"--=x"}, initial, {"--=x"}, Kind::BadSyntax, "--=x", "bad flag syntax: --=x"},
      {{"-json", "---"}, "json=1 pretty=0 endpoint=none level=", {"---"}, Kind::BadSyntax, "---",
       "bad flag syntax: ---"},
      // help requests
      {{"-h"}, initial, {}, Kind::Help, "h", "flag: help requested"},
      {{"-help", "x"}, initial, {"x"}, Kind::Help, "help", "flag: help requested"},
      {{"--h"}, initial, {}, Kind::Help, "h", "flag: help requested"},
      {{"--help"}, initial, {}, Kind::Help, "help", "flag: help requested"},
      {{"-help=x"}, initial, {}, Kind::Help, "help", "flag: help requested"},
      {{"--help=x"}, initial, {}, Kind::Help, "help", "flag: help requested"},
      {{"-json", "-h"}, "json=1 pretty=0 endpoint=none level=", {}, Kind::Help, "h", "flag: help requested"},
      {{"-Help"}, initial, {}, Kind::Undefined, "Help", "flag provided but not defined: -Help"},
      // custom values and their refusals, quoted
      {{"-level", "low"}, "json=0 pretty=0 endpoint=none level=low", {}},
      {{"-level", "middle"}, initial, {}, Kind::InvalidValue, "level",
       "invalid value \"middle\" for flag -level: want low or high"},
      {{"--level=a\"b\\c\n\t"}, initial, {}, Kind::InvalidValue, "level",
       "invalid value \"a\\\"b\\\\c\\n\\t\" for flag -level: want low or high"},
      {{"-level", "\x01\x7f\a\b\f\r\v"}, initial, {}, Kind::InvalidValue, "level",
       "invalid value \"\\x01\\x7f\\a\\b\\f\\r\\v\" for flag -level: want low or high"},
      {{"-level", "\xff\xc3\xa9\xc2\xa0\xf3\xa0\x80\x81\xed\xa0\x80 \xe2\x82"}, initial, {}, Kind::InvalidValue, "level",
       "invalid value \"\\xff\xc3\xa9\\u00a0\\U000e0001\\xed\\xa0\\x80 \\xe2\\x82\" for flag -level: want low or high"},
      {{"-level", "\xc0\xaf\xf4\x90\x80\x80\xe4\xb8\xad"}, initial, {}, Kind::InvalidValue, "level",
       "invalid value \"\\xc0\\xaf\\xf4\\x90\\x80\\x80\xe4\xb8\xad\" for flag -level: want low or high"},
      // repeating a flag sets it again
      {{"-endpoint", "a", "-endpoint=b"}, "json=0 pretty=0 endpoint=b level=", {}},
      {{"-level=low", "--level", "high", "-level", "low"}, "json=0 pretty=0 endpoint=none level=low,high,low", {}},
      // parsing stops at the first failure; earlier words keep their effect
      {{"-pretty", "-level", "bad", "-json"}, "json=0 pretty=1 endpoint=none level=", {"-json"}, Kind::InvalidValue,
       "level", "invalid value \"bad\" for flag -level: want low or high"},
      {{"-endpoint=e", "-level=low", "-nope", "-json"}, "json=0 pretty=0 endpoint=e level=low", {"-json"},
       Kind::Undefined, "nope", "flag provided but not defined: -nope"},
  };
  for (const ParseCase& c : cases) {
    std::string label;
    // The brackets keep the word boundaries visible in the trace: an empty word shows as "[]".
    for (const auto& w : c.words) label += "[" + w + "]";
    SCOPED_TRACE(label);
    // New for each row, because parse() writes into the variables and level keeps every value it
    // accepted.
    Fixture f;
    auto err = f.set.parse(c.words);
    // Checked for failing rows too, since words before the fault must keep their effect.
    EXPECT_EQ(f.state(), c.state);
    EXPECT_EQ(f.set.args(), c.args);
    // A mismatch ends the whole test here, rows not yet run included. That keeps *c.kind below
    // from being read when it is empty.
    ASSERT_EQ(err.has_value(), c.kind.has_value());
    if (err) {
      EXPECT_EQ(err->kind, *c.kind);
      EXPECT_EQ(err->name, c.name);
      EXPECT_EQ(err->text, c.text);
    }
  }
}

TEST(FlagsParse, WasSetOnlyAfterSuccess) {
  Fixture f;
  // The value for level is refused after json and endpoint were accepted, so those two must count
  // as set while level must not, although it was named.
  EXPECT_FALSE(f.set.parse({"-json", "-endpoint=x", "-level", "bad"}) == std::nullopt);
  EXPECT_TRUE(f.set.wasSet("json"));
  EXPECT_TRUE(f.set.wasSet("endpoint"));
  EXPECT_FALSE(f.set.wasSet("level"));
  EXPECT_FALSE(f.set.wasSet("pretty"));
  EXPECT_FALSE(f.set.wasSet("nope"));

  Fixture g;
  // An empty value is still a value given: wasSet() is what tells "--endpoint=" from a variable
  // that was empty all along.
  EXPECT_EQ(g.set.parse({"--endpoint="}), std::nullopt);
  EXPECT_TRUE(g.set.wasSet("endpoint"));
  EXPECT_EQ(g.endpoint, "");
}

TEST(FlagsParse, DefinedHelpFlagsAreOrdinary) {
  bool h = false;
  std::string help = "unset";
  FlagSet set("cmd");
  set.boolVar(&h, "h", "");
  set.stringVar(&help, "help", "");
  // Once defined, both names lose their special meaning: "-h" sets its boolean, "--help" takes "x"
  // as its value, and "rest" is left over.
  EXPECT_EQ(set.parse({"-h", "--help", "x", "rest"}), std::nullopt);
  EXPECT_TRUE(h);
  EXPECT_EQ(help, "x");
  EXPECT_EQ(set.args(), Words{"rest"});

  // The last word has no next word to take, so this is MissingValue and not a help request. The
  // "x" from the first parse does not serve as a value here.
  auto err = set.parse({"-help"});
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->kind, Kind::MissingValue);
  EXPECT_EQ(err->text, "flag needs an argument: -help");

  // Only one of the two defined: the other is still a help request.
  bool hOnly = false;
  FlagSet other("cmd");
  other.boolVar(&hOnly, "h", "");
  err = other.parse({"-h", "--help=x"});
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->kind, Kind::Help);
  EXPECT_EQ(err->name, "help");
  // "-h" was applied before "--help=x" ended the parse, so its effect stays although parse()
  // failed.
  EXPECT_TRUE(hOnly);
}

TEST(FlagsSet, BindingKeepsValuesAndLookup) {
  bool on = true;
  std::string text = "preset";
  FlagSet set("cmd");
  set.boolVar(&on, "on", "switch");
  set.stringVar(&text, "text", "words");
  // Defining a flag must not write to its variable, which is how a preset serves as the default.
  EXPECT_TRUE(on);
  EXPECT_EQ(text, "preset");
  EXPECT_EQ(set.name(), "cmd");

  const Flag* flag = set.lookup("text");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->usage, "words");
  EXPECT_EQ(flag->value->str(), "preset");
  EXPECT_FALSE(flag->value->isBoolFlag());
  ASSERT_NE(set.lookup("on"), nullptr);
  EXPECT_EQ(set.lookup("on")->value->str(), "true");
  EXPECT_TRUE(set.lookup("on")->value->isBoolFlag());
  EXPECT_EQ(set.lookup("missing"), nullptr);

  ASSERT_EQ(set.flags().size(), 2u);
  EXPECT_EQ(set.flags()[0].name, "on");
  EXPECT_EQ(set.flags()[1].name, "text");

  // The "=" is needed for the boolean: "-on", "false" would set on to true and stop at "false" as
  // the first non-flag word.
  EXPECT_EQ(set.parse({"-on=false", "-text", "new"}), std::nullopt);
  EXPECT_FALSE(on);
  EXPECT_EQ(text, "new");
  // The Value follows the bound variable: str() gave "true" before the parse and gives "false"
  // after it.
  EXPECT_EQ(set.lookup("on")->value->str(), "false");
}

TEST(FlagsSet, RefusesRedefinitionAndUnusableNames) {
  bool b = false;
  FlagSet set("cmd");
  set.boolVar(&b, "b", "");
  // A refused definition must leave nothing behind, which the count of one at the end proves. The
  // other three names could not be reached from the command line: "-" followed by an empty name is
  // a plain word, "--x" reads as the flag x, and "-a=b" as the flag a with the value b.
  EXPECT_THROW(set.boolVar(&b, "b", ""), std::logic_error);
  EXPECT_THROW(set.boolVar(&b, "", ""), std::logic_error);
  EXPECT_THROW(set.boolVar(&b, "-x", ""), std::logic_error);
  EXPECT_THROW(set.boolVar(&b, "a=b", ""), std::logic_error);
  EXPECT_EQ(set.flags().size(), 1u);
}

TEST(FlagsNumbers, ParseBool) {
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"}) EXPECT_EQ(parseBool(yes), true) << yes;
  // The optional itself is compared with false, so a refusal does not pass for a parsed false: an
  // empty optional is not equal to false.
  for (const char* no : {"0", "f", "F", "FALSE", "false", "False"}) EXPECT_EQ(parseBool(no), false) << no;
  // Case is not folded, so "tRUE" fails where "TRUE" passes. Blanks are not trimmed, and "01"
  // fails although its value would be 1.
  for (const char* bad : {"", "yes", "no", "on", "tRUE", "TRue", "fALSE", " true", "true ", "2", "01", "tr"}) {
    EXPECT_EQ(parseBool(bad), std::nullopt) << bad;
  }
}

TEST(FlagsNumbers, ParseInt64) {
  // Leading zeros stay decimal, so "007" is 7. Both ends of the range are here because the
  // minimum's magnitude, 9223372036854775808, is one more than the maximum: a parser that reads
  // the digits as int64_t and negates afterwards would refuse it.
  const std::vector<std::pair<const char*, int64_t>> good = {
      {"0", 0},
      {"+0", 0},
      {"-0", 0},
      {"7", 7},
      {"007", 7},
      {"+42", 42},
      {"-42", -42},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"+9223372036854775807", std::numeric_limits<int64_t>::max()},
  };
  for (const auto& [text, want] : good) EXPECT_EQ(parseInt64(text), want) << text;
  // One past each end must be refused, not wrapped or clamped. "+-1" catches a parser that strips
  // the plus and hands the rest to std::from_chars, which takes a minus itself. The last text is a
  // digit outside ASCII.
  for (const char* bad : {"", "+", "-", "++1", "+-1", "9223372036854775808", "-9223372036854775809",
                          "99999999999999999999", "1_000", "0x10", " 1", "1 ", "1.0", "1e3", "١"}) {
    EXPECT_EQ(parseInt64(bad), std::nullopt) << bad;
  }
}

TEST(FlagsNumbers, ParseFloat64) {
  const double inf = std::numeric_limits<double>::infinity();
  // In hexadecimal "e" is a digit, so "0x1e1p0" is 0x1e1 = 481, and the exponent after "p" is a
  // power of two: "0x1.8p1" is 1.5 * 2 = 3. "3e-324" is about 0.6 of the smallest denormal and
  // rounds up to it, as does "0x1.8p-1075" at 0.75 of it.
  const std::vector<std::pair<const char*, double>> good = {
      {"0", 0},
      {"+1", 1},
      {"-1.5", -1.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1e+3", 1000},
      {"1e-3", 0.001},
      {"00012.50", 12.5},
      {"0.1", 0.1},
      {"0x1p-2", 0.25},
      {"0x1.8p1", 3},
      {"0X1P4", 16},
      {"0x1.p1", 2},
      {"-0x.8p1", -1},
      {"0xAbp0", 171},
      {"0x1e1p0", 481},
      {"1_000.5", 1000.5},
      {"1e1_0", 1e10},
      {"0x_1p0", 1},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"3e-324", std::numeric_limits<double>::denorm_min()},
      {"0x1.8p-1075", std::numeric_limits<double>::denorm_min()},
      {"0e999999999999999999999", 0},
      {"inf", inf},
      {"+Inf", inf},
      {"-inf", -inf},
      {"infinity", inf},
      {"INFINITY", inf},
      {"-Infinity", -inf},
  };
  // Compared exactly, so the parser must round to the nearest double; coming close is not enough.
  for (const auto& [text, want] : good) EXPECT_EQ(parseFloat64(text), want) << text;

  // Underflow gives zero with the sign kept, not a failure.
  for (const char* tiny : {"1e-400", "2e-324", "0x1p-1075", "1e-99999999999999999999", "0.0000001e-320"}) {
    // "2e-324" is less than half the smallest denormal (about 4.9e-324) and rounds to zero.
    // "0x1p-1075" is exactly half and goes to the even neighbour, which is zero too.
    auto v = parseFloat64(tiny);
    ASSERT_TRUE(v.has_value()) << tiny;
    EXPECT_EQ(*v, 0) << tiny;
    EXPECT_FALSE(std::signbit(*v)) << tiny;
  }
  auto negTiny = parseFloat64("-1e-400");
  ASSERT_TRUE(negTiny.has_value());
  EXPECT_EQ(*negTiny, 0);
  // -0.0 compares equal to 0, so only signbit shows that the minus survived.
  EXPECT_TRUE(std::signbit(*negTiny));
  // A result between zero and min(), the smallest normal double, is still a valid number. strtod
  // may report ERANGE for one, so a parser that takes ERANGE alone as failure would refuse it.
  auto sub = parseFloat64("1e-320");
  ASSERT_TRUE(sub.has_value());
  EXPECT_GT(*sub, 0);
  EXPECT_LT(*sub, std::numeric_limits<double>::min());

  for (const char* nan : {"nan", "NaN", "NAN"}) {
    auto v = parseFloat64(nan);
    ASSERT_TRUE(v.has_value()) << nan;
    // A NaN is unequal to everything, itself included, so EXPECT_EQ can't serve here.
    EXPECT_TRUE(std::isnan(*v)) << nan;
  }

  // A hexadecimal number needs its "p" exponent, so "0x1" and "0x1.8" fail.
  // "0x1.fffffffffffff8p1023" lies halfway between max() and 2^1024 and rounds up, which is
  // overflow. A sign is refused before "nan" though allowed before "inf", and an underscore may
  // not lead, trail, double or touch a point, sign or exponent letter.
  for (const char* bad : {"", "+", "-", ".", "e3", ".e3", "1e", "1e+", "1e-", "1.5.2", "1..5", "0x1", "0x1.8", "0x",
                          "0x.p1", "0xp1", "0x1p", "0x1g", " 1", "1 ", "\t1", "1\n", "1,5", "1f", "0b101", "0o7",
                          "١", "1e400", "-1e400", "1.8e308", "0x1p1024", "0x1.fffffffffffff8p1023",
                          "1e99999999999999999999", "+nan", "-nan", "nanx", "infin", "infx", "+-1", "--1", "_1",
                          "1_", "1__0", "1_.5", "1._5", "1.5_", "1e_3", "1e3_", "0x1p_1", "-_1", "0x1_p0"}) {
    EXPECT_EQ(parseFloat64(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace velkin::flags
