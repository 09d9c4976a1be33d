/*
 * Pins down the behaviour of the JSON reader, the writer, compact() and the Value and Object
 * types, mainly through tables of inputs and exact expected results. The reading tests go through
 * parsed(), which reports a failed parse and hands back a null value, while the error tests call
 * parse() directly. The writing tests share one table, writeCases(), so that writeString(),
 * write() and encodedLength() are held to the same strings. Several tests cross the parts, for
 * instance by writing what was read, or by checking that compact() refuses the texts parse()
 * refuses.
 */
#include "base/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velkin::json {
namespace {

// U+FFFD in UTF-8: what the reader yields for an unpaired surrogate escape and for each byte that
// is not valid UTF-8.
const std::string fffd = "\xEF\xBF\xBD";

// For texts that should be valid. A failure is recorded with the reader's message but does not
// stop the test, which goes on with a null value.
Value parsed(std::string_view text) {
  Parsed p = parse(text);
  EXPECT_TRUE(p) << "text: " << text << " error: " << p.error.message;
  return p ? *p.value : Value();
}

TEST(JsonRead, KeepsNumbersAsWritten) {
  // The 30-digit integer does not fit an int64_t and 1e400 does not fit a double, so these pass
  // only while the reader keeps the source text and converts nothing.
  for (const char* text : {"0", "-0", "1.50", "1e3", "1E+03", "-12.5e-07", "0.0", "123456789012345678901234567890",
                           "1e400", "-0.000001"}) {
    Value v = parsed(text);
    ASSERT_TRUE(v.isNumber()) << text;
    EXPECT_EQ(v.asNumber().text, text);
    EXPECT_EQ(write(v), text);
  }
}

TEST(JsonRead, Literals) {
  EXPECT_EQ(parsed("true"), Value(true));
  EXPECT_EQ(parsed("false"), Value(false));
  EXPECT_TRUE(parsed(" null ").isNull());
  // White space is allowed around the value and also between the brackets of an empty array.
  EXPECT_EQ(parsed("\t\r\n [ ] \n"), Value(Array{}));
}

struct StringCase {
  std::string text;  // JSON text
  std::string want;  // decoded string
};

TEST(JsonRead, StringEscapes) {
  const std::vector<StringCase> cases = {
      {R"("plain")", "plain"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u00E9\u20ac")", "A\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
      {R"("\u0000")", std::string(1, '\0')},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D\uDE00!")", "\xF0\x9F\x98\x80!"},
      {R"("\ud83d")", fffd},
      {R"("\ud83dx")", fffd + "x"},
      {R"("\ud83d\u0041")", fffd + "A"},
      {R"("\ud83d\ud83d")", fffd + fffd},
      {R"("\ud83d\ud83d\ude00")", fffd + "\xF0\x9F\x98\x80"},
      {R"("\ude00")", fffd},
      {R"("\ude00\ud83d")", fffd + fffd},
      {R"("\ud83d\n")", fffd + "\n"},
      {"\"\x7f\"", "\x7f"},
      {"\"\xF0\x9F\x98\x80 \xE2\x82\xAC \xC3\xA9\"", "\xF0\x9F\x98\x80 \xE2\x82\xAC \xC3\xA9"},
  };
  for (const auto& c : cases) {
    Value v = parsed(c.text);
    ASSERT_TRUE(v.isString()) << c.text;
    EXPECT_EQ(v.asString(), c.want) << c.text;
  }
}

TEST(JsonRead, InvalidUTF8BecomesReplacementPerByte) {
  // One replacement stands for one bad byte, not for one bad sequence. The cut-short E2 82
  // therefore gives two, and the closing quote behind it still ends the string.
  const std::vector<StringCase> cases = {
      {"\"\xff\"", fffd},
      {"\"a\xc3\"", "a" + fffd},                        // cut short
      {"\"\xe2\x82\"", fffd + fffd},                    // cut short three-byte form
      {"\"\xc0\xaf\"", fffd + fffd},                    // overlong
      {"\"\xe0\x80\xaf\"", fffd + fffd + fffd},         // overlong
      {"\"\xed\xa0\x80\"", fffd + fffd + fffd},         // surrogate
      {"\"\xf4\x90\x80\x80\"", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\"\x80x\"", fffd + "x"},                        // stray continuation byte
      {"\"\xf4\x8f\xbf\xbf\"", "\xf4\x8f\xbf\xbf"},     // U+10FFFF is valid
  };
  for (const auto& c : cases) {
    Value v = parsed(c.text);
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(v.asString(), c.want);
  }
  // Keys too.
  Value o = parsed("{\"k\xff\":1}");
  EXPECT_TRUE(o.asObject().contains("k" + fffd));
}

// A text that must be refused, with the exact message and position.
struct ErrorCase {
  std::string text;
  std::string message;
  // Index of the offending byte, or the length of the text when the input ends too early.
  size_t offset;
};

TEST(JsonRead, Errors) {
  const std::vector<ErrorCase> cases = {
      {"", "unexpected end of JSON input", 0},
      {"  \n", "unexpected end of JSON input", 3},
      {"01", "invalid character '1' after top-level value", 1},
      {"+1", "invalid character '+' looking for beginning of value", 0},
      {".5", "invalid character '.' looking for beginning of value", 0},
      {"1.", "unexpected end of JSON input", 2},
      {"1.e5", "invalid character 'e' after decimal point in numeric literal", 2},
      {"-a", "invalid character 'a' in numeric literal", 1},
      {"-", "unexpected end of JSON input", 1},
      {"1e", "unexpected end of JSON input", 2},
      {"1e+", "unexpected end of JSON input", 3},
      {"1ex", "invalid character 'x' in exponent of numeric literal", 2},
      {"1e+x", "invalid character 'x' in exponent of numeric literal", 3},
      {"[01]", "invalid character '1' after array element", 2},
      {"[-01]", "invalid character '1' after array element", 3},
      {"{\"a\":00}", "invalid character '0' after object key:value pair", 6},
      {"1 2", "invalid character '2' after top-level value", 2},
      {"{} x", "invalid character 'x' after top-level value", 3},
      {"\"a\"\"b\"", "invalid character '\"' after top-level value", 3},
      {"1\f", "invalid character '\\f' after top-level value", 1},
      {"[1,]", "invalid character ']' looking for beginning of value", 3},
      {"[1 2]", "invalid character '2' after array element", 3},
      {"[1", "unexpected end of JSON input", 2},
      {"[", "unexpected end of JSON input", 1},
      {"{", "unexpected end of JSON input", 1},
      {"{\"a\":1,}", "invalid character '}' looking for beginning of object key string", 7},
      {"{1:2}", "invalid character '1' looking for beginning of object key string", 1},
      {"{\"a\" 1}", "invalid character '1' after object key", 5},
      {"{\"a\":1 \"b\":2}", "invalid character '\"' after object key:value pair", 7},
      {"{\"a\"", "unexpected end of JSON input", 4},
      {"{\"a\":", "unexpected end of JSON input", 5},
      {"tru", "unexpected end of JSON input", 3},
      {"trUe", "invalid character 'U' in literal true (expecting 'u')", 2},
      {"falsy", "invalid character 'y' in literal false (expecting 'e')", 4},
      {"nil", "invalid character 'i' in literal null (expecting 'u')", 1},
      {"\"abc", "unexpected end of JSON input", 4},
      {"\"a\nb\"", "invalid character '\\n' in string literal", 2},
      {"\"a\tb\"", "invalid character '\\t' in string literal", 2},
      {std::string("\"\0\"", 3), "invalid character '\\x00' in string literal", 1},
      {"\"\\x\"", "invalid character 'x' in string escape code", 2},
      {"\"\\'\"", "invalid character '\\'' in string escape code", 2},
      {"\"\\", "unexpected end of JSON input", 2},
      {"\"\\u12g4\"", "invalid character 'g' in \\u hexadecimal character escape", 5},
      {"\"\\u12", "unexpected end of JSON input", 5},
      {"\"\\ud83d\\u12x4\"", "invalid character 'x' in \\u hexadecimal character escape", 11},
      {"\x7f", "invalid character '\\x7f' looking for beginning of value", 0},
      {"\x85", "invalid character '\\u0085' looking for beginning of value", 0},
      {"\xff", "invalid character '\xc3\xbf' looking for beginning of value", 0},
      {"'a'", "invalid character '\\'' looking for beginning of value", 0},
      {"[\\]", "invalid character '\\\\' looking for beginning of value", 1},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.text);
    ASSERT_FALSE(p) << c.text;
    EXPECT_EQ(p.error.message, c.message) << c.text;
    EXPECT_EQ(p.error.offset, c.offset) << c.text;
    // compact() has to refuse the same texts, since it promises the same strictness without giving
    // a message.
    EXPECT_FALSE(compact(c.text)) << c.text;
  }
}

TEST(JsonRead, LastDuplicateKeyWinsInFirstPlace) {
  // The second "b" replaces the value of the first but stays at index 0, so the order is b, a, z
  // although the last value for "b" came third.
  Value v = parsed(R"({"b":1,"a":2,"b":{"c":3},"a":4,"z":5})");
  const Object& o = v.asObject();
  EXPECT_FALSE(o.isRecord());
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o.members()[0].first, "b");
  EXPECT_EQ(o.members()[1].first, "a");
  EXPECT_EQ(o.members()[2].first, "z");
  EXPECT_EQ(write(*o.find("b")), R"({"c":3})");
  EXPECT_EQ(write(*o.find("a")), "4");

  // A large object with repeats.
  std::string text = "{";
  // Sixty members over 25 distinct keys: k0 to k9 occur three times, the others twice.
  for (int i = 0; i < 60; ++i) text += "\"k" + std::to_string(i % 25) + "\":" + std::to_string(i) + ",";
  text += "\"last\":true}";
  Value big = parsed(text);
  const Object& b = big.asObject();
  ASSERT_EQ(b.size(), 26u);
  for (int k = 0; k < 25; ++k) {
    EXPECT_EQ(b.members()[k].first, 'k' + std::to_string(k));
    // The last i that hits a key wins. Key k3 is written at 3, 28 and 53, so it ends as 50 + 3;
    // k12 is written at 12 and 37, so it ends as 25 + 12.
    EXPECT_EQ(b.members()[k].second.toInt64(), (k < 10 ? 50 : 25) + k);
  }
  EXPECT_EQ(b.members()[25].first, "last");
}

TEST(JsonRead, DepthLimit) {
  // Spelled out instead of taken from maxDepth, so that a change of that constant shows up here.
  const size_t limit = 10000;
  // Puts all openings before all closings with nothing between them; text for the middle has to be
  // inserted afterwards.
  auto nested = [](size_t depth, std::string_view open, std::string_view close) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += open;
    for (size_t i = 0; i < depth; ++i) s += close;
    return s;
  };
  const std::string deepest = nested(limit, "[", "]");
  Parsed ok = parse(deepest);
  ASSERT_TRUE(ok);
  // Writing, copying and comparing must also cope with a value nested to the limit, not just
  // parsing it.
  EXPECT_EQ(write(*ok.value), deepest);
  Value copy = *ok.value;
  EXPECT_EQ(copy, *ok.value);
  // Replaces everything below the second level of the copy. The original must stay as it was, or
  // the comparison that follows would still find the two equal.
  copy.asArray()[0].asArray()[0] = Value(1);
  EXPECT_NE(copy, *ok.value);
  Parsed deep = parse(nested(limit + 1, "[", "]"));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error.message, "invalid character '[' exceeded max depth");
  // Offsets count from 0, so bracket number 10,001, the first one too many, sits at offset 10,000.
  EXPECT_EQ(deep.error.offset, limit);
  EXPECT_TRUE(deep.error.tooDeep);
  EXPECT_EQ(maxDepth, limit);
  EXPECT_FALSE(parse(nested(limit, "[", "]") + "]").error.tooDeep);  // a syntax error at full depth

  // Objects count as levels too: 9,999 objects around an empty one reach the limit exactly.
  std::string objects = nested(limit - 1, "{\"a\":", "}");
  // Each opening {"a": is five bytes long, so this is the offset just after the last of them,
  // where the innermost value belongs.
  const size_t inner = (limit - 1) * 5;
  Parsed deepObjects = parse(std::string(objects).insert(inner, "{}"));
  ASSERT_TRUE(deepObjects);
  // With two spaces a level, the indented text holds roughly 200 million spaces, which makes this
  // line costly in time and memory. Raising the limit raises that cost with its square.
  EXPECT_EQ(parsed(write(*deepObjects.value, {.indent = true})), *deepObjects.value);
  // The inserted object is level 10,000 and still allowed; the array inside it is one too many,
  // although it is empty. Its bracket comes five bytes into the inserted text.
  Parsed tooDeep = parse(std::string(objects).insert(inner, "{\"a\":[]}"));
  ASSERT_FALSE(tooDeep);
  EXPECT_EQ(tooDeep.error.message, "invalid character '[' exceeded max depth");
  EXPECT_EQ(tooDeep.error.offset, inner + 5);
  EXPECT_FALSE(compact(nested(limit + 1, "[", "]")));
}

// A raw string and its JSON form, quotes included, in both escaping modes.
struct WriteCase {
  std::string in;
  std::string plain;  // writeString without HTML escaping
  std::string html;   // with it
};

// Built on the first call and then shared by the tests that use it.
const std::vector<WriteCase>& writeCases() {
  static const std::vector<WriteCase> cases = {
      {"", R"("")", R"("")"},
      {"plain text/", R"("plain text/")", R"("plain text/")"},
      {"\"\\", R"("\"\\")", R"("\"\\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x0b\x1f", 4), R"("\u0000\u0001\u000b\u001f")", R"("\u0000\u0001\u000b\u001f")"},
      {"\x7f", "\"\x7f\"", "\"\x7f\""},
      {"<a>&", R"("<a>&")", R"("\u003ca\u003e\u0026")"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", R"("a\u2028b\u2029")", R"("a\u2028b\u2029")"},
      {"\xE2\x80\xAA", "\"\xE2\x80\xAA\"", "\"\xE2\x80\xAA\""},  // U+202A is not special
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\"", "\"\xEF\xBF\xBD\""},  // a real U+FFFD stays raw
      {"\xff" "a\xc3", R"("\ufffda\ufffd")", R"("\ufffda\ufffd")"},
      {"\xe2\x82", R"("\ufffd\ufffd")", R"("\ufffd\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")", R"("\ufffd\ufffd\ufffd")"},
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"\xc0\x80", R"("\ufffd\ufffd")", R"("\ufffd\ufffd")"},
  };
  return cases;
}

TEST(JsonWrite, StringEscapes) {
  for (const auto& c : writeCases()) {
    std::string plain;
    writeString(plain, c.in);
    EXPECT_EQ(plain, c.plain);
    // The text already present must survive, because writeString() appends to its target.
    std::string html = "prefix";
    writeString(html, c.in, true);
    EXPECT_EQ(html, "prefix" + c.html);
    // A string value must come out of write() just as it does from writeString().
    EXPECT_EQ(write(Value(c.in)), c.plain);
    EXPECT_EQ(write(Value(c.in), {.escapeHTML = true}), c.html);
  }
}

TEST(JsonWrite, EncodedLengthMatchesWriteString) {
  std::vector<std::string> inputs;
  for (const auto& c : writeCases()) inputs.push_back(c.in);
  // Covers each byte value alone, and again between an x and E2 80, the first two bytes of U+2028
  // and U+2029, which are cut short here.
  for (int b = 0; b < 256; ++b) {
    inputs.push_back(std::string(1, static_cast<char>(b)));
    inputs.push_back(std::string{'x', static_cast<char>(b)} + "\xE2\x80");
  }
  // Joining the inputs creates sequences across their borders. The input made for A7 ends in E2 80
  // and the next one is the single byte A8, so together they form U+2028, which must be counted as
  // an escape.
  std::string all;
  for (const auto& s : inputs) all += s;
  inputs.push_back(all);
  for (const auto& s : inputs) {
    for (bool html : {false, true}) {
      std::string out;
      writeString(out, s, html);
      // The length includes both quotes, as out does.
      EXPECT_EQ(encodedLength(s, html), out.size()) << "html " << html << " input " << write(Value(s));
    }
  }
}

// Long strings, where the writer and the count take eight bytes at a time: a string of characters
// and invalid bytes is written as its pieces are, one after another, and counted as written.
TEST(JsonWrite, LongStringsEscapeAsTheirPieces) {
  // No piece may combine with the next one into a valid character, or the text would not be
  // written as the sum of its pieces. C0 and FF are never valid in UTF-8 and can stand here; a
  // lone C3 could not, because followed by the piece 80 it would become one valid character.
  std::vector<std::string> pieces = {"\xC3\xA9", "\xE4\xB8\x80", "\xF0\x9F\x98\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                     "\xE2\x80\x9C", "\xC2\x85", "\xFF", "\x80", "\xC0", "\xED\xA0\x80"};
  // The ASCII pieces must be added last and in order. The loop below takes its plain text from the
  // last 26 pieces, which are the bytes 0x66 ('f') to 0x7F, and none of those needs an escape in
  // either mode.
  for (int b = 0; b < 0x80; ++b) pieces.push_back(std::string(1, static_cast<char>(b)));
  // Encodes one piece and strips the quotes at both ends, so that the results can be joined.
  const auto inner = [](const std::string& piece, bool html) {
    std::string out;
    writeString(out, piece, html);
    return out.substr(1, out.size() - 2);
  };
  // The fixed seed gives the same 3,000 strings on each run, so a failure can be repeated.
  std::mt19937 rng(17);
  for (int i = 0; i < 3000; ++i) {
    std::string s, plain, html;
    // The count n is drawn once, before the loop, and lies between 0 and 47; the empty string is
    // among the possible inputs.
    for (size_t k = 0, n = rng() % 48; k < n; ++k) {
      // Mostly plain ASCII, so that runs of it come up.
      const std::string& piece = rng() % 3 == 0 ? pieces[rng() % pieces.size()] : pieces[pieces.size() - 26 + rng() % 26];
      s += piece;
      plain += inner(piece, false);
      html += inner(piece, true);
    }
    std::string out;
    writeString(out, s);
    ASSERT_EQ(out, "\"" + plain + "\"") << testing::PrintToString(s);
    // Needed because writeString() appends; without it the second result would follow the first.
    out.clear();
    writeString(out, s, true);
    ASSERT_EQ(out, "\"" + html + "\"") << testing::PrintToString(s);
    // The 2 stands for the quotes that inner() took off.
    ASSERT_EQ(encodedLength(s), plain.size() + 2) << testing::PrintToString(s);
    ASSERT_EQ(encodedLength(s, true), html.size() + 2) << testing::PrintToString(s);
  }
}

TEST(JsonWrite, MapKeysInByteOrderRecordsInInsertionOrder) {
  Object map;
  Object rec = Object::record();
  // Given out of order on purpose, with the empty key, a prefix pair ("a" and "ab") and bytes on
  // both sides of 0x80.
  for (const char* k : {"b", "a", "\xC3\xA9", "B", "", "\x7f", "ab"}) {
    map.set(k, Value(true));
    rec.set(k, Value(true));
  }
  map.set("b", Value(1));  // replacing keeps the key's place
  rec.set("b", Value(1));
  // Bytes must compare as unsigned: é starts with C3 and so comes after 7F. Compared as signed
  // chars it would come first.
  EXPECT_EQ(write(Value(map)), "{\"\":true,\"B\":true,\"a\":true,\"ab\":true,\"b\":1,\"\x7f\":true,\"\xC3\xA9\":true}");
  EXPECT_EQ(write(Value(rec)), "{\"b\":1,\"a\":true,\"\xC3\xA9\":true,\"B\":true,\"\":true,\"\x7f\":true,\"ab\":true}");
  // None of these keys has a character that HTML escaping touches, so the option must change
  // nothing, the order included.
  EXPECT_EQ(write(Value(map), {.escapeHTML = true}), write(Value(map)));
}

TEST(JsonWrite, IndentedAndCompactLayout) {
  Object inner = Object::record();
  inner.set("empty_object", Value(Object{}));
  inner.set("empty_array", Value(Array{}));
  // Mixes a scalar, an empty array and an array that holds only an empty object, because the
  // indented layout treats them differently.
  inner.set("list", Value(Array{Value(1), Value(Array{}), Value(Array{Value(Object{})})}));
  Object outer = Object::record();
  outer.set("name", Value("x"));
  outer.set("inner", Value(inner));
  outer.set("null", Value());
  // Each level adds two spaces. Empty containers stay on one line as {} or [], but an array whose
  // only element is {} is not empty and is spread over three lines.
  const std::string indented =
      "{\n"
      "  \"name\": \"x\",\n"
      "  \"inner\": {\n"
      "    \"empty_object\": {},\n"
      "    \"empty_array\": [],\n"
      "    \"list\": [\n"
      "      1,\n"
      "      [],\n"
      "      [\n"
      "        {}\n"
      "      ]\n"
      "    ]\n"
      "  },\n"
      "  \"null\": null\n"
      "}";
  EXPECT_EQ(write(Value(outer), {.indent = true}), indented);
  EXPECT_EQ(write(Value(outer)),
            R"({"name":"x","inner":{"empty_object":{},"empty_array":[],"list":[1,[],[{}]]},"null":null})");
  EXPECT_EQ(write(Value(Object{}), {.indent = true}), "{}");
  EXPECT_EQ(write(Value(Array{}), {.indent = true}), "[]");
  EXPECT_EQ(write(Value("a"), {.indent = true}), "\"a\"");
  std::string appended = "x";
  // write() appends as well, and the indentation counts from level 0 no matter what the string
  // already holds.
  write(appended, Value(Array{Value(false)}), {.indent = true});
  EXPECT_EQ(appended, "x[\n  false\n]");
}

TEST(JsonValue, NumberFromDouble) {
  // Plain decimals are used from 1e-6 up to, but not including, 1e21, and an exponent outside that
  // range. Hence 1e-6 gives 0.000001 and 9.99e-7 keeps its exponent, while 1e20 is written out in
  // full and 1e21 becomes 1e+21. The digits are the shortest that read back as the same double.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {123456789.0, "123456789"},
      {1e-6, "0.000001"},
      {-1e-6, "-0.000001"},
      {9.99e-7, "9.99e-7"},
      {1e-7, "1e-7"},
      {1.5e-10, "1.5e-10"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {-1e21, "-1e+21"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.30000000000000004, "0.30000000000000004"},
      {123456.789, "123456.789"},
  };
  for (const auto& [x, want] : cases) {
    std::optional<Value> v = Value::number(x);
    ASSERT_TRUE(v) << want;
    EXPECT_EQ(v->asNumber().text, want);
    // Reading the text back must return the very same double. This comparison treats 0 and -0 as
    // equal; the text check above tells them apart.
    EXPECT_EQ(v->toDouble(), x) << want;
  }
  // JSON has no notation for NaN or the infinities, so number() returns an empty optional for
  // them.
  EXPECT_FALSE(Value::number(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(Value::number(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(Value::number(-std::numeric_limits<double>::infinity()));
  // INT64_MIN has no positive counterpart in int64_t, so code that negated the number before
  // printing it would overflow.
  EXPECT_EQ(Value::integer(INT64_MIN).asNumber().text, "-9223372036854775808");
  EXPECT_EQ(Value::integer(42).asNumber().text, "42");
}

TEST(JsonValue, IntegersBecomeNumbers) {
  EXPECT_EQ(write(Value(0)), "0");
  EXPECT_EQ(write(Value(-7L)), "-7");
  // Larger than INT64_MAX, so unsigned values cannot take a detour through int64_t.
  EXPECT_EQ(write(Value(UINT64_MAX)), "18446744073709551615");
  // uint8_t is a character type to C++; it must still be written as a number.
  EXPECT_EQ(write(Value(uint8_t{200})), "200");
  EXPECT_EQ(write(Value(true)), "true");
  // A double has to go through Value::number(), which can refuse it. Pointers convert to bool
  // implicitly in C++, so without a restriction a const int* could silently become true; char* is
  // accepted because it is text.
  static_assert(!std::is_constructible_v<Value, double>);
  static_assert(!std::is_constructible_v<Value, char>);
  static_assert(!std::is_constructible_v<Value, const int*>);
  static_assert(std::is_constructible_v<Value, char*>);
}

TEST(JsonValue, ToInt64) {
  // Only plain integer text converts. 1.0 and 1e3 are whole numbers but give nothing, and so do
  // values one step beyond either end of the range. The last two entries are not JSON numbers at
  // all; numberText() accepts them here and the conversion then yields nothing.
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
      {"0", 0},
      {"-0", 0},
      {"42", 42},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(Value::numberText(text).toInt64(), want) << text;
  // A string is not converted, even when it spells a number.
  EXPECT_FALSE(Value("1").toInt64());
  EXPECT_FALSE(Value(true).toInt64());
}

TEST(JsonValue, ToDouble) {
  // Too large a number gives nothing, while too small a one gives zero with its sign. The exponent
  // alone must not decide: 0.0000000000000001e324 is 1e308 and fits, whereas 1000e306 is 1e309 and
  // does not. Near zero, 3e-324 rounds up to the smallest double, 5e-324, and 0.00001e-320 is
  // 1e-325, which rounds to 0.
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"1.5", 1.5},
      {"-0", -0.0},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1e309", std::nullopt},
      {"-1e400", std::nullopt},
      {"0.0000000000000001e324", 1e308},
      {"1000e306", std::nullopt},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"100000e-328", 1e-323},
      {"0.00001e-320", 0.0},
      {"3e-324", 5e-324},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(Value::numberText(text).toDouble(), want) << text;
  // The table cannot show the sign of a zero, because 0.0 == -0.0 holds.
  EXPECT_TRUE(std::signbit(*Value::numberText("-1e-400").toDouble()));
  EXPECT_FALSE(Value("1").toDouble());
}

TEST(JsonObject, SetFindErase) {
  Object o;
  EXPECT_TRUE(o.empty());
  o.set("a", Value(1));
  o.set("b", Value(2));
  // Setting an existing key replaces its value, so the size stays 2 and "a" stays first.
  o.set("a", Value(3));
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o.members()[0].first, "a");
  EXPECT_EQ(o.find("a")->toInt64(), 3);
  EXPECT_EQ(o.find("c"), nullptr);
  *o.find("b") = Value("x");
  // find() points at the stored value itself, so the assignment through it has changed the object.
  EXPECT_EQ(o.find("b")->asString(), "x");
  // erase() reports whether the key was there, so the second call returns false.
  EXPECT_TRUE(o.erase("a"));
  EXPECT_FALSE(o.erase("a"));
  EXPECT_FALSE(o.contains("a"));
  EXPECT_EQ(o.size(), 1u);
}

TEST(JsonObject, Equality) {
  Object m1, m2;
  m1.set("a", Value(1));
  m1.set("b", Value(2));
  m2.set("b", Value(2));
  m2.set("a", Value(1));
  EXPECT_EQ(m1, m2);
  // The same keys with one different value.
  m2.set("a", Value(9));
  EXPECT_NE(m1, m2);
  m2.set("a", Value(1));
  // All members of m1 are in m2 again, but m2 has one more, so a check of m1's keys alone would
  // not be enough.
  m2.set("c", Value(1));
  EXPECT_NE(m1, m2);

  Object r1 = Object::record(), r2 = Object::record();
  r1.set("a", Value(1));
  r1.set("b", Value(2));
  r2.set("b", Value(2));
  r2.set("a", Value(1));
  // Between two records the order of the members counts.
  EXPECT_NE(r1, r2);
  Object r3 = Object::record();
  r3.set("a", Value(1));
  r3.set("b", Value(2));
  EXPECT_EQ(r1, r3);
  EXPECT_EQ(r1, m1);  // a map on either side compares without order
  // Equality is therefore not transitive across the two kinds: r1 and r2 both equal m1 but not
  // each other.
  EXPECT_EQ(r2, m1);

  // Copies keep the kind of object.
  Value nested(Array{Value(r2), Value(m1)});
  Value copied = nested;
  EXPECT_TRUE(copied.asArray()[0].asObject().isRecord());
  EXPECT_FALSE(copied.asArray()[1].asObject().isRecord());
  EXPECT_EQ(write(copied), R"([{"b":2,"a":1},{"a":1,"b":2}])");
  // The source lies inside the value being assigned to, so the assignment must not destroy the old
  // contents before it has taken the element out.
  copied = copied.asArray()[0];
  EXPECT_EQ(write(copied), R"({"b":2,"a":1})");

  // Numbers compare as text.
  EXPECT_NE(parsed("1.0"), parsed("1"));
  // Objects from the reader are maps, so the order of their keys does not matter at any level.
  EXPECT_EQ(parsed(R"({"x":[1,{"b":2,"a":1}]})"), parsed(R"({"x":[1,{"a":1,"b":2}]})"));
}

TEST(JsonCompact, RemovesOnlyWhiteSpaceBetweenTokens) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" { \"b\" : [ 1 , 2.50 ,-0 ] ,\n\t\"a\" : \" x \\u0041 \\\" \" } \r\n", R"({"b":[1,2.50,-0],"a":" x \u0041 \" "})"},
      {"[ ]", "[]"},
      {" 1E+03 ", "1E+03"},
      {"\"\xff \\ud800\"", "\"\xff \\ud800\""},
      {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
      {"\"\\\\\" ", "\"\\\\\""},
  };
  for (const auto& [in, want] : cases) {
    std::optional<std::string> got = compact(in);
    ASSERT_TRUE(got) << in;
    EXPECT_EQ(*got, want);
  }
  EXPECT_FALSE(compact("[1,]"));
  EXPECT_FALSE(compact(""));
  EXPECT_FALSE(compact("1 2"));
}

TEST(JsonRoundTrip, WriteThenReadGivesTheSameValue) {
  const std::string text =
      "{\"s\":\"a\\u0000\\u2028\xff<&>\\ud83d\\ude00\",\"n\":[-0,1.5e-3,12],\"o\":{\"\":null,\"t\":true},"
      "\"e\":[[],{}]}";
  // The reader has already turned the byte FF into U+FFFD here, so the values compared below hold
  // valid UTF-8 only.
  Value v = parsed(text);
  for (WriteOptions options : {WriteOptions{}, WriteOptions{true, false}, WriteOptions{false, true},
                               WriteOptions{true, true}}) {
    std::string out = write(v, options);
    EXPECT_EQ(parsed(out), v) << out;
    // Indentation adds nothing but white space between tokens, so removing it must give the
    // unindented text with the same escaping.
    EXPECT_EQ(compact(out), write(v, {.escapeHTML = options.escapeHTML}));
  }
}

}  // namespace
}  // namespace velkin::json
