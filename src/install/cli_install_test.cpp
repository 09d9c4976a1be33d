/*
 * Checks what buildCliInstall leaves for a web server, which is the script with its host filled
 * in, its entity tag and its date, and which hosts composeScript takes or refuses. The built
 * values are shared by the whole process, so each test that reads them calls buildCliInstall first
 * and none depends on the order of the tests.
 */
#include "install/cli_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "base/text/text.h"
#include "build_config.h"
#include "install/install_script.h"
#include "install/serving.h"

namespace velkin::install {
namespace {

TEST(EntityTag, KnownDigests) {
  // The first half of the SHA-256 digests of "" and "abc".
  EXPECT_EQ(entityTag(""), "\"e3b0c44298fc1c149afbf4c8996fb924\"");
  EXPECT_EQ(entityTag("abc"), "\"ba7816bf8f01cfea414140de5dae2223\"");
}

TEST(CliInstall, ServingFactsFollowTheScript) {
  buildCliInstall();
  const std::string& script = installScript();
  EXPECT_TRUE(script.starts_with("#!/bin/sh\n"));
  EXPECT_TRUE(script.ends_with("\nmain \"$@\"\n"));
  EXPECT_NE(script.find("#   curl -fsSL " + std::string(build::webHost) + "/install.sh | sh\n"), std::string::npos);
  EXPECT_NE(script.find("base=${VELKIN_INSTALL_BASE:-" + std::string(build::webHost) + "/cli}\n"), std::string::npos);
  EXPECT_EQ(script.find("@WEB_HOST@"), std::string::npos);

  const std::string& tag = scriptETag();
  // 32 hex digits, half of a SHA-256 digest, and the two quotes.
  ASSERT_EQ(tag.size(), 34u);
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(tag.back(), '"');
  EXPECT_EQ(tag.substr(1, 32).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(tag, entityTag(script));
  std::string changed = script;
  // Flipping the lowest bit of one byte keeps the length, so the tag can differ only if it covers
  // the content.
  changed[changed.size() / 2] ^= 1;
  EXPECT_NE(entityTag(changed), tag);

  EXPECT_EQ(scriptModTime(), lastRevision.revised);
  EXPECT_EQ(entityTag(scriptSource), lastRevision.sourceTag)
      << "the script changed: set lastRevision to this tag and the date of the change";
  EXPECT_GE(lastRevision.revised, std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
}

TEST(CliInstall, BuildingTwiceKeepsTheFacts) {
  buildCliInstall();
  // The address is compared too: a reference taken before the second call must still lead to the
  // same string.
  const std::string* script = &installScript();
  std::string tag = scriptETag();
  buildCliInstall();
  EXPECT_EQ(&installScript(), script);
  EXPECT_EQ(scriptETag(), tag);
}

TEST(CliInstall, WebHostMustBeSafeInTheScript) {
  for (std::string host : {"https://app.example", "https://127.0.0.1:8443", "https://example.com/a_b-c~d"})
    EXPECT_NE(composeScript(host).find(host + "/cli}"), std::string::npos) << host;
  const struct {
    std::string host, why;
  } refused[] = {
      {"", "cannot stand in the install script"},
      {"https://a.example\"; rm -rf ~; \"", "cannot stand in the install script"},
      {"https://$(id)", "cannot stand in the install script"},
      {"https://a b", "cannot stand in the install script"},
      {"https://`x`", "cannot stand in the install script"},
      {"https://a\\b", "cannot stand in the install script"},
      {"https://a'b", "cannot stand in the install script"},
      {"http://127.0.0.1:8080", "is not an https address"},
      {"http://app.example", "is not an https address"},
      {"HTTP://app.example", "is not an https address"},
      {"app.example", "is not an https address"},
      {"//app.example", "is not an https address"},
      {"https://", "is not an https address"},
      {"ftp://app.example/https://", "is not an https address"},
  };
  for (const auto& c : refused) {
    try {
      composeScript(c.host);
      // Reached only when no panic came; the loop goes on, so one run names each host wrongly let
      // through.
      ADD_FAILURE() << c.host;
    } catch (const base::Panic& p) {
      EXPECT_EQ(std::string(p.what()), "cliinstall: the web host " + text::quote(c.host) + " " + c.why);
    }
  }
}

}  // namespace
}  // namespace velkin::install
