/*
 * Removes the saved sign-in and, on request, revokes its refresh token first. logoutCommand holds
 * the store lock from reading the file to deleting it, and calls revoke() in between. A failed
 * revocation returns before the deletion, so the user can try again with the same token. A file
 * that cannot be read is still deleted, with a note that nothing was revoked.
 */
#include "cli/signin/logout.h"

#include "base/oauth/form.h"
#include "base/http/url.h"
#include "cli/catalogue/catalogue.h"
#include "cli/failures/classify.h"
#include "cli/signin/discovery.h"
#include "cli/connection/explain.h"
#include "cli/failures/flag_error.h"
#include "cli/connection/guard.h"
#include "cli/help/help.h"
#include "cli/frame/http_client.h"
#include "cli/failures/rate_limit.h"

namespace velkin::cli {

namespace {

constexpr std::string_view keptSuffix = "; credentials kept";

// Takes the error by value and extends just its message; exit code, code and retry time stay as
// they were.
Error kept(Error e) {
  e.message += keptSuffix;
  return e;
}

Result printResult(App& app, bool loggedOut, bool revoked) {
  json::Object o = json::Object::record();
  o.set("logged_out", loggedOut);
  o.set("revoked", revoked);
  return app.print(o);
}

Error deleteFailed() { return newError(1, "credentials_write_failed", "cannot delete the credentials file"); }

}  // namespace

// Uses the saved record alone for the endpoint, issuer and client id, so settings of the current
// command line do not redirect the token elsewhere.
Result revoke(const App& app, const base::Context& ctx, const credentials& c) {
  auto endpoint = base::parseUrl(c.Endpoint);
  if (!endpoint) return newError(5, "unauthenticated", "the credentials file is unreadable; run velkin logout");

  guardSettings settings;
  settings.next = app.httpClient ? app.httpClient->transport() : defaultHttpClient()->transport();
  settings.endpoint = *endpoint;
  settings.logger = app.logger;
  std::shared_ptr<guard> g = guard::make(std::move(settings));
  http::Client client(g, app.httpClient ? app.httpClient->limit() : http::Client::defaultLimit);

  discovered d;
  d.issuer = c.Issuer;
  // Fills d.revocationURL from the metadata, or with the built-in path under the issuer when the
  // metadata names none.
  if (auto e = issuerMetadata(ctx, client, *g, d)) return kept(*e);

  oauth::Form form;
  // The client identifies itself by its id alone; no secret is sent.
  form.add("client_id", c.ClientID);
  form.add("token", c.RefreshToken);
  form.add("token_type_hint", "refresh_token");
  if (!base::parseUrl(d.revocationURL))
    return newError(7, "revocation_failed", "cannot build the revocation request; credentials kept");
  http::Request request;
  request.method = "POST";
  request.url = d.revocationURL;
  request.headers.set("Content-Type", "application/x-www-form-urlencoded");
  request.body = form.encode();
  request.context = ctx;
  http::Result r = client.send(std::move(request));
  if (!r.ok()) return kept(failure(r.fault, *g));
  // Status and header are copied out before the body is drained, and the decisions below use these
  // copies.
  const int status = r.response.status;
  const std::string retryAfter = r.response.headers.get("Retry-After").value_or("");
  drain(r.response);
  if (status == 429) return kept(rateLimited(retryAfter));
  // Under RFC 7009 a token the server no longer knows also gets 200, so repeating a revocation
  // succeeds. Any other status, even a 204, counts as not confirmed.
  if (status == 200) return std::nullopt;
  return newError(7, "revocation_failed",
                  "the authorization server did not confirm the revocation (HTTP " + std::to_string(status) +
                      "); credentials kept");
}

Result logoutCommand(App& app, const base::Context& ctx, const Args& args) {
  auto fs = app.newFlagSet("logout");
  bool revokeFirst = false;
  fs->boolVar(&revokeFirst, "revoke", "revoke the refresh token at the authorization server first");
  if (auto failure = fs->parse(args)) {
    if (failure->kind == flags::ParseError::Kind::Help) {
      app.stdOut->write(ownCommandHelp("logout"));
      return std::nullopt;
    }
    return flagError(*failure, "logout");
  }
  app.applyGlobals();
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin help");
  base::Context deadline = ctx.withTimeout(app.commandTimeout);
  base::CancelOnExit release(deadline);

  store s(app.configDir());
  // Having nothing to delete is a success, also with --revoke: both members of the result are
  // false.
  if (!s.exists()) {
    if (!s.dir().empty()) s.sweep();
    return printResult(app, false, false);
  }

  // Held until the function returns, so no other holder of the lock can replace the record between
  // the revocation and the deletion.
  store::locked held = s.lock(deadline);
  // Others could have altered a file in such a directory, so its contents are not read and no
  // token is sent anywhere. Deleting it is still right, and happens without the lock.
  if (held.error && held.error->code == "credentials_not_private") {
    if (revokeFirst) app.note("the credentials directory is writable by others, so nothing was revoked");
    if (s.remove().fault) return deleteFailed();
    return printResult(app, true, false);
  }
  if (held.error) return *held.error;
  if (!held.lock) {
    if (auto e = classify(held.fault, commandsOf)) return *e;
    return newError(1, "unexpected", "the command failed unexpectedly");
  }

  bool revoked = false;
  if (revokeFirst) {
    // An unreadable record does not stop the logout: the note explains it, revoked stays false and
    // the file is deleted below. The same holds, without a note, for a record that has no refresh
    // token.
    auto saved = s.read(false);
    if (auto* e = std::get_if<Error>(&saved)) {
      app.note(e->code == "credentials_not_private"
                   ? "the credentials file is writable by others, so nothing was revoked"
                   : "this velkin cannot read the credentials file, so nothing was revoked");
    } else if (const credentials& c = std::get<credentials>(saved); !c.RefreshToken.empty()) {
      // Returns with the file still in place; deleting it first would lose the token needed for
      // another attempt.
      if (auto e = revoke(app, deadline, c)) return e;
      revoked = true;
    }
  }
  if (s.remove().fault) return deleteFailed();
  return printResult(app, true, revoked);
}

}  // namespace velkin::cli
