/*
 * Starts the program, wires the standard streams, environment and build values into the command
 * line's options, and returns the exit code of cli::Run, or 2 if startup fails.
 */
#include <string>
#include <vector>

#include "base/process/context.h"
#include "base/process/signals.h"
#include "base/process/stream.h"
#include "build_config.h"
#include "cli/dispatch/run.h"
#include "startup/compiled/program.h"

int main(int argc, char** argv) {
  using namespace velkin;
  if (!startup::startProgram(2)) return 2;
  base::ignoreBrokenPipe();

  auto root = base::Context::background().withCancel();
  base::SignalCancel signals(root);

  cli::Options options;
  options.Stdin = std::make_shared<base::FdReader>(0);
  options.Stdout = std::make_shared<base::FdWriter>(1);
  options.Stderr = std::make_shared<base::FdWriter>(2);
  options.Getenv = cli::processEnv();
  options.Version = build::version;
  options.ClientID = build::clientID;

  // Drops the program name. When argc is 0 nothing is skipped, as argv + 1 would lie past the end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int code = cli::Run(root, args, std::move(options));
  signals.release();
  return code;
}
