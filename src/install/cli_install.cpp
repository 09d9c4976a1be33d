#include "install/cli_install.h"

#include "base/panic/panic.h"
#include "build_config.h"
#include "install/install_script.h"
#include "install/serving.h"

namespace velkin::install {

namespace {

bool built = false;
std::string script;
std::string etag;
std::chrono::sys_seconds modTime;

}  // namespace

void buildCliInstall() {
  if (built) return;
  // The modification time must move whenever the script does, or a cache that revalidates by date
  // keeps an old script for good.
  std::string sourceTag = entityTag(scriptSource);
  if (sourceTag != lastRevision.sourceTag)
    base::panic("cliinstall: the install script changed (its source tag is " + sourceTag +
                "): give lastRevision that tag and the date of the change");
  script = composeScript(build::webHost);
  etag = entityTag(script);
  modTime = lastRevision.revised;
  built = true;
}

const std::string& installScript() { return script; }
std::chrono::sys_seconds scriptModTime() { return modTime; }
const std::string& scriptETag() { return etag; }

}  // namespace velkin::install
