#include "build_config.h"
#include "cli/frame/app.h"
#include "cli/help/command_flags.h"

namespace velkin::cli {

Result App::versionCommand(const Args& args) {
  auto fs = newFlagSet("version");
  bool help = false;
  if (Result e = parseCommandFlags(*this, *fs, args, "version", help)) return e;
  if (help) return std::nullopt;
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin help");
  json::Object record = json::Object::record();
  record.set("version", version);
  record.set("result_types", resultTypes);
  record.set("default_endpoint", build::defaultEndpoint);
  record.set("client_id", builtinClient);
  record.set("issuer", issuerPin);
  return print(record);
}

}  // namespace velkin::cli
