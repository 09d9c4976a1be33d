// The listener of the sign-in redirect on 127.0.0.1: it shows the person the authorization address,
// opens the browser and waits for the first redirect to "/callback".
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/process/stream.h"
#include "cli/failures/error.h"
#include "cli/frame/options.h"

namespace velkin::cli {

// What one redirect carried: the query keys "code", "state", "iss", "error", "error_description".
struct callback {
  std::string code;
  std::string state;
  std::string iss;
  std::string err;
  std::string description;
};

// A redirect, or the fault that ended the wait: a failure record for the sign-in's own refusals
// (denied, timed out, no browser, listener failed), else the context's fault.
struct [[nodiscard]] fetchResult {
  callback value;
  base::FaultPtr fault;
};

struct fetchSettings {
  std::shared_ptr<base::Writer> stdErr;  // where the address line goes
  BrowserOpener openBrowser;
  std::chrono::nanoseconds timeout;  // how long to wait for the redirect
};

class loopbackServer;

class loopback {
 public:
  ~loopback();
  loopback(const loopback&) = delete;
  loopback& operator=(const loopback&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/callback".
  std::string redirectURL() const;
  // Closes the listener; later calls do nothing.
  base::FaultPtr close();

  // Writes the address on standard error, opens the browser and waits for the first redirect whose
  // state is the address's "state". The listener serves one wait: it is closed when the wait ends.
  fetchResult fetch(const base::Context& ctx, const std::string& authorizationURL, const fetchSettings& settings);

 private:
  friend std::variant<std::unique_ptr<loopback>, Error> listenLoopback(const std::vector<int>& ports);
  loopback(std::shared_ptr<loopbackServer> server, int port) : server_(std::move(server)), port_(port) {}

  std::shared_ptr<loopbackServer> server_;
  int port_;
};

// Listens on 127.0.0.1 at the first port that is free; exit 1 "login_port_in_use" when none is.
[[nodiscard]] std::variant<std::unique_ptr<loopback>, Error> listenLoopback(const std::vector<int>& ports);

// The ports in decimal joined with " or ".
std::string joinPorts(const std::vector<int>& ports);

// Exit 5 "no_browser" "no browser could be opened".
Error noBrowserError();

}  // namespace velkin::cli
