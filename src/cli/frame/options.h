// What the entry point hands to Run: the streams, the environment and the build's settings.
// Every field may be left empty; newApp fills what is empty.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fault/fault.h"
#include "base/process/stream.h"

namespace velkin::cli {

// The HTTP client of a command; the HTTP layer defines it.
struct HttpClient;

// Opens an address in the system browser; a fault when it could not.
using BrowserOpener = std::function<base::FaultPtr(const std::string& address)>;
// Environment lookup; an unset variable reads as the empty text.
using EnvLookup = std::function<std::string(const std::string& name)>;

struct Options {
  std::shared_ptr<HttpClient> HTTPClient;
  BrowserOpener OpenBrowser;
  std::shared_ptr<base::Reader> Stdin;
  std::shared_ptr<base::Writer> Stdout;
  std::shared_ptr<base::Writer> Stderr;
  EnvLookup Getenv;
  std::string Version;
  std::string ClientID;  // the built-in OAuth client id
  std::string Issuer;    // the pinned authorization server
  std::vector<int> LoginPorts;
  std::chrono::nanoseconds LoginTimeout{0};
  std::chrono::nanoseconds CommandTimeout{0};
  std::chrono::nanoseconds FollowSecond{0};
};

// The process environment as a lookup.
EnvLookup processEnv();

}  // namespace velkin::cli
