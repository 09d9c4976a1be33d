#include "cli/frame/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkin::cli {
namespace {

json::Object decoded(std::string_view text) {
  json::Object o;
  EXPECT_FALSE(decodeObject(text, o)) << text;
  return o;
}

encodedInput encoded(const json::Object& o) {
  encodedInput out;
  EXPECT_FALSE(encodeInput(o, out));
  return out;
}

// What adding a key always did: decode the text, set the key, encode the object again.
std::string decodeSetEncode(std::string_view text, const std::string& key, const std::string& value) {
  json::Object o = decoded(text);
  o.set(key, value);
  return json::write(json::Value(o));
}

// Objects whose text a later step adds to: keys that sort before, between and after the added
// ones, escapes in keys and values, nesting, numbers as written, a record and a byte that is not UTF-8.
std::vector<json::Object> samples() {
  std::vector<json::Object> out;
  out.push_back(json::Object());
  for (const char* text : {
           R"({"a":1})",
           R"({"zz":"last","a":[1,2,{"y":null,"x":true}],"m":{"k":"v"}})",
           R"({"request_key":"k","title":"t \"quoted\" \u2028 \\ \u0001","workspace_id":"w"})",
           R"({"amount":1.50,"big":-0,"e":1e3,"":"empty key","é":"ü"})",
           R"({"work_session_x":1,"work_sessio":2,"today":"2024-01-01"})",
       })
    out.push_back(decoded(text));
  json::Object record = json::Object::record();
  record.set("z", 1);
  record.set("a", 2);
  out.push_back(record);
  json::Object bad;
  bad.set("text", std::string("a\xff" "b"));
  bad.set("\xfe", "key not UTF-8");
  out.push_back(bad);
  json::Object nestedRecord;
  json::Object inner = json::Object::record();
  inner.set("b", 1);
  inner.set("a", 2);
  nestedRecord.set("inner", inner);
  out.push_back(nestedRecord);
  return out;
}

const std::vector<std::string> addedKeys = {"work_session", "session_id", "day", "", "\"", "zzz", "a", "\xc3\xa9"};

TEST(EncodedInputTest, TextIsTheWritersCompactForm) {
  for (const json::Object& o : samples()) {
    EXPECT_EQ(encoded(o).text(), json::write(json::Value(o)));
  }
}

TEST(EncodedInputTest, AnAddedMemberGivesTheBytesOfTheObjectWithItSet) {
  for (const json::Object& o : samples()) {
    for (const std::string& key : addedKeys) {
      if (o.contains(key)) continue;
      json::Object with = o;
      with.set(key, "v \"\xe2\x80\xa8");
      const encodedInput once = encoded(o).with(key, "v \"\xe2\x80\xa8");
      EXPECT_EQ(once.text(), json::write(json::Value(with))) << json::write(json::Value(o)) << " + " << key;
      EXPECT_TRUE(once.has(key));
      // A second member lands where the writer puts it too.
      with.set("m2", "x");
      EXPECT_EQ(once.with("m2", "x").text(), json::write(json::Value(with))) << json::write(json::Value(o)) << " + " << key;
    }
  }
}

TEST(EncodedInputTest, ASetKeyIsLeftAsItIs) {
  const encodedInput in = encoded(decoded(R"({"work_session":"mine","b":1})"));
  EXPECT_EQ(in.with("work_session", "other").text(), R"({"b":1,"work_session":"mine"})");
}

// The work session is added to the input as decoding it gives, which for the bytes of an encoded input
// is the input itself but for a byte that is not UTF-8 (written \ufffd, read as U+FFFD) and an
// object kept in the order it was set.
TEST(EncodedInputTest, NormalizedThenAddedIsDecodeSetEncode) {
  for (const json::Object& o : samples()) {
    const encodedInput in = encoded(o);
    encodedInput normal;
    ASSERT_FALSE(in.normalized(normal));
    for (const std::string& key : addedKeys) {
      if (normal.has(key)) continue;
      EXPECT_EQ(normal.with(key, "w").text(), decodeSetEncode(in.text(), key, "w")) << in.text() << " + " << key;
    }
  }
}

// Nesting the reader refuses fails as decoding it always did; one level less is taken as it is.
TEST(EncodedInputTest, NormalizingTooDeepANestingFailsAsDecoding) {
  for (size_t depth : {size_t{10000}, size_t{10001}}) {
    json::Value inner = json::Array{};
    for (size_t level = 2; level < depth; ++level) {
      json::Object o;
      o.set("a", std::move(inner));
      inner = std::move(o);
    }
    json::Object top;
    top.set("a", std::move(inner));
    const encodedInput in = encoded(top);
    encodedInput normal;
    Result e = in.normalized(normal);
    json::Object check;
    Result decoding = decodeObject(in.text(), check);
    ASSERT_EQ(e.has_value(), decoding.has_value()) << depth;
    EXPECT_EQ(e.has_value(), depth > 10000) << depth;
    if (e) EXPECT_EQ(e->message, decoding->message);
    else EXPECT_EQ(normal.text(), in.text());
  }
}

TEST(EncodedInputTest, RawTextIsSentAsGivenAndAddsToItsDecodedObject) {
  struct Case {
    std::string text;
    bool hasWorkSession;
  };
  const std::vector<Case> cases = {
      {" {\n  \"b\" : 1 ,\"a\":\"\\u00e9\"} \n", false},
      {R"({"a":1,"a":2})", false},
      {R"({"s":"\ud800 lone","t":"a\/b"})", false},
      {R"({"work_session":"mine"})", true},
      {"{\"x\":\"\xff\"}", false},
      {"{}", false},
  };
  for (const Case& c : cases) {
    encodedInput raw;
    ASSERT_FALSE(rawInput(c.text, raw)) << c.text;
    EXPECT_EQ(raw.text(), c.text);
    EXPECT_EQ(raw.has("work_session"), c.hasWorkSession) << c.text;
    if (c.hasWorkSession) continue;
    encodedInput normal;
    ASSERT_FALSE(raw.normalized(normal));
    EXPECT_EQ(normal.with("work_session", "w").text(), decodeSetEncode(c.text, "work_session", "w")) << c.text;
    EXPECT_EQ(raw.with("work_session", "w").text(), decodeSetEncode(c.text, "work_session", "w")) << c.text;
  }
}

TEST(EncodedInputTest, RawTextMustBeOneObjectAndHasNoLimit) {
  for (const char* text : {"", "[]", "null", "\"{}\"", "{} {}", "{\"a\":}"}) {
    encodedInput raw;
    Result e = rawInput(text, raw);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->message, "--input must be one JSON object");
  }
  const std::string longText = R"({"t":")" + std::string(inputLimit, 'x') + R"("})";
  encodedInput raw;
  EXPECT_FALSE(rawInput(longText, raw));
  EXPECT_EQ(raw.size(), longText.size());
}

TEST(EncodedInputTest, TheLimitCountsTheEncodedBytes) {
  const size_t around = std::string(R"({"t":""})").size();
  for (size_t size : {inputLimit - 1, inputLimit, inputLimit + 1}) {
    json::Object o;
    o.set("t", std::string(size - around, 'x'));
    encodedInput out;
    Result e = encodeInput(o, out);
    EXPECT_EQ(e.has_value(), size > inputLimit) << size;
    if (e) {
      EXPECT_EQ(e->exit, 2);
      EXPECT_EQ(e->message, inputTooLargeMessage);
    } else {
      EXPECT_EQ(out.size(), size);
    }
  }
  json::Object o;
  o.set("t", std::string(inputLimit - std::string(R"({"t":"","u":"x"})").size(), 'x'));
  const encodedInput full = encoded(o).with("u", "x");
  EXPECT_EQ(full.size(), inputLimit);
  EXPECT_FALSE(checkInputLimit(full));
  EXPECT_TRUE(checkInputLimit(full.with("v", "")));
}

}  // namespace
}  // namespace velkin::cli
