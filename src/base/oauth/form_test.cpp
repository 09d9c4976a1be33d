#include "base/oauth/form.h"

#include <gtest/gtest.h>

namespace velkin::oauth {
namespace {

TEST(OAuthFormTest, QueryEscapeTable) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b", "a+b"},
      {"velkin:access offline_access", "velkin%3Aaccess+offline_access"},
      {"http://127.0.0.1:8792/callback", "http%3A%2F%2F127.0.0.1%3A8792%2Fcallback"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {"%?#/;,", "%25%3F%23%2F%3B%2C"},
      {"\xc3\xa9", "%C3%A9"},
      {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryEscape(c.in), c.out) << c.in;
    EXPECT_EQ(queryUnescape(c.out), c.in) << c.out;
  }
}

TEST(OAuthFormTest, UnescapeRefusesMalformedEscapes) {
  for (const char* bad : {"%", "%4", "a%zz", "%g0", "x%"}) EXPECT_FALSE(queryUnescape(bad)) << bad;
  EXPECT_EQ(queryUnescape("%2b+%2B"), "+ +");
}

TEST(OAuthFormTest, EncodeKeepsOrderAndSortedSortsByKey) {
  Form f;
  f.add("token", "r t");
  f.add("client_id", "c");
  f.add("a", "1");
  f.add("a", "0");
  EXPECT_EQ(f.encode(), "token=r+t&client_id=c&a=1&a=0");
  EXPECT_EQ(f.encodeSorted(), "a=1&a=0&client_id=c&token=r+t");
  f.set("a", "2");
  EXPECT_EQ(f.encode(), "token=r+t&client_id=c&a=2");
  f.set("new", "");
  EXPECT_EQ(f.encode(), "token=r+t&client_id=c&a=2&new=");
  EXPECT_TRUE(f.has("new"));
  EXPECT_EQ(f.get("missing"), "");
}

TEST(OAuthFormTest, ParseIsLenient) {
  Form f = Form::parse("code=a%2Fb&state=s+t&&bad=%zz&semi=x;y&flag&iss=https%3A%2F%2Fas&code=second");
  ASSERT_EQ(f.pairs().size(), 5u);
  EXPECT_EQ(f.get("code"), "a/b");
  EXPECT_EQ(f.get("state"), "s t");
  EXPECT_TRUE(f.has("flag"));
  EXPECT_EQ(f.get("flag"), "");
  EXPECT_EQ(f.get("iss"), "https://as");
  EXPECT_FALSE(f.has("bad"));
  EXPECT_FALSE(f.has("semi"));
  EXPECT_EQ(f.pairs().back().second, "second");
}

TEST(OAuthFormTest, Scopes) {
  EXPECT_EQ(joinScopes({"velkin:access", "offline_access"}), "velkin:access offline_access");
  EXPECT_EQ(joinScopes({}), "");
  EXPECT_EQ(splitScopes("  a\tb  c "), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(splitScopes("").empty());
}

}  // namespace
}  // namespace velkin::oauth
