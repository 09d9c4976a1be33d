/*
 * Holds parseUrl to both sides of its contract: accepted URLs must give exact parts and hostPort
 * text, and a list of malformed texts must give nothing.
 */
#include "base/http/url.h"

#include <gtest/gtest.h>

namespace velkin::base {
namespace {

TEST(UrlTest, Parts) {
  auto u = parseUrl("HTTPS://me:pw@Example.com:8443/a/b%20c?x=1&y#frag");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->userinfo, "me:pw");
  // The scheme was lowered above, while the host keeps its case.
  EXPECT_EQ(u->host, "Example.com");
  EXPECT_EQ(u->port, "8443");
  EXPECT_EQ(u->path, "/a/b%20c");
  EXPECT_EQ(u->query, "x=1&y");
  EXPECT_EQ(u->fragment, "frag");
  EXPECT_EQ(u->hostPort(), "Example.com:8443");

  auto v6 = parseUrl("http://[::1]:80");
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host, "::1");
  EXPECT_EQ(v6->port, "80");
  EXPECT_EQ(v6->path, "");
  EXPECT_EQ(v6->hostPort(), "[::1]:80");
  EXPECT_FALSE(v6->userinfo);
  EXPECT_FALSE(v6->query);

  // The delimiters stand here with nothing between them: userinfo, query and fragment must be set
  // to an empty string, not left unset.
  auto empties = parseUrl("https://@h:/?#");
  ASSERT_TRUE(empties);
  EXPECT_EQ(empties->userinfo, "");
  EXPECT_EQ(empties->port, "");
  EXPECT_EQ(empties->query, "");
  EXPECT_EQ(empties->fragment, "");
}

TEST(UrlTest, Refusals) {
  for (const char* text : {"", "//host/x", "1http://h/", "ht tp://h/", "https:h/x", "https://h:8x/",
                           "https://[::1/", "https://[::1]x/", "https://h/%zz", "https://h/%4", "https://h%2/",
                           "https://a b/", "https://h/\x7f", "https://h/\t", "https://h<>/"})
    EXPECT_FALSE(parseUrl(text)) << text;
}

}  // namespace
}  // namespace velkin::base
