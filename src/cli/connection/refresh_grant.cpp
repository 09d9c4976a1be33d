// The refresh-token grant against the saved token endpoint, through the OAuth support.
#include "base/oauth/grants.h"
#include "cli/connection/token.h"

namespace velkin::cli {

tokenOutcome refreshGrant(const base::Context& ctx, const http::Client& client, const refreshRequest& request) {
  oauth::RefreshSettings settings;
  settings.tokenURL = request.tokenURL;
  settings.clientId = request.clientID;
  oauth::Token start;
  start.refreshToken = request.refreshToken;
  // Holding only a refresh token, the source refreshes on its first call.
  oauth::RefreshingTokenSource source(ctx, client, std::move(settings), std::move(start));
  oauth::Result<oauth::Token> got = source.token();
  if (!got.ok()) return {tokenAnswer(), got.fault};
  tokenOutcome out;
  out.token.accessToken = got.value.accessToken;
  out.token.tokenType = got.value.tokenType;
  out.token.refreshToken = got.value.refreshToken;
  if (got.value.hasExpiry()) out.token.expiry = base::Timestamp::fromSystem(got.value.expiry);
  if (const json::Value* scope = got.value.extra.find("scope")) out.token.scope = *scope;
  return out;
}

}  // namespace velkin::cli
