/*
 * Runs header values through the parser and compares schemes, token68 values and parameters field
 * by field. One table holds well-formed values, including odd spacing and empty list elements, and
 * a list of malformed ones must give nothing at all. The last test joins several header values and
 * looks up the Bearer challenge among them.
 */
#include "base/oauth/www_authenticate.h"

#include <gtest/gtest.h>

namespace velkin::oauth {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Mirrors the data fields of Challenge, with parameters in the order they were sent and their
// names in lower case.
struct Want {
  std::string scheme;
  std::string token68;
  Params params;
};

TEST(OAuthWWWAuthenticateTest, Table) {
  struct Case {
    std::string header;
    std::vector<Want> want;
  } cases[] = {
      {"Bearer", {{"Bearer", "", {}}}},
      {"Bearer realm=\"mcp\", error=\"invalid_token\", error_description=\"The access token expired\"",
       {{"Bearer", "", {{"realm", "mcp"}, {"error", "invalid_token"}, {"error_description", "The access token expired"}}}}},
      {"Bearer resource_metadata=\"https://h.example/.well-known/oauth-protected-resource/mcp\", scope=\"velkin:access\"",
       {{"Bearer", "", {{"resource_metadata", "https://h.example/.well-known/oauth-protected-resource/mcp"},
                        {"scope", "velkin:access"}}}}},
      {R"(Bearer realm="a \"q\" \\ b\x")", {{"Bearer", "", {{"realm", "a \"q\" \\ bx"}}}}},
      {"Basic realm=\"x\", Bearer error=insufficient_scope, scope=\"a b\"",
       {{"Basic", "", {{"realm", "x"}}}, {"Bearer", "", {{"error", "insufficient_scope"}, {"scope", "a b"}}}}},
      {"Negotiate abc+/==, Bearer realm=x", {{"Negotiate", "abc+/==", {}}, {"Bearer", "", {{"realm", "x"}}}}},
      {"bEaReR ERROR=\"x\"", {{"bEaReR", "", {{"error", "x"}}}}},
      {", Bearer ,, realm=x ,", {{"Bearer", "", {{"realm", "x"}}}}},
      {"Basic , Bearer", {{"Basic", "", {}}, {"Bearer", "", {}}}},
      {"Bearer realm = \"x\" ,\tscope=y", {{"Bearer", "", {{"realm", "x"}, {"scope", "y"}}}}},
      {"Bearer realm=\"\"", {{"Bearer", "", {{"realm", ""}}}}},
      {"Bearer realm=\"a,b=c\", Basic", {{"Bearer", "", {{"realm", "a,b=c"}}}, {"Basic", "", {}}}},
      {"Bearer realm=\"caf\xc3\xa9\"", {{"Bearer", "", {{"realm", "caf\xc3\xa9"}}}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    auto got = parseWWWAuthenticate(c.header);
    // An empty header must pass here too: it gives an empty list, which is distinct from the empty
    // optional of a malformed value.
    ASSERT_TRUE(got) << c.header;
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got->size(), c.want.size()) << c.header;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ((*got)[i].scheme, c.want[i].scheme) << c.header;
      EXPECT_EQ((*got)[i].token68, c.want[i].token68) << c.header;
      EXPECT_EQ((*got)[i].params, c.want[i].params) << c.header;
    }
  }
}

TEST(OAuthWWWAuthenticateTest, MalformedValues) {
  // Among these, junk and y=z follow a parameter without a comma, and @ fits neither a parameter
  // nor a token68. In "Bearer,realm=x=y" the comma ends Bearer, so realm is read as a scheme and
  // fails on the "=" after it.
  for (const char* bad : {"Bearer realm=\"unterminated", "Bearer realm=\"x\" junk", "Bearer a=b, A=c",
                          "=\"x\"", "Bearer realm=\"a\x01z\"", "Bearer realm=\"x\\", "Bearer,realm=x=y",
                          "Bearer @", "Bearer realm=x y=z"})
    EXPECT_FALSE(parseWWWAuthenticate(bad)) << bad;
}

TEST(OAuthWWWAuthenticateTest, SeveralHeaderValues) {
  auto got = parseWWWAuthenticate(std::vector<std::string>{"Basic realm=x", "Bearer scope=\"s t\", error=invalid_token"});
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 2u);
  const Challenge* bearer = bearerChallenge(*got);
  ASSERT_NE(bearer, nullptr);
  EXPECT_EQ(bearer->param("Scope"), "s t");
  EXPECT_EQ(bearer->param("error"), "invalid_token");
  // realm belongs to the Basic challenge, and lookups stay within one challenge.
  EXPECT_FALSE(bearer->param("realm"));
  // The first value is well formed, yet the unterminated string in the second discards both.
  EXPECT_FALSE(parseWWWAuthenticate(std::vector<std::string>{"Bearer", "Bearer realm=\"x"}));
  EXPECT_EQ(bearerChallenge(*parseWWWAuthenticate("Basic realm=x")), nullptr);
}

}  // namespace
}  // namespace velkin::oauth
