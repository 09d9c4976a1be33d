// The entry into a command: Run makes the application state, runs one command and writes its
// failure as the envelope.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/frame/options.h"

namespace velkin::cli {

// Runs the command the words name (the words after the program name); gives the exit code 0 to 9.
int Run(const base::Context& ctx, const std::vector<std::string>& args, Options options);

// The retired PELGRA_ variables, tested in byte order of their names; the first set one fails.
Result refuseRetiredVariables(const EnvLookup& env);

// Runs body under the finisher: a retired variable refuses first; a failure becomes the envelope;
// an exception that escapes becomes "internal_error"; "command.finish" is always emitted.
int runCommand(App& app, const base::Context& ctx, const std::function<Result(App&)>& body);

// Shows the newer-version notice when it is due; never fails.
void updateNotice(App& app);

}  // namespace velkin::cli
