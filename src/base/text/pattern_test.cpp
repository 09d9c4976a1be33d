#include "base/text/pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/panic/panic.h"

namespace velkin::base {
namespace {

using Encoding = Pattern::Encoding;

TEST(Pattern, ABadExpressionPanicsWithItsOwnerAndName) {
  struct Case {
    const char* owner;
    const char* name;
    const char* expression;
    Encoding encoding;
    const char* text;
  };
  const Case cases[] = {
      {"cli", "broken", "([a-z", Encoding::latin1, "cli: the broken pattern: missing ]: [a-z"},
      {"core", "alias", "a)", Encoding::utf8, "core: the alias pattern: unexpected ): a)"},
      {"cli", "date", "x{2,1}", Encoding::utf8, "cli: the date pattern: invalid repetition size: {2,1}"},
  };
  for (const Case& c : cases) {
    try {
      Pattern::compile(c.owner, c.name, c.expression, c.encoding);
      ADD_FAILURE() << "no panic for " << c.expression;
    } catch (const Panic& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
}

// With the checks skipped (the build checked the program's own expressions), a bad expression is
// kept and panics at its first match, with the text the check would have given.
TEST(Pattern, ASkippedCheckPanicsAtTheFirstMatchWithTheSameText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Pattern::skipSyntaxChecks();
        const Pattern broken = Pattern::compile("cli", "broken", "([a-z", Encoding::latin1);
        const Pattern good = Pattern::compile("cli", "word", "^[a-z]+$");
        std::string said;
        try {
          (void)broken.matchesPart("abc");
        } catch (const Panic& e) {
          said = e.what();
        }
        std::_Exit(said == "cli: the broken pattern: missing ]: [a-z" && good.matchesWhole("abc") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Pattern, AnUnbuiltPatternIsRefused) {
  const Pattern empty;
  EXPECT_FALSE(empty.built());
  EXPECT_THROW(empty.matchesWhole("x"), std::logic_error);
  EXPECT_THROW(empty.matchesPart("x"), std::logic_error);
  std::string capture;
  EXPECT_THROW(empty.capturePart("x", &capture), std::logic_error);
  EXPECT_THROW(empty.expression(), std::logic_error);

  const Pattern built = Pattern::compile("cli", "word", "^[a-z]+$");
  EXPECT_TRUE(built.built());
  EXPECT_EQ(built.name(), "word");
  EXPECT_EQ(built.expression(), "^[a-z]+$");
  const Pattern copy = built;  // copies share the compiled expression
  EXPECT_TRUE(copy.matchesWhole("abc"));
}

TEST(Pattern, ATooLargeProgramPanicsWhenFirstMatched) {
  // The syntax is sound, so building the pattern passes; RE2 refuses the program only when it is
  // compiled, at the first match, and every later match meets the same refusal.
  const Pattern huge = Pattern::compile("core", "huge", R"(\pL{1000}\pL{1000})");
  EXPECT_TRUE(huge.built());
  EXPECT_EQ(huge.expression(), R"(\pL{1000}\pL{1000})");
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (void)huge.matchesPart("a");
      ADD_FAILURE() << "no panic on attempt " << attempt;
    } catch (const Panic& e) {
      EXPECT_EQ(std::string(e.what()), "core: the huge pattern: pattern too large - compile failed");
    }
  }
}

TEST(Pattern, ThreadsMatchingAFreshPatternShareOneProgram) {
  const Pattern word = Pattern::compile("cli", "word", "^[a-z]+$");
  std::vector<std::thread> threads;
  std::vector<int> matched(8, 0);
  for (size_t i = 0; i < matched.size(); ++i)
    threads.emplace_back([&, i] { matched[i] = word.matchesWhole("abc") && !word.matchesWhole("ab1") ? 1 : 0; });
  for (auto& t : threads) t.join();
  for (int m : matched) EXPECT_EQ(m, 1);
  EXPECT_EQ(&word.re(), &Pattern(word).re());
}

TEST(Pattern, Latin1MatchesEveryByteWhereUTF8MatchesCharacters) {
  struct Case {
    std::string text;
    bool latin1;  // "^.$" matches in Latin-1 mode
    bool utf8;    // and in UTF-8 mode
  };
  const Case cases[] = {
      {"a", true, true},
      {"\xff", true, false},      // not UTF-8: one byte, no character
      {"\xc3\xa9", false, true},  // é: two bytes, one character
      {"", false, false},
  };
  const Pattern bytes = Pattern::compile("cli", "one", "^.$", Encoding::latin1);
  const Pattern characters = Pattern::compile("cli", "one", "^.$", Encoding::utf8);
  for (const Case& c : cases) {
    EXPECT_EQ(bytes.matchesWhole(c.text), c.latin1) << c.text;
    EXPECT_EQ(characters.matchesWhole(c.text), c.utf8) << c.text;
  }
}

TEST(Pattern, WholeAndPartWithCaptures) {
  const Pattern version = Pattern::compile("cli", "version", R"((\d+)\.(\d+))");
  int major = 0, minor = 0;
  EXPECT_TRUE(version.captureWhole("12.7", &major, &minor));
  EXPECT_EQ(major, 12);
  EXPECT_EQ(minor, 7);
  EXPECT_FALSE(version.captureWhole("v12.7", &major, &minor));
  EXPECT_FALSE(version.matchesWhole("12.7-rc1"));
  EXPECT_TRUE(version.matchesPart("12.7-rc1"));

  // A text capture points into the matched text.
  const std::string text = "release 3.14 is out";
  re2::StringPiece whole, first;
  const Pattern outer = Pattern::compile("cli", "outer", R"(((\d+)\.\d+))");
  ASSERT_TRUE(outer.capturePart(text, &whole, &first));
  EXPECT_EQ(std::string(whole.data(), whole.size()), "3.14");
  EXPECT_EQ(whole.data(), text.data() + 8);
  EXPECT_EQ(std::string(first.data(), first.size()), "3");

  // Anchors in the expression still hold in a partial match.
  const Pattern anchored = Pattern::compile("cli", "anchored", "^out");
  EXPECT_FALSE(anchored.matchesPart(text));
  EXPECT_TRUE(anchored.matchesPart("outside"));
}

}  // namespace
}  // namespace velkin::base
