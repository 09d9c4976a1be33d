/*
 * Builds the catalogues afresh and compares each compiled template, e-mail kind and install script
 * fact with what the builders hold. Sizes are asserted ahead of the loops that index both sides,
 * so a wrong length stops the comparison there, while wrong values are all reported in one run.
 */
#include "startup/compiled/compiled_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "guidance/guidance.h"
#include "guidance/texts.h"
#include "install/cli_install.h"
#include "mail/kind.h"
#include "startup/startup.h"

namespace velkin::startup::compiled {
namespace {

// A failed ASSERT returns from this helper alone, so the caller goes on to its next line. The
// where text names the kind, block and line, since a span number by itself would not lead to the
// place.
void expectSameLine(const mail::line& got, const mail::line& want, const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].field, want[i].field) << where << " span " << i;
    EXPECT_EQ(got[i].text, want[i].text) << where << " span " << i;
  }
}

// The compiled-in service texts are what the builders compose today, value for value.
TEST(CompiledTexts, HoldAFreshComposition) {
  // Has to come first: the wanted values below are read from the builders, and mail::mailKinds()
  // panics while the mail package is unbuilt.
  buildCatalogues();
  ASSERT_EQ(templateCount(), 2u);
  // The pairs stand in the order in which the generator writes the templates, morning at 0 and
  // evening at 1, because the loop below matches them by index.
  const std::pair<const guidance::template_*, std::string_view> fresh[] = {
      {&guidance::morningTemplate(), guidance::morningText}, {&guidance::eveningTemplate(), guidance::eveningText}};
  EXPECT_EQ(templateName(0), "morning");
  EXPECT_EQ(templateName(1), "evening");
  for (size_t t = 0; t < 2; ++t) {
    EXPECT_EQ(templateText(t), fresh[t].second);
    const guidance::template_ got = templateAt(t);
    const guidance::template_& want = *fresh[t].first;
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (size_t i = 0; i < got.lines.size(); ++i) {
      EXPECT_EQ(got.lines[i].text, want.lines[i].text) << i;
      EXPECT_EQ(got.lines[i].condition, want.lines[i].condition) << i;
      EXPECT_EQ(got.lines[i].gap, want.lines[i].gap) << i;
    }
    EXPECT_EQ(got.gaps, want.gaps);
  }
  // With two templates, 2 is the first index past the end.
  EXPECT_THROW(templateAt(2), std::out_of_range);

  ASSERT_EQ(mailKindCount(), mail::mailKinds().size());
  for (size_t k = 0; k < mailKindCount(); ++k) {
    const mail::Kind got = mailKindAt(k);
    const mail::Kind& want = mail::mailKinds()[k];
    EXPECT_EQ(got.Code, want.Code);
    EXPECT_EQ(got.Audience, want.Audience);
    EXPECT_EQ(got.Class, want.Class);
    EXPECT_EQ(got.SendBy.AtPurge, want.SendBy.AtPurge);
    EXPECT_EQ(got.SendBy.After, want.SendBy.After);
    EXPECT_EQ(got.Version, want.Version);
    expectSameLine(got.template_.subject, want.template_.subject, want.Code + " subject");
    // Both levels of sizes are asserted, as the indexes b and l are used on both sides.
    ASSERT_EQ(got.template_.blocks.size(), want.template_.blocks.size()) << want.Code;
    for (size_t b = 0; b < got.template_.blocks.size(); ++b) {
      ASSERT_EQ(got.template_.blocks[b].size(), want.template_.blocks[b].size()) << want.Code;
      for (size_t l = 0; l < got.template_.blocks[b].size(); ++l)
        expectSameLine(got.template_.blocks[b][l], want.template_.blocks[b][l],
                       want.Code + " block " + std::to_string(b) + " line " + std::to_string(l));
    }
  }
  EXPECT_THROW(mailKindAt(mailKindCount()), std::out_of_range);

  EXPECT_EQ(installScript(), install::installScript());
  EXPECT_EQ(scriptETag(), install::scriptETag());
  EXPECT_EQ(scriptModTime(), install::scriptModTime());
}

}  // namespace
}  // namespace velkin::startup::compiled
