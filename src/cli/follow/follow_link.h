// The follower's connection over an MCP session, with a token source that runs the saved-sign-in
// logic before every request.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/follow/follower.h"
#include "cli/connection/guard.h"
#include "cli/connection/token.h"

namespace velkin::cli {

// The tokens of the follower's connections: the static token, or the saved sign-in read (and
// refreshed when about to expire) for every request through the guard of the current connection.
class followTokens {
 public:
  followTokens(App& app, base::Context ctx) : app_(app), ctx_(std::move(ctx)) {}

  std::optional<tokenAnswer> staticToken;  // VELKIN_ACCESS_TOKEN, type "Bearer"

  // The guard of a new connection.
  void use(std::shared_ptr<guard> g);
  tokenOutcome Token();
  // The failure of the last token attempt; none after a success.
  std::optional<Error> failed() const;

 private:
  App& app_;
  base::Context ctx_;
  mutable std::mutex mu_;
  std::shared_ptr<guard> guard_;
  std::optional<Error> failure_;
};

// The connection for the follower of app; a failure of choosing the token (an unusable
// VELKIN_ACCESS_TOKEN) is given instead.
Result sessionLink(App& app, const base::Context& ctx, std::unique_ptr<followLink>& link);

}  // namespace velkin::cli
