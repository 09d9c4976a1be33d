/*
 * Runs verbs through runVerb with an in-memory stdin, stdout and stderr. The test app has no
 * sign-in, so "unauthenticated" with exit 5 is the sign that a run got past parsing and the
 * question, while "canceled" with exit 1 means the question stopped it. No server is needed for
 * either.
 */
#include "cli/verbs/run_verb.h"

#include <gtest/gtest.h>

#include <memory>

#include "cli/catalogue/catalogue.h"
#include "startup/startup.h"
#include "cli/testing/verb_testing.h"

namespace velkin::cli {
namespace {

// The writers are shared with the App, which is local to runOn, so their text can still be read
// after it is gone. An empty result means success.
struct verbRun {
  std::shared_ptr<base::StringWriter> out = std::make_shared<base::StringWriter>();
  std::shared_ptr<base::StringWriter> err = std::make_shared<base::StringWriter>();
  Result result;
};

verbRun runOn(std::shared_ptr<base::Reader> in, const std::string& noun, const std::string& verb, const Args& words) {
  // The catalogues are built before findVerb looks in them. Its result is dereferenced unchecked,
  // so a test must name a verb that exists.
  startup::buildCatalogues();
  verbRun r;
  App app = testApp(std::move(in), r.out, r.err);
  r.result = runVerb(app, base::Context::background(), *findVerb(noun, verb), words);
  return r;
}

const std::string question =
    "velkin: Forget this memory and every earlier version of it, for good? The text cannot be recovered. [y/N] \n";

TEST(RunVerb, ForgetAsksOnATerminalOnly) {
  struct testCase {
    bool terminal;
    std::string answer;
    Args words;
    bool asked;
    std::string code;
  };
  // End of input counts as a no. " YES \nmore" shows that case and surrounding spaces don't matter
  // and that the answer ends at the line feed; "y" needs no line feed at all. With --yes or a
  // pipe, the "n" has no effect.
  const testCase cases[] = {
      {true, "n\n", {"--memory-id", "m"}, true, "canceled"},
      {true, "", {"--memory-id", "m"}, true, "canceled"},
      {true, " YES \nmore", {"--memory-id", "m"}, true, "unauthenticated"},
      {true, "y", {"--memory-id", "m"}, true, "unauthenticated"},
      {true, "n\n", {"--memory-id", "m", "--yes"}, false, "unauthenticated"},
      {false, "n\n", {"--memory-id", "m"}, false, "unauthenticated"},
  };
  for (const testCase& c : cases) {
    SCOPED_TRACE(c.answer + (c.terminal ? " on a terminal" : " on a pipe"));
    std::shared_ptr<base::Reader> in = c.terminal ? std::make_shared<terminalReader>(c.answer)
                                                  : std::make_shared<base::StringReader>(c.answer);
    verbRun r = runOn(in, "memory", "forget", c.words);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.result->code, c.code);
    // Confirmed calls go on to the sign-in, which the test's empty configuration lacks.
    EXPECT_EQ(r.result->exit, c.code == "canceled" ? 1 : 5);
    EXPECT_EQ(r.err->str(), c.asked ? question : "");
    EXPECT_EQ(r.out->str(), "");
  }
}

TEST(RunVerb, OtherVerbsAskNothingAndHelpIsNoFailure) {
  // The waiting "n" would cancel the run if this verb asked anything.
  verbRun r = runOn(std::make_shared<terminalReader>("n\n"), "task", "list", {});
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->code, "unauthenticated");
  EXPECT_EQ(r.result->message, "not signed in; run velkin login");
  EXPECT_EQ(r.err->str(), "");

  r = runOn(std::make_shared<base::StringReader>(""), "memory", "forget", {"--help"});
  EXPECT_FALSE(r.result);
  EXPECT_NE(r.out->str().find("memory forget"), std::string::npos);

  // A parse failure is returned before any question.
  r = runOn(std::make_shared<terminalReader>("y\n"), "memory", "forget", {});
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->message, "missing --memory-id; run velkin memory forget --help");
  EXPECT_EQ(r.err->str(), "");
}

}  // namespace
}  // namespace velkin::cli
