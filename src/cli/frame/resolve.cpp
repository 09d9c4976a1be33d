/*
 * Settles the endpoint, client id and work session of an app from three layers, each replacing the
 * one before: the built-in value, a non-empty environment variable, then a flag that was set. The
 * work session has no built-in value. The outcome is stored in the app's fields, and the first
 * value refused ends the call with a usage error.
 */
#include <cstring>

#include "build_config.h"
#include "cli/frame/app.h"

namespace velkin::cli {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// 36 characters: dashes at the 9th, 14th, 19th and 24th, hexadecimal digits elsewhere.
bool uuidShape(std::string_view s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !isHexDigit(s[i])) return false;
  }
  return true;
}

bool acceptableEndpoint(const std::optional<base::Url>& url) {
  // Host, user info, query and fragment are judged before the scheme, so https does not excuse
  // them.
  if (!url || url->host.empty() || url->userinfo || url->query || url->fragment) return false;
  if (!base::targetPath(url->path)) return false;
  return url->scheme == "https" || (url->scheme == "http" && loopbackHost(url->host));
}

}  // namespace

bool loopbackHost(std::string_view host) { return base::loopbackHost(host); }

Result App::resolve() {
  std::string chosen = build::defaultEndpoint;
  if (std::string fromEnv = env("VELKIN_ENDPOINT"); !fromEnv.empty()) chosen = fromEnv;
  // A flag counts once it is set, even to the empty text, whereas an empty variable counts as
  // unset.
  if (globals.endpoint.isSet) chosen = globals.endpoint.value;
  auto url = base::parseUrl(chosen);
  if (!acceptableEndpoint(url))
    return usageError("--endpoint must be an https URL (http only for a loopback address)");
  // Assigned after the check, so a refused endpoint leaves both fields as they were.
  endpoint = chosen;
  endpointURL = *url;

  clientID = builtinClient;
  if (std::string fromEnv = env("VELKIN_CLIENT_ID"); !fromEnv.empty()) clientID = fromEnv;
  if (globals.clientID.isSet) clientID = globals.clientID.value;

  workSession = env("VELKIN_WORK_SESSION");
  if (globals.workSession.isSet) workSession = globals.workSession.value;
  if (!workSession.empty() && !uuidShape(workSession)) {
    // Drops the refused id so that it is not left in the app; the endpoint and client id resolved
    // above stay.
    workSession.clear();
    return usageError(
        "--work-session (or VELKIN_WORK_SESSION) must be a work session id from velkin work open: a "
        "UUID of 36 characters");
  }
  return std::nullopt;
}

std::string App::configDir() const {
  if (std::string dir = env("VELKIN_CONFIG_DIR"); !dir.empty()) return dir;
  std::string base = env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of HOME.
  if (base.empty() || base[0] != '/') {
    std::string home = env("HOME");
    if (home.empty()) return "";
    base = home + "/.config";
  }
  return base + "/velkin";
}

}  // namespace velkin::cli
