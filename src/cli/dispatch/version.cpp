/*
 * Prints one record with the client's version and its built-in connection values, without
 * contacting a server. A help request ends early with success and no record.
 */
#include "build_config.h"
#include "cli/frame/app.h"
#include "cli/failures/flag_error.h"
#include "cli/help/help.h"

namespace velkin::cli {

Result App::versionCommand(const Args& args) {
  auto fs = newFlagSet("version");
  if (auto failure = fs->parse(args)) {
    if (failure->kind == flags::ParseError::Kind::Help) {
      stdOut->write(ownCommandHelp("version"));
      return std::nullopt;
    }
    return flagError(*failure, "version");
  }
  // Runs only after a successful parse, since the global flags have their values by then; print
  // comes later and depends on them.
  applyGlobals();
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
