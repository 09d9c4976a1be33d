// The application state of one command: settings, streams, global flags and what the command
// learned on its way.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/process/context.h"
#include "base/flags/flags.h"
#include "base/json/json.h"
#include "base/process/stream.h"
#include "base/http/url.h"
#include "cli/frame/debug_log.h"
#include "cli/failures/error.h"
#include "cli/frame/globals.h"
#include "cli/frame/options.h"

namespace velkin::cli {

using Args = std::vector<std::string>;

// The result-types version this client decodes.
inline constexpr std::string_view resultTypes = "0.60.0";

struct App {
  std::shared_ptr<base::Writer> stdOut;
  std::shared_ptr<base::Writer> stdErr;
  std::shared_ptr<base::Reader> stdIn;
  EnvLookup env;
  std::string version;
  std::string builtinClient;
  std::string issuerPin;
  std::vector<int> loginPorts;
  std::chrono::nanoseconds loginTimeout{0};
  std::chrono::nanoseconds commandTimeout{0};
  std::chrono::nanoseconds followSecond{0};
  base::WallClock now;
  base::RandomSource random;
  base::JitterSource jitter;
  BrowserOpener openBrowser;
  std::shared_ptr<HttpClient> httpClient;
  std::shared_ptr<DebugLogger> logger;
  Globals globals;
  std::string endpoint;
  base::Url endpointURL;
  std::string clientID;
  std::string workSession;
  std::string command = "unknown";
  std::string tool;
  bool sent = false;
  std::string serverVersion;

  // Parses the global flags and runs the one command the words name.
  Result run(const base::Context& ctx, const Args& args);
  // Rebuilds the debug logger from the debug flag; called right after a command's flags parse.
  void applyGlobals();
  // A flag set that writes nothing and carries the global flags.
  std::unique_ptr<flags::FlagSet> newFlagSet(std::string name);
  // Writes a result on standard output: indented with --pretty or on a terminal.
  Result print(const json::Value& value);
  Result versionCommand(const Args& args);
  // Settles endpoint, endpointURL, clientID and workSession.
  Result resolve();
  // The command is on its way to the endpoint: the transport starts what the connection will need
  // (OpenSSL, for https) while the sign-in is read and the first request built.
  void prepareConnection() const;
  // The configuration folder, or the empty text when there is none.
  std::string configDir() const;
  // Asks the question on standard error and reads the answer; none when confirmed.
  Result askToConfirm(std::string_view question);
  // "velkin: " and the text on standard error, unless --json.
  void note(std::string_view text);
};

App newApp(Options options);

// "localhost" in any case, or an IPv4 or IPv6 loopback address.
bool loopbackHost(std::string_view host);

}  // namespace velkin::cli
