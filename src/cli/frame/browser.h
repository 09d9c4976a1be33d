// Opening an address in the system browser, and whether sign-in should skip the browser.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/fault/fault.h"
#include "cli/frame/options.h"

namespace velkin::cli {

// How long the opener waits for its launcher to end before it counts the address as opened.
inline constexpr std::chrono::seconds launcherWait{2};

// Starts the launcher with the address as its last argument (standard streams on /dev/null, no
// inherited descriptors) and waits up to the given time: a launcher that cannot start or that ends
// with a failure status is a fault; one still running then counts as success and is left running.
[[nodiscard]] base::FaultPtr launchOpener(const std::vector<std::string>& launcher, const std::string& address,
                                          std::chrono::milliseconds wait = launcherWait);

// The default browser opener: "xdg-open" with the address.
[[nodiscard]] base::FaultPtr openBrowser(const std::string& address);

// A session over SSH (SSH_TTY non-empty, not trimmed), or a desktop without a display (neither
// DISPLAY nor WAYLAND_DISPLAY set): no browser opens here, so sign-in uses the device flow.
bool browserUnavailable(const EnvLookup& env);

}  // namespace velkin::cli
