// Sign-in by the device authorization grant (RFC 8628): an address and a code on standard error,
// the token endpoint polled until the person confirms, and the sign-in saved.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "base/process/context.h"
#include "base/http/http.h"
#include "base/oauth/token.h"
#include "cli/frame/app.h"
#include "cli/connection/credentials.h"
#include "cli/signin/discovery.h"
#include "cli/failures/error.h"
#include "cli/connection/guard.h"

namespace velkin::cli {

// The clock of the sign-in waits: the app's clock and the context's waits. With a follower unit of
// time set, every second of a wait lasts that unit and the clock's time moves on by the second
// waited, so that the expiry of a device code comes as in real time.
oauth::Clock loginClock(const App& app);

// Requests a device code, shows "<label>: to sign in, open <address> and confirm the code <code>",
// polls within loginTimeout and saves the sign-in under the credentials lock.
[[nodiscard]] std::variant<tokenAnswer, Error> deviceGrant(const App& app, const base::Context& ctx,
                                                           const http::Client& client, guard& g, const discovered& d,
                                                           const std::string& label,
                                                           const std::vector<std::string>& scopes,
                                                           const oauth::Clock& clock);

// Saves a new sign-in for the resolved endpoint under the credentials lock: version 1, the resource
// and issuer discovery found, the client, token endpoint and scopes given, then the token (whose
// "scope" replaces the scopes when it has one).
Result saveSignIn(const App& app, const base::Context& ctx, const discovered& d, const std::string& clientID,
                  const std::string& tokenURL, const std::vector<std::string>& scopes, const tokenAnswer& token);

// The parts of an OAuth token that the credentials record keeps.
tokenAnswer answerOf(const oauth::Token& token);

}  // namespace velkin::cli
