/*
 * Carries one command from start to exit code. Run builds the App and passes App::run as the body
 * to runCommand, which refuses retired variables before the body starts. A returned failure and an
 * escaped exception both end up in one Result, from which the envelope, the exit code and the
 * finish event are made.
 */
#include "cli/dispatch/run.h"

#include <array>
#include <chrono>
#include <string_view>
#include <utility>

#include "cli/frame/output.h"

namespace velkin::cli {

namespace {

// Retired names in byte order, with the name to set instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> retiredVariables = {{
    {"PELGRA_ACCESS_TOKEN", "VELKIN_ACCESS_TOKEN"},
    {"PELGRA_CONFIG_DIR", "VELKIN_CONFIG_DIR"},
    {"PELGRA_DEBUG", "VELKIN_DEBUG"},
    {"PELGRA_ENDPOINT", "VELKIN_ENDPOINT"},
    {"PELGRA_OAUTH_CLIENT_ID", "VELKIN_CLIENT_ID"},
    {"PELGRA_WORK_SESSION", "VELKIN_WORK_SESSION"},
}};

}  // namespace

Result refuseRetiredVariables(const EnvLookup& env) {
  for (const auto& [retired, current] : retiredVariables) {
    // A variable set to an empty text counts as unset. With PELGRA_ENDPOINT and
    // PELGRA_ACCESS_TOKEN both set, the table's order makes the second one the one reported.
    if (env(std::string(retired)).empty()) continue;
    // usageError supplies the exit code, which stays; only code and reason are replaced.
    Error e = usageError(std::string(retired) + " is no longer read; set " + std::string(current));
    e.code = "retired_variable";
    e.reason = "retired_variable";
    return e;
  }
  return std::nullopt;
}

int runCommand(App& app, const base::Context& ctx, const std::function<Result(App&)>& body) {
  // The steady clock keeps the duration right when the system time is changed during the command.
  auto start = std::chrono::steady_clock::now();
  Result failure;
  try {
    failure = refuseRetiredVariables(app.env);
    if (!failure) failure = body(app);
    if (failure)
      writeEnvelope(*app.stdErr, *failure);
    else
      updateNotice(app);
  } catch (...) {
    // The event is written before the envelope, so the log order is panic, envelope, finish.
    event(ctx, *app.logger, "panic");
    failure = internalError();
    if (app.sent) failure->exit = 9;  // the request may have taken effect
    writeEnvelope(*app.stdErr, *failure);
  }
  int code = failure ? failure->exit : 0;

  auto elapsed = std::chrono::steady_clock::now() - start;
  std::vector<Attr> attrs = {
      {"command", json::Value(app.command)},
      {"exit_code", json::Value::integer(code)},
      {"duration_ms",
       json::Value::integer(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count())},
  };
  // Commands that used no tool leave the key out, so it does not appear with an empty value.
  if (!app.tool.empty()) attrs.push_back({"tool", json::Value(app.tool)});
  if (failure) {
    attrs.push_back({"error_code", json::Value(failure->code)});
    attrs.push_back({"error_reason", json::Value(failure->reasonOrCode())});
    if (!failure->reference.empty()) attrs.push_back({"reference", json::Value(failure->reference)});
  }
  event(ctx, *app.logger, "command.finish", attrs);
  return code;
}

int Run(const base::Context& ctx, const std::vector<std::string>& args, Options options) {
  App app = newApp(std::move(options));
  // The lambda may capture by reference because runCommand calls it before it returns.
  return runCommand(app, ctx, [&](App& a) { return a.run(ctx, args); });
}

}  // namespace velkin::cli
