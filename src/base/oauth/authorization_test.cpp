/*
 * Compares built addresses with exact text and runs redirect queries through parsing and checking
 * together. No server is involved; sample() supplies a complete request that the tests alter.
 */
#include "base/oauth/authorization.h"

#include <gtest/gtest.h>

namespace velkin::oauth {
namespace {

// Contains a blank, colons and slashes, so the expected address shows each of them escaped.
AuthorizationRequest sample() {
  AuthorizationRequest r;
  r.authorizationEndpoint = "https://as.example/authorize";
  r.clientId = "client 1";
  r.redirectURL = "http://127.0.0.1:8792/callback";
  r.scopes = {"velkin:access", "offline_access"};
  r.state = "st";
  r.codeChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
  r.resource = "https://mcp.example/mcp";
  return r;
}

TEST(OAuthAuthorizationTest, AddressCarriesEveryParameterEscaped) {
  // Parameters appear sorted by key, not in the order they were added. The blank in the client id
  // and the one between the scopes both become a plus sign.
  EXPECT_EQ(authorizationURL(sample()),
            "https://as.example/authorize?client_id=client+1&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
            "&code_challenge_method=S256&redirect_uri=http%3A%2F%2F127.0.0.1%3A8792%2Fcallback"
            "&resource=https%3A%2F%2Fmcp.example%2Fmcp&response_type=code"
            "&scope=velkin%3Aaccess+offline_access&state=st");
}

TEST(OAuthAuthorizationTest, ExistingQueryIsKept) {
  AuthorizationRequest r = sample();
  r.scopes.clear();
  r.resource.clear();
  r.extra.add("audience", "x");
  r.authorizationEndpoint = "https://as.example/authorize?tenant=t";
  std::string url = authorizationURL(r).value();
  // rfind with position 0 matches only at the start, so this is a prefix check. The extra audience
  // pair sorts ahead of client_id, directly after the endpoint's own query.
  EXPECT_EQ(url.rfind("https://as.example/authorize?tenant=t&audience=x&client_id=", 0), 0u) << url;
  EXPECT_EQ(url.find("scope="), std::string::npos);
  EXPECT_EQ(url.find("resource="), std::string::npos);
  // The question mark is already there, so no second one and no ampersand may follow it.
  r.authorizationEndpoint = "https://as.example/authorize?";
  EXPECT_EQ(authorizationURL(r).value().rfind("https://as.example/authorize?audience=x&", 0), 0u);
  // One endpoint for each reason to refuse: a fragment, no scheme or host, and a scheme other than
  // http or https.
  for (const char* bad : {"https://as.example/a#frag", "/authorize", "ftp://as.example/a"}) {
    r.authorizationEndpoint = bad;
    EXPECT_FALSE(authorizationURL(r)) << bad;
  }
}

TEST(OAuthAuthorizationTest, RedirectChecks) {
  RedirectRules rules{"s1", "https://as.example/", false};
  // Differs from rules only in requiring the issuer, so the query code=c&state=s1 passes under one
  // and fails under the other.
  RedirectRules strict{"s1", "https://as.example/", true};
  struct Case {
    const char* query;
    const RedirectRules* rules;
    bool ok;
  } cases[] = {
      {"code=c&state=s1", &rules, true},
      {"code=c&state=s1&iss=https%3A%2F%2Fas.example%2F", &strict, true},
      {"code=c&state=s1&iss=https%3A%2F%2Fas.example%2F", &rules, true},
      {"code=c&state=s2", &rules, false},
      {"code=c", &rules, false},
      {"code=c&state=s1", &strict, false},
      {"code=c&state=s1&iss=https%3A%2F%2Fas.example", &rules, false},
      {"code=c&state=s1&iss=https%3A%2F%2Fevil.example%2F", &rules, false},
      {"error=access_denied&error_description=no&state=s1", &rules, false},
      {"state=s1", &rules, false},
  };
  for (const auto& c : cases) {
    auto f = checkAuthorizationResponse(parseAuthorizationResponse(c.query), *c.rules);
    // The fault's text is read only when there is a fault, so an unexpected refusal shows its
    // reason.
    EXPECT_EQ(f == nullptr, c.ok) << c.query << (f ? ": " + f->text() : "");
  }
  auto denied = parseAuthorizationResponse("error=access_denied&error_description=the+user+said+no&state=s1");
  EXPECT_EQ(denied.error, "access_denied");
  EXPECT_EQ(denied.errorDescription, "the user said no");
  // The server's error code has to reach the message, not just cause a refusal.
  EXPECT_NE(checkAuthorizationResponse(denied, rules)->text().find("access_denied"), std::string::npos);
}

}  // namespace
}  // namespace velkin::oauth
