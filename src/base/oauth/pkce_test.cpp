/*
 * Checks the encoder and the challenge against fixed vectors, then checks generated values for
 * length, alphabet and uniqueness.
 */
#include "base/oauth/pkce.h"

#include <gtest/gtest.h>

#include <set>

namespace velkin::oauth {
namespace {

TEST(OAuthPkceTest, ChallengeOfTheRfcExample) {
  EXPECT_EQ(s256Challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(OAuthPkceTest, VerifierOfTheRfcExampleBytes) {
  const unsigned char octets[] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                  125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                  191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  EXPECT_EQ(base64Url(std::string_view(reinterpret_cast<const char*>(octets), sizeof octets)),
            "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
}

TEST(OAuthPkceTest, Base64UrlHasNoPadding) {
  EXPECT_EQ(base64Url(""), "");
  EXPECT_EQ(base64Url("f"), "Zg");
  EXPECT_EQ(base64Url("fo"), "Zm8");
  EXPECT_EQ(base64Url("foo"), "Zm9v");
  // The bits 111110 111111 1111 are padded with two zeros to indexes 62, 63 and 60, giving "-",
  // "_" and "8". Both bytes are above 0x7f, so sign extension would show here.
  EXPECT_EQ(base64Url("\xfb\xff"), "-_8");
}

TEST(OAuthPkceTest, FreshValuesAreWellFormedAndDiffer) {
  // Verifiers and states share one set, so a state equal to a verifier fails too.
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    auto p = newPkce();
    ASSERT_TRUE(p);
    // Ten groups of three bytes give 40 characters and the last two bytes give 3.
    EXPECT_EQ(p->verifier.size(), 43u);
    EXPECT_EQ(p->verifier.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(p->challenge, s256Challenge(p->verifier));
    EXPECT_TRUE(seen.insert(p->verifier).second);
    auto s = newState();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), 43u);
    EXPECT_TRUE(seen.insert(*s).second);
  }
}

}  // namespace
}  // namespace velkin::oauth
