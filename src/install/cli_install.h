// The cliinstall package: the install script and the facts a web server needs to serve it.
#pragma once

#include <chrono>
#include <string>

#include "install/platforms.h"

namespace velkin::install {

// Composes the script with the build's web host, computes its entity tag and takes its
// modification time from the script's last revision; panics ("cliinstall: ...") when the script
// changed without a new revision. Later calls do nothing.
void buildCliInstall();

// Read-only once buildCliInstall has run.
const std::string& installScript();
std::chrono::sys_seconds scriptModTime();
const std::string& scriptETag();

}  // namespace velkin::install
