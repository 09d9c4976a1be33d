// The POSIX shell script that installs velkin on macOS and Linux, served at /install.sh of the
// service's web application.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velkin::install {

// The script as written, with @WEB_HOST@ where the service's web host goes.
extern const std::string_view scriptSource;

// When scriptSource last changed, and the entity tag of scriptSource at that time. Whoever changes
// the script sets both; start-up refuses a script whose tag differs, so the date always follows it.
struct scriptRevision {
  std::string_view sourceTag;
  std::chrono::sys_seconds revised;
};
extern const scriptRevision lastRevision;

// scriptSource with the web host filled in; panics ("cliinstall: ...") on a host holding anything
// but letters, digits and "-._~:/", which could change what the script runs, and on one that is not
// an https address.
std::string composeScript(std::string_view webHost);

}  // namespace velkin::install
