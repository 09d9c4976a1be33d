/*
 * Checks how classifyLogin explains a failed sign-in, with scripted transports in place of a
 * network. The first guard has sent nothing, so its results come from the fault alone. The second
 * has recorded a failed request, which shows the guard's knowledge filling in for a fault that
 * says nothing.
 */
#include "cli/connection/explain.h"

#include <gtest/gtest.h>

#include "cli/testing/guard_testing.h"
#include "startup/startup.h"

namespace velkin::cli {
namespace {

// The refusal is wrapped once, so it is found only by searching the chain and not by looking at
// the outermost fault.
base::FaultPtr tokenRefusal(int status) {
  auto f = std::make_shared<base::Fault>();
  f->kind = base::FaultKind::TokenRefusal;
  f->message = "token endpoint refused";
  f->httpStatus = status;
  return base::wrapFault("exchanging the code", f);
}

TEST(ExplainTest, SignInFailures) {
  // Done before the first classification, which is handed the catalogue's commandsOf.
  startup::buildCatalogues();
  auto next = std::make_shared<testing::scriptedTransport>([](http::Request& r) { return testing::answer(r, 200); });
  auto g = testing::testGuard(next);
  const std::string atToken = "sign-in failed at the token endpoint; run velkin login again";
  EXPECT_EQ(classifyLogin(tokenRefusal(400), *g).message, atToken);
  EXPECT_EQ(classifyLogin(tokenRefusal(0), *g).message, atToken);
  EXPECT_EQ(classifyLogin(tokenRefusal(429), *g).code, "rate_limited");
  EXPECT_EQ(classifyLogin(tokenRefusal(503), *g).code, "dependency_error");
  EXPECT_EQ(classifyLogin(base::makeFault(base::FaultKind::Network, "reset"), *g).code, "unreachable");
  // No refusal, no known kind and nothing seen by the guard: this falls through to the last return
  // of classifyLogin.
  Error plain = classifyLogin(base::makeFault(base::FaultKind::Generic, "odd"), *g);
  EXPECT_EQ(plain.exit, 5);
  EXPECT_EQ(plain.message, "sign-in failed; run velkin login again");

  // A network failure the guard saw explains what the handler could not.
  auto failing = std::make_shared<testing::scriptedTransport>([](http::Request& r) {
    return testing::transportFault(r, false, base::makeFault(base::FaultKind::Network, "refused"));
  });
  auto seen = testing::testGuard(failing);
  http::Request request;
  request.url = "https://auth.test/token";
  (void)seen->roundTrip(request);  // sent for the network failure the guard records
  // The same "odd" fault as above, now explained by the guard's exit 7 failure.
  EXPECT_EQ(classifyLogin(base::makeFault(base::FaultKind::Generic, "odd"), *seen).message,
            "cannot reach the endpoint; check --endpoint and your network");
}

}  // namespace
}  // namespace velkin::cli
