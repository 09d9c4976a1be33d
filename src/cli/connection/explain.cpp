/*
 * Turns a fault or an HTTP refusal into the one Error that the user sees. Each function starts
 * from the general classification of the fault and turns to the guard's record of the exchange, or
 * to the context, when that says too little. The code "unexpected" is the sign between them that
 * classification found nothing, so the order of the checks decides which explanation wins.
 */
#include "cli/connection/explain.h"

#include <chrono>

#include "base/oauth/www_authenticate.h"
#include "cli/catalogue/catalogue.h"
#include "cli/failures/classify.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {

namespace {

// Falls back to the code "unexpected" when classify knows no answer. The callers compare against
// that exact code to decide whether to look further, so it must not change here alone.
Error classified(const base::FaultPtr& fault, std::chrono::system_clock::time_point now) {
  if (auto e = classify(fault, commandsOf, now)) return *e;
  return newError(1, "unexpected", "the command failed unexpectedly");
}

// Whether a Bearer challenge of the answer names the error; a header that does not parse gives none.
bool bearerError(const http::Response& response, std::string_view error) {
  auto challenges = oauth::parseWWWAuthenticate(response.headers.values("WWW-Authenticate"));
  if (!challenges) return false;
  for (const oauth::Challenge& c : *challenges)
    if (c.isScheme("bearer") && c.param("error") == error) return true;
  return false;
}

}  // namespace

Error classifyTransport(const base::Context& ctx, const base::FaultPtr& fault, std::string_view message,
                        std::chrono::system_clock::time_point now) {
  Error e = classified(fault, now);
  // Read once, so that both tests below judge the same state.
  base::FaultPtr ended = ctx.err();
  auto deadline = ctx.deadline();
  // The clock is compared as well because the deadline can have passed before the context reports
  // it. A passed deadline replaces even a fault that was classified.
  if ((ended && ended->kind == base::FaultKind::DeadlineExceeded) ||
      (deadline && base::Context::Clock::now() >= *deadline))
    return classified(base::makeFault(base::FaultKind::DeadlineExceeded, "context deadline exceeded"), now);
  // A canceled context has ended, so its fault is not passed off as an unreachable endpoint.
  if (!ended && e.code == "unexpected") return newError(7, "unreachable", std::string(message));
  return e;
}

Error authFailure(const http::Response& response, const guard& g) {
  const int status = response.status;
  // Comes before the sign-in cases, since a missing scope has the same answer however the command
  // signs in. A 401 naming this error does not match.
  if (status == 403 && bearerError(response, "insufficient_scope"))
    return newError(6, "insufficient_scope", "this account's token lacks velkin:access");
  if (g.noAuth()) return notSignedIn("this endpoint requires sign-in; drop --no-auth and run velkin login");
  if (g.isStatic())
    return notSignedIn("VELKIN_ACCESS_TOKEN was rejected; supply a valid token or unset it and run velkin login");
  if (g.login())
    return notSignedIn("the endpoint did not accept this sign-in (HTTP " + std::to_string(status) +
                       "); check --endpoint and the OAuth client's grant for it");
  return notSignedIn("not signed in or session expired; run velkin login");
}

Error classifyLogin(const base::FaultPtr& fault, const guard& g) {
  auto refusal =
      base::findFault(fault, [](const base::Fault& f) { return f.kind == base::FaultKind::TokenRefusal; });
  // Status 0 means the refusal carries no HTTP status. So 0 and 400 are final refusals, while 429
  // and 503 go on to be classified as passing trouble.
  if (refusal && (refusal->httpStatus == 0 || (refusal->httpStatus < 500 && refusal->httpStatus != 429)))
    return notSignedIn("sign-in failed at the token endpoint; run velkin login again");
  Error e = classified(fault, g.settings().now());
  if (e.code != "unexpected") return e;
  // Only exit 7, a network failure, is taken from the guard; any other failure it holds gives way
  // to the general message.
  if (auto net = g.broken(); net && net->exit == 7) return *net;
  return notSignedIn("sign-in failed; run velkin login again");
}

Error failure(const base::FaultPtr& fault, const guard& g) {
  // A failure the guard has already settled on outranks whatever the client made of it afterwards.
  if (auto sticky = g.failed()) return *sticky;
  Error e = classified(fault, g.settings().now());
  if (e.code != "unexpected") return e;
  const auto [net, status] = g.seen();
  if (net) return *net;
  const std::string http = "(HTTP " + std::to_string(status) + ")";
  if (status >= 500) return newError(9, "unavailable", "the service is unavailable " + http + "; try again later");
  if (status == 404 || status == 405 || status == 410)
    return newError(7, "unreachable", "no MCP endpoint answered at this URL " + http + "; check --endpoint");
  // An interim or a 3xx status (a redirect is refused before this) that ended the exchange: the
  // message names it.
  if ((status >= 100 && status < 200) || (status >= 300 && status < 400))
    return newError(e.exit, e.code, "the endpoint answered with HTTP " + std::to_string(status) +
                                        ", not an MCP answer; check --endpoint");
  // Reached with 0 (no answer seen), a 2xx, 401 or 403, none of which explains more than e does. A
  // 422, for example, goes on to the last line.
  if (status < 400 || status == 401 || status == 403) return e;
  // Only a proxy asks for its own credentials; neither the endpoint nor the input is at fault.
  if (status == 407)
    return newError(2, "request_rejected", "a proxy refused the request " + http + "; check the proxy variables and the proxy's credentials");
  return newError(2, "request_rejected",
               "the endpoint rejected the request " + http + "; check the input and --endpoint");
}

}  // namespace velkin::cli
