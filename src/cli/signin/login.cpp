/*
 * Signs the user in and proves the result by calling the server. loginCommand checks its input,
 * discovers the authorization server and tries the browser flow in codeLogin, falling back to the
 * device grant when no browser can be opened. One guard is shared by discovery, the session and
 * the OAuth handler of an attempt; it records failures and whether a sign-in took place, and
 * loginCommand reads that to pick the next step. In the browser flow the token is saved while the
 * session is connecting, before the status call confirms it.
 */
#include "cli/signin/login.h"

#include <map>
#include <memory>

#include "base/oauth/code_flow.h"
#include "base/oauth/form.h"
#include "base/text/text.h"
#include "base/http/url.h"
#include "cli/frame/browser.h"
#include "cli/signin/device_grant.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/help/command_flags.h"
#include "cli/frame/http_client.h"
#include "cli/signin/loopback.h"
#include "cli/connection/profile.h"
#include "cli/connection/credentials_lock.h"

namespace velkin::cli {

namespace {

// The device grant asks for offline_access by name. The browser flow gets the same scope through
// requestRefreshToken instead, so its own filter lists just velkin:access.
const std::vector<std::string> deviceScopes = {"velkin:access", "offline_access"};

// Called again when login changes to the device flow, so that the new attempt starts without the
// state of the failed one.
std::shared_ptr<guard> loginGuard(const App& app) { return newGuard(app, false, true); }

http::Client clientOver(const App& app, std::shared_ptr<guard> g) {
  return http::Client(std::move(g), app.httpClient ? app.httpClient->limit() : http::Client::defaultLimit);
}

// The status result as the login result: mode, server_version, workflow_versions (null when absent);
// a member of another type is left empty.
json::Value loginResult(const json::Value& status) {
  std::string mode, serverVersion;
  std::optional<json::Object> workflows;
  if (status.isObject()) {
    const json::Object& o = status.asObject();
    if (const json::Value* v = findFold(o, "mode"); v && v->isString()) mode = v->asString();
    if (const json::Value* v = findFold(o, "server_version"); v && v->isString()) serverVersion = v->asString();
    if (const json::Value* v = findFold(o, "workflow_versions"); v && v->isObject()) {
      // Created before the loop, so an empty object stays an empty object and null is left for a
      // missing member. Entries that are not strings are dropped: {"a":"1","b":2} becomes
      // {"a":"1"}.
      workflows.emplace();
      for (const auto& [key, value] : v->asObject().members())
        if (value.isString()) workflows->set(key, value);
    }
  }
  json::Object out = json::Object::record();
  out.set("mode", mode);
  out.set("server_version", serverVersion);
  out.set("workflow_versions", workflows ? json::Value(std::move(*workflows)) : json::Value());
  return out;
}

}  // namespace

std::string withAudience(const std::string& address, const std::string& resource) {
  auto url = base::parseUrl(address);
  if (!url || resource.empty()) return address;
  if (url->query && oauth::Form::parse(*url->query).has("audience")) return address;
  std::string query = url->query.value_or("");
  if (!query.empty()) query += '&';
  query += "audience=" + oauth::queryEscape(resource);
  std::string out = address.substr(0, address.find_first_of("?#"));
  out += '?' + query;
  // The fragment has to come last; a parameter added after it would belong to the fragment and not
  // reach the server.
  if (url->fragment) out += '#' + *url->fragment;
  return out;
}

oauthHandler loginHandler(const App& app, std::shared_ptr<oauth::AuthorizationCodeHandler> inner,
                          std::shared_ptr<guard> g) {
  oauthHandler h;
  // Three outcomes: a fault, a token, or neither. Neither means that the inner handler has no
  // token source yet, which is normal before the sign-in.
  h.tokens = [inner](const base::Context& ctx) -> tokenOutcome {
    auto source = inner->tokenSource(ctx);
    if (!source.ok()) return {{}, source.fault};
    if (!source.value) return {};
    auto token = source.value->token();
    if (!token.ok()) return {{}, token.fault};
    return {answerOf(token.value), nullptr};
  };
  h.authorize = [inner, g, endpoint = app.endpoint](const base::Context& ctx, http::Response& response) {
    if (base::FaultPtr fault = inner->authorize(ctx, endpoint, response)) {
      // The classified error goes to two places: the guard keeps it, and the returned fault
      // carries it up through the session call.
      Error e = classifyLogin(fault, *g);
      g->fail(e);
      return errorFault(e);
    }
    // loginCommand asks authorized() after connecting; without this mark it would take the session
    // for one let in without a sign-in.
    g->markAuthorized();
    g->closeIdle();
    return base::FaultPtr();
  };
  return h;
}

// The listener has to be open before the configuration is built, because the redirect address
// contains the port it got. The browser step itself runs inside connect(), when the first request
// is answered with a demand to sign in.
std::variant<std::unique_ptr<session>, Error> codeLogin(App& app, const base::Context& ctx, const http::Client& client,
                                                        std::shared_ptr<guard> g, const discovered& d) {
  auto listened = listenLoopback(app.loginPorts);
  if (auto* e = std::get_if<Error>(&listened)) return *e;
  // The handler keeps the listener for as long as the session holds it: an endpoint that lets the
  // session in without a sign-in may ask for one on a later request. A failure closes it at once.
  std::shared_ptr<loopback> lb = std::move(std::get<std::unique_ptr<loopback>>(listened));
  // Closes the listener on every return below, including a refused configuration, unless keep was
  // set. It is declared after lb, so it is destroyed first and its reference is still valid.
  struct closer {
    loopback& lb;
    bool keep = false;
    ~closer() {
      if (!keep) lb.close();
    }
  } closeOnExit{*lb};

  fetchSettings settings{app.stdErr, app.openBrowser, app.loginTimeout};
  oauth::CodeFlowConfig config;
  config.clientId = app.clientID;
  config.issuer = app.issuerPin;
  config.redirectURL = lb->redirectURL();
  // The lambda shares ownership of the listener, which therefore outlives this function when the
  // handler does. State and issuer are passed on beside the code so that the flow can check them
  // against its own request.
  config.fetcher = [lb, settings, resource = d.resource](const base::Context& c, const std::string& address) {
    fetchResult got = lb->fetch(c, withAudience(address, resource), settings);
    oauth::Result<oauth::AuthorizationCode> out;
    out.fault = got.fault;
    out.value = {got.value.code, got.value.state, got.value.iss};
    return out;
  };
  // Ignores whatever scopes the server offers and asks for the one scope needed.
  config.scopeFilter = [](const std::vector<std::string>&) { return std::vector<std::string>{"velkin:access"}; };
  config.requestRefreshToken = true;
  config.client = client;
  config.clock.now = app.now;
  config.random = app.random;
  // A redirect during the metadata search means trying the next candidate, as issuerMetadata does.
  // The guard must forget it first, or the redirect would stay recorded while the search goes on;
  // other faults are left to the flow.
  config.search.passOver = [g](const base::FaultPtr& fault) {
    if (!isRedirectFault(fault)) return false;
    g->forget();
    return true;
  };
  // The token is saved before the session may use it, so a failed save fails the sign-in. The app
  // is captured by reference and must outlive the handler, while ctx and d are copies.
  config.onToken = [&app, ctx, d](const oauth::ExchangeSettings& exchange,
                                   const oauth::Token& token) -> oauth::Result<std::shared_ptr<oauth::TokenSource>> {
    tokenAnswer answer = answerOf(token);
    if (auto e = saveSignIn(app, ctx, d, exchange.clientId, exchange.tokenURL, grantedScopes(answer), answer))
      return {nullptr, errorFault(*e)};
    return {std::make_shared<oauth::FixedTokenSource>(token), nullptr};
  };
  auto handler = oauth::AuthorizationCodeHandler::create(std::move(config));
  if (!handler.ok()) return usageError("invalid OAuth client configuration");

  // The guard has to be told before connect() sends the first request, since that request may
  // already start the sign-in.
  g->expectAuthorize();
  auto connected = connect(app, ctx, g, loginHandler(app, handler.value, g));
  closeOnExit.keep = std::holds_alternative<std::unique_ptr<session>>(connected);
  return connected;
}

Result loginCommand(App& app, const base::Context& ctx, const Args& args) {
  auto fs = app.newFlagSet("login");
  bool device = false;
  fs->boolVar(&device, "device", "use the device authorization flow");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, args, "login", help)) return e;
  if (help) return std::nullopt;
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin help");
  if (app.globals.noAuth) return usageError("login is not used with --no-auth");
  if (!text::isBlank(app.env("VELKIN_ACCESS_TOKEN")))
    return usageError("unset VELKIN_ACCESS_TOKEN to log in interactively");
  if (auto e = app.resolve()) return e;
  if (app.clientID.empty())
    return usageError("no OAuth client id configured; pass --client-id or set VELKIN_CLIENT_ID");

  // Covers both the person's part and the calls after it: a login timeout of 300 s and a command
  // timeout of 30 s give 330 s in all.
  base::Context loginCtx =
      ctx.withTimeout(std::chrono::duration_cast<base::Context::Clock::duration>(app.loginTimeout + app.commandTimeout));
  base::CancelOnExit releaseLogin(loginCtx);

  // Takes the store lock and does nothing under it. A store that cannot be locked thus ends the
  // command before the person is sent to sign in.
  if (auto e = withStoreLock(app, loginCtx, [](const store&) { return base::FaultPtr(); })) return e;
  app.prepareConnection();

  std::shared_ptr<guard> g = loginGuard(app);
  http::Client client = clientOver(app, g);
  auto found = discover(app, loginCtx, client, *g);
  if (auto* e = std::get_if<Error>(&found)) return *e;
  const discovered& d = std::get<discovered>(found);

  std::unique_ptr<session> s;
  // Unset means not asked yet, which differs from a failed call; the session part below asks only
  // in the unset case.
  std::optional<std::variant<json::Value, Error>> status;
  bool useDevice = device || browserUnavailable(app.env);
  if (!useDevice) {
    auto signedIn = codeLogin(app, loginCtx, client, g, d);
    if (auto* e = std::get_if<Error>(&signedIn)) {
      // Just a missing browser leads on to the device flow. Other failures, such as a denial or a
      // timeout, end the login, and s stays null as the sign of the fallback.
      if (e->code != "no_browser") return *e;
    } else {
      s = std::move(std::get<std::unique_ptr<session>>(signedIn));
      // Let in without a sign-in: the status call may be the request that asks for it, so it runs
      // within the login deadline like a sign-in on the first request.
      if (!g->authorized()) status = s->call(loginCtx, "velkin_status", encodedInput());
      // The browser may turn out to be missing only now, when the status call is the request that
      // triggers the sign-in. Session and status are both dropped, so the device flow connects and
      // asks again.
      if (auto* e = status ? std::get_if<Error>(&*status) : nullptr; e && e->code == "no_browser") {
        s.reset();
        status.reset();
      }
    }
    if (!s) {
      app.note("no browser could be opened; using the device flow");
      // The old guard still holds the no_browser failure, and the old client sends through that
      // guard, so both are replaced.
      g = loginGuard(app);
      client = clientOver(app, g);
      useDevice = true;
    }
  }

  std::optional<tokenAnswer> deviceToken;
  if (useDevice) {
    auto granted = deviceGrant(app, loginCtx, client, *g, d, "velkin", deviceScopes, loginClock(app));
    if (auto* e = std::get_if<Error>(&granted)) return *e;
    deviceToken = std::get<tokenAnswer>(std::move(granted));
  }

  // Starts after the person has finished, so time spent in the browser or on the device page does
  // not count against the command timeout.
  base::Context deadline =
      loginCtx.withTimeout(std::chrono::duration_cast<base::Context::Clock::duration>(app.commandTimeout));
  base::CancelOnExit releaseCommand(deadline);

  if (deviceToken) {
    g->expectAuthorize();
    g->closeIdle();
    auto connected = connect(app, deadline, g, sessionHandler(*deviceToken, g));
    if (auto* e = std::get_if<Error>(&connected)) return *e;
    s = std::move(std::get<std::unique_ptr<session>>(connected));
  }
  // The session is set on both paths by now. Declared after s and the deadline, the closer runs
  // before either is released, so closing still has a live session and context.
  sessionCloser closeSession(*s, deadline);

  if (!status) status = s->call(deadline, "velkin_status", encodedInput());
  if (auto* e = std::get_if<Error>(&*status)) return *e;
  json::Value result = loginResult(std::get<json::Value>(*status));

  auto profile = s->call(deadline, "get_profile", encodedInput());
  // The profile supplies just the account hint; if it cannot be read, the login still succeeds and
  // prints the status.
  if (auto* p = std::get_if<json::Value>(&profile)) saveHint(app, deadline, *p);

  return app.print(result);
}

}  // namespace velkin::cli
