// The whoami command: what the saved sign-in says and the account the server resolves for it.
#include "cli/signin/whoami.h"

#include <optional>
#include <vector>

#include "base/time/timestamp.h"
#include "cli/connection/credentials.h"
#include "cli/help/command_flags.h"
#include "cli/connection/profile.h"
#include "cli/failures/server_error.h"
#include "cli/connection/session.h"
#include "cli/connection/token.h"

namespace velkin::cli {

namespace {

// What the command prints. An absent optional means unknown and appears as null, so a partly
// filled value can be printed at any point.
struct whoamiFacts {
  std::string Endpoint;
  std::optional<std::string> Issuer;
  std::optional<std::vector<std::string>> Scopes;
  std::optional<base::Timestamp> ExpiresAt;
  std::optional<whoamiAccount> Account;
  bool ServerReached = false;

  // Sets the same six keys in every case; callers can rely on each being there and need only test
  // for null.
  json::Value toJSON() const {
    json::Object o = json::Object::record();
    o.set("endpoint", Endpoint);
    o.set("issuer", Issuer ? json::Value(*Issuer) : json::Value());
    if (Scopes) {
      json::Array list;
      for (const auto& s : *Scopes) list.push_back(s);
      o.set("scopes", std::move(list));
    } else {
      o.set("scopes", nullptr);
    }
    // Two ways lead to null: no expiry is known, or the formatter returns nothing for the time.
    std::optional<std::string> expires = ExpiresAt ? base::formatRFC3339Nano(*ExpiresAt) : std::nullopt;
    o.set("expires_at", expires ? json::Value(*expires) : json::Value());
    o.set("account", Account ? Account->toJSON() : json::Value());
    o.set("server_reached", ServerReached);
    return o;
  }
};

// The saved issuer, scopes and expiry; left absent when the file does not read.
void readLocal(const App& app, whoamiFacts& facts) {
  auto saved = store(app.configDir()).read(true);
  const auto* c = std::get_if<credentials>(&saved);
  if (!c) return;
  facts.Issuer = c->Issuer;
  // An empty list counts as unknown, so the output has null for scopes and not []. A zero expiry
  // is treated the same way below.
  if (!c->Scopes.empty()) facts.Scopes = c->Scopes;
  if (!c->Expiry.isZero()) facts.ExpiresAt = c->Expiry;
}

}  // namespace

Result whoamiCommand(App& app, const base::Context& ctx, const Args& args) {
  auto fs = app.newFlagSet("whoami");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, args, "whoami", help)) return e;
  if (help) return std::nullopt;
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin whoami --help");
  if (auto e = app.resolve()) return e;
  app.tool = "get_profile";
  // Authorizing, connecting and the call share this one deadline, so the limit holds for the
  // command as a whole and not for each step.
  base::Context deadline = ctx.withTimeout(app.commandTimeout);
  base::CancelOnExit release(deadline);

  whoamiFacts facts;
  facts.Endpoint = app.endpoint;
  auto fixed = staticToken(app);
  if (auto* e = std::get_if<Error>(&fixed)) return *e;
  // A fixed token or the no-auth option means the saved sign-in is not the one in use, so its
  // issuer, scopes and expiry stay null.
  const bool savedSignIn = !app.globals.noAuth && std::get<std::string>(fixed).empty();

  // Without the server: the local facts, when the server could not be reached.
  auto fallback = [&](const Error& e) -> Result {
    // Just these two codes lead to a printed result without an account. Any other failure, such as
    // a refused sign-in, is returned as the command's error.
    if (e.code != "unreachable" && e.code != "unrecognized_host") return e;
    if (savedSignIn) readLocal(app, facts);
    app.note("the server could not be reached; the account is unknown");
    facts.Account.reset();
    facts.ServerReached = false;
    return app.print(facts.toJSON());
  };

  app.prepareConnection();
  auto auth = authorize(app, deadline);
  if (auto* e = std::get_if<Error>(&auth)) return fallback(*e);
  authorization& a = std::get<authorization>(auth);
  // Failures of authorize never get this far, which is why the fallback reads the file itself.
  if (savedSignIn) readLocal(app, facts);

  auto connected = connect(app, deadline, a.g, a.handler);
  if (auto* e = std::get_if<Error>(&connected)) return fallback(*e);
  session& s = *std::get<std::unique_ptr<session>>(connected);
  // Declared after the session and the deadline's release, so it is destroyed first: the session
  // is closed while it still exists and before the deadline is canceled.
  sessionCloser closer(s, deadline);

  auto result = s.call(deadline, "get_profile", encodedInput());
  if (auto* e = std::get_if<Error>(&result)) return fallback(*e);
  auto account = readProfile(std::get<json::Value>(result));
  // The server did answer here, so an unreadable profile is an error and does not take the
  // fallback.
  if (!account) return errUnknownResult();
  facts.Account = std::move(*account);
  facts.ServerReached = true;
  return app.print(facts.toJSON());
}

}  // namespace velkin::cli
