// An interrupt while a tool call waits for its answer.
#include <gtest/gtest.h>

#include <future>

#include "cli/testing/connection_testing.h"
#include "cli/testing/fake_mcp_testing.h"
#include "cli/connection/session.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// Interrupts a run at a fixed moment, after the endpoint has read the tool call and before it
// replies, and checks what the error says about a write and about a read. The handler and the
// runner meet through a cancelled context and a promise, so no timing is guessed. The struct
// carries the outcome and the number of tool calls, which shows that nothing was sent twice.
struct interruptedRun {
  testing::runOutcome outcome;
  int calls = 0;
};

// Runs the words; the endpoint cancels the command's context once it has read the tool call, and
// answers only after the run has ended.
interruptedRun runInterrupted(const std::vector<std::string>& args) {
  const base::Context ctx = base::Context::background().withCancel();
  std::promise<void> ended;
  std::shared_future<void> endedSeen = ended.get_future().share();
  // Declared after the context and the promise, so it is destroyed before the objects its handler
  // refers to.
  testing::fakeMcpServer server([&](const TestRequest&, Reply& reply) {
    ctx.cancel();
    // Holding the reply back ensures that the run ends through the cancellation and not through an
    // answer or a closed connection.
    endedSeen.wait();
    reply.closeAfter();
  });
  RunHarness h;
  h.env = {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_ACCESS_TOKEN", "tok"}};
  startup::buildCatalogues();
  Options o = h.options();
  o.HTTPClient = testing::localClient();
  interruptedRun r;
  r.outcome.exit = Run(ctx, args, std::move(o));
  // Releases the waiting handler; this must come after Run returns and before the server is
  // destroyed.
  ended.set_value();
  r.outcome.out = h.stdoutText();
  r.outcome.err = h.stderrText();
  r.outcome.envelope = testing::envelopeOf(r.outcome.err);
  r.calls = server.calls();
  return r;
}

TEST(EdgeCasesInterrupt, AnInterruptAfterAWriteWasSentMayHaveCommitted) {
  auto r = runInterrupted({"tool", "create_task"});
  EXPECT_EQ(r.outcome.exit, 9) << r.outcome.err;
  EXPECT_EQ(r.outcome.text("code"), "canceled");
  const std::string message = r.outcome.text("message");
  EXPECT_TRUE(message.ends_with(mayHaveCommitted)) << message;
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.outcome.out, "");
}

TEST(EdgeCasesInterrupt, AnInterruptedReadAddsNoSentence) {
  auto r = runInterrupted({"tool", "list_tasks"});
  EXPECT_EQ(r.outcome.text("code"), "canceled") << r.outcome.err;
  EXPECT_FALSE(r.outcome.text("message").ends_with(mayHaveCommitted)) << r.outcome.text("message");
  EXPECT_EQ(r.calls, 1);
}

}  // namespace
}  // namespace velkin::cli
