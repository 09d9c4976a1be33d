/*
 * Pins down which addresses count as secure, how far issuer comparison is lenient, and the exact
 * metadata addresses built from a resource or an issuer. The expected addresses are written out in
 * full, and for authorization servers their order is compared too, so a change in the order of
 * candidates fails here.
 */
#include "base/oauth/urls.h"

#include <gtest/gtest.h>

namespace velkin::oauth {
namespace {

TEST(OAuthUrlsTest, SecureAddresses) {
  for (const char* ok : {"https://as.example/", "HTTPS://as.example", "http://127.0.0.1:8080/x", "http://localhost/",
                         "http://LocalHost:1/", "http://127.9.9.9/", "http://[::1]:9/", "http://[::ffff:127.0.0.1]/"})
    EXPECT_TRUE(secureURL(ok)) << ok;
  for (const char* bad : {"", "http://as.example/", "http://128.0.0.1/", "http://localhost.example/", "ftp://as/",
                          "https:///path", "as.example/token", "http://[::2]/", "http://0.0.0.0/"})
    EXPECT_FALSE(secureURL(bad)) << bad;
}

TEST(OAuthUrlsTest, IssuersCompareWithoutOneTrailingSlash) {
  EXPECT_TRUE(sameIssuer("https://as.example/", "https://as.example"));
  EXPECT_TRUE(sameIssuer("https://as.example", "https://as.example/"));
  EXPECT_TRUE(sameIssuer("https://as.example/t/", "https://as.example/t/"));
  EXPECT_FALSE(sameIssuer("https://as.example//", "https://as.example"));
  // The comparison is by characters, so even the host's case counts here, unlike in secureURL.
  EXPECT_FALSE(sameIssuer("https://AS.example", "https://as.example"));
}

TEST(OAuthUrlsTest, ProtectedResourceMetadataAddress) {
  struct Case {
    const char* resource;
    const char* want;
    const char* root;
  } cases[] = {
      {"https://mcp.example/mcp", "https://mcp.example/.well-known/oauth-protected-resource/mcp",
       "https://mcp.example/.well-known/oauth-protected-resource"},
      {"http://127.0.0.1:9000/a/b?x=1", "http://127.0.0.1:9000/.well-known/oauth-protected-resource/a/b?x=1",
       "http://127.0.0.1:9000/.well-known/oauth-protected-resource?x=1"},
      {"https://mcp.example", "https://mcp.example/.well-known/oauth-protected-resource",
       "https://mcp.example/.well-known/oauth-protected-resource"},
      {"https://mcp.example/", "https://mcp.example/.well-known/oauth-protected-resource",
       "https://mcp.example/.well-known/oauth-protected-resource"},
      {"https://mcp.example/mcp/", "https://mcp.example/.well-known/oauth-protected-resource/mcp/",
       "https://mcp.example/.well-known/oauth-protected-resource"},
  };
  for (const auto& c : cases) {
    // The query of the second case stays in both results, while the path /a/b is missing from the
    // root address.
    EXPECT_EQ(protectedResourceMetadataURL(c.resource), c.want) << c.resource;
    EXPECT_EQ(rootProtectedResourceMetadataURL(c.resource), c.root) << c.resource;
  }
  EXPECT_FALSE(protectedResourceMetadataURL("not a url"));
}

TEST(OAuthUrlsTest, AuthorizationServerMetadataCandidates) {
  using List = std::vector<std::string>;
  EXPECT_EQ(authorizationServerMetadataURLs("https://as.example/"),
            (List{"https://as.example/.well-known/oauth-authorization-server",
                  "https://as.example/.well-known/openid-configuration"}));
  EXPECT_EQ(authorizationServerMetadataURLs("https://as.example"),
            (List{"https://as.example/.well-known/oauth-authorization-server",
                  "https://as.example/.well-known/openid-configuration"}));
  // The doubled leading slash and the trailing one vanish, the port stays, and the issuer's path
  // comes last in two candidates and first in the third.
  EXPECT_EQ(authorizationServerMetadataURLs("https://as.example:8443//tenant/a/"),
            (List{"https://as.example:8443/.well-known/oauth-authorization-server/tenant/a",
                  "https://as.example:8443/.well-known/openid-configuration/tenant/a",
                  "https://as.example:8443/tenant/a/.well-known/openid-configuration"}));
  EXPECT_FALSE(authorizationServerMetadataURLs("as.example"));
}

}  // namespace
}  // namespace velkin::oauth
