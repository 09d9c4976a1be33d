// The token of a command: none with --no-auth, the static token of VELKIN_ACCESS_TOKEN, or the saved
// sign-in, reused while fresh and otherwise refreshed once under the credentials lock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/http/http.h"
#include "cli/frame/app.h"
#include "cli/connection/credentials.h"
#include "cli/failures/error.h"
#include "cli/connection/guard.h"

namespace velkin::cli {

// A saved token with more than this left is reused as it is.
inline constexpr std::chrono::seconds reuseMargin{60};
// A token is still valid while at least this much is left before its expiry.
inline constexpr std::chrono::seconds validMargin{10};

// A non-empty access token with no expiry recorded, or one at least validMargin ahead of now.
bool stillValid(const tokenAnswer& token, std::chrono::system_clock::time_point now);

// A token, or the fault that kept it from coming.
struct [[nodiscard]] tokenOutcome {
  tokenAnswer token;
  base::FaultPtr fault;
  bool ok() const { return !fault; }
};

// The refresh-token grant of a public client: "grant_type" "refresh_token", "refresh_token" and
// "client_id" in the form body, no scopes.
struct refreshRequest {
  std::string tokenURL;
  std::string clientID;
  std::string refreshToken;
};
// now is the clock that dates the new token's expiry.
[[nodiscard]] tokenOutcome refreshGrant(const base::Context& ctx, const http::Client& client,
                                        const refreshRequest& request, const base::WallClock& now);

// The failure of a save: the chain carries the record exit 1 "credentials_write_failed" in front of
// the save's fault; recognised anywhere in a chain.
[[nodiscard]] base::FaultPtr saveError(base::FaultPtr err);
bool isSaveError(const base::FaultPtr& fault);

// A token source that saves each new token before handing it out. Calls take turns.
class savingTokenSource {
 public:
  using Base = std::function<tokenOutcome()>;
  using Save = std::function<base::FaultPtr(const tokenAnswer&)>;
  savingTokenSource(Base base, std::string last, std::string lastRefresh, Save save)
      : base_(std::move(base)), last_(std::move(last)), lastRefresh_(std::move(lastRefresh)),
        save_(std::move(save)) {}

  tokenOutcome Token();

 private:
  std::mutex mu_;
  Base base_;
  std::string last_;
  std::string lastRefresh_;
  Save save_;
};

// A failure of the authorization server: the explanation of failure(), with an "unexpected" one
// turned into exit 7 "dependency_error".
Error issuerFailure(const base::FaultPtr& fault, const guard& g);

// The saved sign-in's token for the resolved endpoint, refreshed through the guard when it has 60
// seconds or less left.
[[nodiscard]] std::variant<tokenAnswer, Error> storedToken(App& app, const base::Context& ctx,
                                                           const std::shared_ptr<guard>& g);

// VELKIN_ACCESS_TOKEN trimmed; empty when unset or blank.
[[nodiscard]] std::variant<std::string, Error> staticToken(const App& app);

// What the MCP session asks for tokens, and what answers a 401 or 403.
struct oauthHandler {
  // The bearer token of each request.
  std::function<tokenOutcome(const base::Context&)> tokens;
  // Called with a 401 or 403 answer; a fault ends the operation, none makes it send again.
  std::function<base::FaultPtr(const base::Context&, http::Response&)> authorize;
};

// The handler of an ordinary command: always the one token; a 401 or 403 ends the command.
oauthHandler sessionHandler(tokenAnswer token, std::shared_ptr<guard> g);

struct authorization {
  std::shared_ptr<guard> g;
  std::optional<oauthHandler> handler;  // none with --no-auth
};

// The guard and handler of a command: none, the static token, or the saved sign-in.
[[nodiscard]] std::variant<authorization, Error> authorize(App& app, const base::Context& ctx);

// The guard of a command over the app's HTTP transport.
std::shared_ptr<guard> newGuard(const App& app, bool staticToken, bool login);

}  // namespace velkin::cli
