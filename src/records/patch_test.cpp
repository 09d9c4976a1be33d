#include "records/patch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkin::core {
namespace {

TEST(Patch, States) {
  Patch<std::string> omitted;
  EXPECT_TRUE(omitted.Omitted());
  EXPECT_TRUE(omitted.IsZero());
  EXPECT_FALSE(omitted.Null());
  EXPECT_EQ(omitted.Value(), std::make_pair(std::string(), false));

  auto null = Patch<std::string>::cleared();
  EXPECT_FALSE(null.Omitted());
  EXPECT_FALSE(null.IsZero());
  EXPECT_TRUE(null.Null());
  EXPECT_EQ(null.Value(), std::make_pair(std::string(), false));

  auto setEmpty = Patch<std::string>::of("");
  EXPECT_FALSE(setEmpty.Omitted());
  EXPECT_FALSE(setEmpty.Null());
  EXPECT_EQ(setEmpty.Value(), std::make_pair(std::string(), true));

  auto setZero = Patch<int64_t>::of(0);
  EXPECT_EQ(setZero.Value(), std::make_pair(int64_t{0}, true));
  EXPECT_FALSE(setZero.IsZero());
}

TEST(Patch, UnmarshalText) {
  struct Case {
    std::string_view raw;
    bool null;
    std::string value;
    bool fails;
  };
  const Case cases[] = {
      {"null", true, "", false},
      {"\"\"", false, "", false},
      {"\"x\\u00e9\"", false, "x\xc3\xa9", false},
      {"3", false, "", true},
      {"[\"a\"]", false, "", true},
      {"  null", false, "", false},  // not exactly null: decoded by the ordinary rules, which keep the zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.raw));
    Patch<std::string> p = Patch<std::string>::of("old");
    base::FaultPtr err = p.UnmarshalJSON(c.raw);
    EXPECT_EQ(err != nullptr, c.fails);
    EXPECT_TRUE(p.present);  // present whatever happened
    EXPECT_EQ(p.null, c.null);
    EXPECT_EQ(p.value, c.value);
  }
}

TEST(Patch, UnmarshalTypeFailures) {
  Patch<int64_t> n;
  base::FaultPtr err = n.UnmarshalJSON("\"3\"");
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message, "json: cannot unmarshal string into Go value of type int64");
  EXPECT_TRUE(n.present);
  EXPECT_FALSE(n.null);

  ASSERT_EQ(n.UnmarshalJSON("3"), nullptr);
  EXPECT_EQ(n.Value(), std::make_pair(int64_t{3}, true));

  err = n.UnmarshalJSON("12.5");
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message, "json: cannot unmarshal number 12.5 into Go value of type int64");

  Patch<bool> b;
  EXPECT_NE(b.UnmarshalJSON("1"), nullptr);
  ASSERT_EQ(b.UnmarshalJSON("false"), nullptr);
  EXPECT_EQ(b.Value(), std::make_pair(false, true));

  Patch<double> d;
  ASSERT_EQ(d.UnmarshalJSON("1.5e2"), nullptr);
  EXPECT_EQ(d.value, 150.0);
  EXPECT_NE(d.UnmarshalJSON("1e400"), nullptr);

  EXPECT_NE(n.UnmarshalJSON("{"), nullptr);  // not JSON at all
}

TEST(Patch, UnmarshalLists) {
  Patch<std::vector<std::string>> texts;
  ASSERT_EQ(texts.UnmarshalJSON("[]"), nullptr);
  EXPECT_FALSE(texts.Null());
  EXPECT_EQ(texts.Value(), std::make_pair(std::vector<std::string>{}, true));
  ASSERT_EQ(texts.UnmarshalJSON("null"), nullptr);
  EXPECT_TRUE(texts.Null());

  // A bad element fails; the list keeps what was decoded, the bad element at its zero.
  base::FaultPtr err = texts.UnmarshalJSON("[\"a\", 3, null, \"b\"]");
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message, "json: cannot unmarshal number into Go value of type string");
  EXPECT_EQ(texts.value, (std::vector<std::string>{"a", "", "", "b"}));

  Patch<std::vector<int64_t>> days;
  ASSERT_EQ(days.UnmarshalJSON("[1, -2, 0]"), nullptr);
  EXPECT_EQ(days.value, (std::vector<int64_t>{1, -2, 0}));
  EXPECT_NE(days.UnmarshalJSON("[1.5]"), nullptr);
  EXPECT_NE(days.UnmarshalJSON("\"1\""), nullptr);
}

TEST(Patch, UnmarshalWindow) {
  Patch<Window> w;
  ASSERT_EQ(w.UnmarshalJSON("{\"from\":\"2025-03-01\"}"), nullptr);
  EXPECT_EQ(w.Value(), std::make_pair(Window{"2025-03-01", ""}, true));

  // Keys match ignoring case; unknown keys are ignored; null leaves a day empty.
  ASSERT_EQ(w.UnmarshalJSON("{\"FROM\":\"a\",\"Through\":null,\"extra\":1}"), nullptr);
  EXPECT_EQ(w.value, (Window{"a", ""}));

  base::FaultPtr err = w.UnmarshalJSON("{\"from\":1,\"through\":\"b\"}");
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message, "json: cannot unmarshal number into Go struct field Window.from of type string");
  EXPECT_EQ(w.value, (Window{"", "b"}));  // decoding went on past the bad day

  err = w.UnmarshalJSON("\"2025-03-01\"");
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message, "json: cannot unmarshal string into Go value of type Window");
}

TEST(Patch, Marshal) {
  EXPECT_EQ(Patch<std::string>().MarshalJSON().first, "null");
  EXPECT_EQ(Patch<std::string>::cleared().MarshalJSON().first, "null");
  EXPECT_EQ(Patch<std::string>::of("").MarshalJSON().first, "\"\"");
  EXPECT_EQ(Patch<std::string>::of("a<b").MarshalJSON().first, "\"a<b\"");
  EXPECT_EQ(Patch<int64_t>::of(-7).MarshalJSON().first, "-7");
  EXPECT_EQ(Patch<bool>::of(false).MarshalJSON().first, "false");
  EXPECT_EQ(Patch<double>::of(0.5).MarshalJSON().first, "0.5");
  EXPECT_EQ(Patch<std::vector<std::string>>::of({}).MarshalJSON().first, "[]");
  EXPECT_EQ(Patch<std::vector<int64_t>>::of({1, 2}).MarshalJSON().first, "[1,2]");
  EXPECT_EQ(Patch<Window>::of({"2025-03-01", ""}).MarshalJSON().first,
            "{\"from\":\"2025-03-01\",\"through\":\"\"}");
}

TEST(Patch, MarshalNumberJSONCannotHold) {
  for (double x : {std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    auto [text, err] = Patch<double>::of(x).MarshalJSON();
    ASSERT_NE(err, nullptr) << x;
    EXPECT_EQ(text, "");
    EXPECT_EQ(err->message.rfind("json: unsupported value: ", 0), 0u);
  }
  Patch<double> cleared = Patch<double>::cleared();
  cleared.value = std::nan("");  // a null patch never looks at its value
  EXPECT_EQ(cleared.MarshalJSON().second, nullptr);
}

TEST(Patch, RoundTrip) {
  const Patch<std::vector<int64_t>> cases[] = {Patch<std::vector<int64_t>>::cleared(),
                                               Patch<std::vector<int64_t>>::of({}),
                                               Patch<std::vector<int64_t>>::of({3, 1})};
  for (const auto& p : cases) {
    Patch<std::vector<int64_t>> back;
    ASSERT_EQ(back.UnmarshalJSON(p.MarshalJSON().first), nullptr);
    EXPECT_EQ(back, p);
  }
}

}  // namespace
}  // namespace velkin::core
