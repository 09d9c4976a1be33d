// The login command: sign-in by the authorization code with PKCE through a loopback redirect, or by
// the device grant; the sign-in is saved and proved by reading the server's status and the profile.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "base/process/context.h"
#include "base/http/http.h"
#include "base/oauth/code_flow.h"
#include "cli/frame/app.h"
#include "cli/signin/discovery.h"
#include "cli/connection/guard.h"
#include "cli/connection/session.h"
#include "cli/connection/token.h"

namespace velkin::cli {

Result loginCommand(App& app, const base::Context& ctx, const Args& args);

// Signs in by the authorization code through the loopback listener and connects the session whose
// first request the sign-in answers. A session let in without a sign-in keeps the listener, so a
// later request that asks for one signs in there.
[[nodiscard]] std::variant<std::unique_ptr<session>, Error> codeLogin(App& app, const base::Context& ctx,
                                                                      const http::Client& client,
                                                                      std::shared_ptr<guard> g, const discovered& d);

// The OAuth handler while login signs in: the code handler's token, and its sign-in on a 401, whose
// failure is explained and kept in the guard.
oauthHandler loginHandler(const App& app, std::shared_ptr<oauth::AuthorizationCodeHandler> inner,
                          std::shared_ptr<guard> g);

// The authorization address with "audience" = the resource added to its query, unless it has one,
// the resource is empty or the address does not parse.
std::string withAudience(const std::string& address, const std::string& resource);

}  // namespace velkin::cli
