/*
 * Builds the application state of one command and rebuilds the part that depends on its flags.
 * newApp takes what the options give and fills the rest with defaults. newFlagSet ties a flag set
 * to this state; after it has parsed, applyGlobals must run, or the logger keeps the debug setting
 * it was built with.
 */
#include "cli/frame/app.h"

#include <cstdlib>

#include "build_config.h"
#include "cli/frame/browser.h"
#include "cli/frame/http_client.h"

namespace velkin::cli {

using namespace std::chrono_literals;

// std::getenv gives null for an unset name, which becomes the empty text, so callers cannot tell
// unset from empty.
EnvLookup processEnv() {
  return [](const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
  };
}

App newApp(Options o) {
  App app;
  app.stdOut = o.Stdout ? std::move(o.Stdout) : std::make_shared<base::FdWriter>(1);
  app.stdErr = o.Stderr ? std::move(o.Stderr) : std::make_shared<base::FdWriter>(2);
  app.stdIn = o.Stdin ? std::move(o.Stdin) : std::make_shared<base::FdReader>(0);
  app.env = o.Getenv ? std::move(o.Getenv) : processEnv();
  app.version = o.Version.empty() ? "development" : std::move(o.Version);
  app.builtinClient = std::move(o.ClientID);
  app.issuerPin = o.Issuer.empty() ? build::issuer : std::move(o.Issuer);
  app.loginPorts = o.LoginPorts.empty() ? std::vector<int>{8792, 8793} : std::move(o.LoginPorts);
  // Zero or a negative duration counts as not given and becomes 300 seconds; the command limit
  // below works alike with 90.
  app.loginTimeout = o.LoginTimeout > 0ns ? o.LoginTimeout : std::chrono::nanoseconds(300s);
  app.commandTimeout = o.CommandTimeout > 0ns ? o.CommandTimeout : std::chrono::nanoseconds(90s);
  app.followSecond = o.FollowSecond;
  app.now = o.Now ? std::move(o.Now) : base::systemClock();
  app.random = o.Random ? std::move(o.Random) : base::RandomSource(base::randomBytes);
  app.jitter = o.Jitter ? std::move(o.Jitter) : base::JitterSource(base::jitterUpTo);
  app.openBrowser = o.OpenBrowser ? std::move(o.OpenBrowser) : BrowserOpener(openBrowser);
  app.httpClient = o.HTTPClient ? std::move(o.HTTPClient) : defaultHttpClient();
  app.command = "unknown";
  // The environment sets the starting value, which the debug flag can still change. Text that
  // parseBool does not accept counts as off. app.env has to be filled before this line.
  app.globals.debug = flags::parseBool(app.env("VELKIN_DEBUG")).value_or(false);
  app.logger = newDebugLogger(app.stdErr, app.globals.debug, app.now);
  return app;
}

// Passes on the endpoint as it stands, so resolve has to settle it first.
void App::prepareConnection() const {
  if (httpClient) httpClient->prepare(endpoint);
}

void App::applyGlobals() { logger = newDebugLogger(stdErr, globals.debug, now); }

std::unique_ptr<flags::FlagSet> App::newFlagSet(std::string name) {
  auto fs = std::make_unique<flags::FlagSet>(std::move(name));
  globals.registerOn(*fs);
  return fs;
}

}  // namespace velkin::cli
