/*
 * Checks that a record put into a fault comes back out through wrappers and joins, and that the
 * fault keeps its cause.
 */
#include "cli/failures/error_fault.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkin::cli {
namespace {

Error sample() {
  Error e;
  e.exit = 3;
  e.code = "not_found";
  e.message = "no such task";
  e.reference = "0123456789abcdef0123456789abcdef";
  e.hint = "run velkin task list";
  return e;
}

TEST(ErrorFault, RoundTrip) {
  base::FaultPtr f = errorFault(sample());
  EXPECT_EQ(f->kind, base::FaultKind::Payload);
  EXPECT_EQ(f->text(), "no such task");
  const Error* e = asError(f);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, "not_found");
  EXPECT_EQ(e->hint, "run velkin task list");
}

TEST(ErrorFault, FoundInsideWrappersAndJoins) {
  auto chain = base::wrapFault("calling the tool",
                               base::joinFaults({base::makeFault(base::FaultKind::Network, "reset"), errorFault(sample())}));
  // The search has to pass the wrapper and the Network fault, which comes first in the join,
  // before it reaches the record.
  const Error* e = asError(chain);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->reference, "0123456789abcdef0123456789abcdef");
}

TEST(ErrorFault, TheCauseStaysInTheChainBehindTheRecord) {
  auto f = errorFault(sample(), base::makeFault(base::FaultKind::Network, "reset"));
  EXPECT_EQ(f->text(), "no such task: reset");
  EXPECT_TRUE(base::hasFault(f, base::FaultKind::Network));
  ASSERT_NE(asError(base::wrapFault("saving", f)), nullptr);
  // The pointer is read in the statement that makes the wrapper, so the chain is still alive.
  EXPECT_EQ(asError(base::wrapFault("saving", f))->code, "not_found");
}

TEST(ErrorFault, OtherPayloadsAreNotRecords) {
  // Right kind, wrong payload type: the kind alone must not count as a match.
  auto other = std::make_shared<base::Fault>();
  other->kind = base::FaultKind::Payload;
  other->payload = std::string("not a record");
  EXPECT_EQ(asError(other), nullptr);
  // No fault at all means no record, not a crash.
  EXPECT_EQ(asError(nullptr), nullptr);
  EXPECT_EQ(asError(base::makeFault(base::FaultKind::Generic, "x")), nullptr);
}

}  // namespace
}  // namespace velkin::cli
