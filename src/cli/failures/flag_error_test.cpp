/*
 * Feeds parser texts to flagError and compares the whole sentence that comes back. Start-up runs
 * first in both tests, because flagError throws until its patterns are built.
 */
#include "cli/failures/flag_error.h"

#include <gtest/gtest.h>

#include "startup/startup.h"

namespace velkin::cli {
namespace {

using Kind = flags::ParseError::Kind;

TEST(FlagErrorTest, TextsMapToTheFourClasses) {
  startup::buildCatalogues();
  struct Case {
    Kind kind;
    std::string text;
    std::string command;
    std::string message;
  };
  // An underscore in a_b or the mark in l!mit costs the sentence only the name. A newline in the
  // name misses the pattern altogether, since "." does not match it, and gives the general
  // sentence. So does a quoted reason after the name.
  std::vector<Case> cases = {
      {Kind::Undefined, "flag provided but not defined: -colour", "task list",
       "unknown flag --colour; run velkin task list --help"},
      {Kind::Undefined, "flag provided but not defined: --colour", "", "unknown flag --colour; run velkin help"},
      {Kind::Undefined, "flag provided but not defined: -a_b", "", "unknown flag; run velkin help"},
      {Kind::Undefined, "flag provided but not defined: --x", "", "unknown flag --x; run velkin help"},
      {Kind::Undefined, "flag provided but not defined: --bad", "", "unknown flag --bad; run velkin help"},
      {Kind::Undefined, "flag provided but not defined: --a\nb", "", "invalid flags; run velkin help"},
      {Kind::MissingValue, "flag needs an argument: -limit", "task list", "flag --limit needs a value"},
      {Kind::MissingValue, "flag needs an argument: -l!mit", "task list", "flag needs a value"},
      {Kind::InvalidValue, "invalid value \"abc\" for flag -limit: parse error", "task list",
       "invalid value for --limit"},
      {Kind::InvalidValue, "invalid boolean value \"x\" for -json: parse error", "", "invalid value for --json"},
      {Kind::InvalidValue, "invalid value \"abc\" for flag -limit: a \"quoted\" reason", "task list",
       "invalid flags; run velkin task list --help"},
      {Kind::InvalidBool, "invalid boolean flag json: parse error", "", "invalid flags; run velkin help"},
      {Kind::BadSyntax, "bad flag syntax: ---x", "version", "invalid flags; run velkin version --help"},
  };
  for (const auto& c : cases) {
    // The second field stays empty: flagError goes by the kind and the text alone.
    Result r = flagError({c.kind, "", c.text}, c.command);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->exit, 2);
    EXPECT_EQ(r->code, "usage");
    EXPECT_EQ(r->message, c.message) << c.text;
    // The next command stands in the message, not in the hint.
    EXPECT_EQ(r->hint, "");
  }
}

TEST(FlagErrorTest, HelpIsNoFailure) {
  startup::buildCatalogues();
  // The kind decides before a pattern is tried; by its text alone this would come back as "invalid
  // flags".
  EXPECT_FALSE(flagError({Kind::Help, "help", "flag: help requested"}, "version"));
}

}  // namespace
}  // namespace velkin::cli
