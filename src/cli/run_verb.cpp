/*
 * Carries one command from its words to its printed result. runVerb parses, settles the settings,
 * asks for confirmation where needed and starts the deadline; callVerb then authorizes, connects
 * and calls the tool over one session. Each step hands back an error at once, and an empty Result
 * means success.
 */
#include "cli/run_verb.h"

#include <string_view>

#include "cli/help_catalogue.h"
#include "cli/hooks.h"
#include "cli/output.h"
#include "cli/parse.h"
#include "cli/session.h"
#include "cli/status_notes.h"
#include "cli/token.h"
#include "cli/verb_hints.h"

namespace velkin::cli {

namespace {

// Ends the command deadline on every way out.
class deadlineRelease {
 public:
  explicit deadlineRelease(base::Context ctx) : ctx_(std::move(ctx)) {}
  ~deadlineRelease() { ctx_.cancel(); }
  // A copy would cancel the shared deadline when it was destroyed, possibly while the command
  // still ran.
  deadlineRelease(const deadlineRelease&) = delete;
  deadlineRelease& operator=(const deadlineRelease&) = delete;

 private:
  base::Context ctx_;
};

// The note ends in "to retry this)" for record_routine_verdict and in "to retry this create)" for
// other tools.
std::string requestKeyNote(std::string_view tool, const std::string& key) {
  const std::string tail = tool == "record_routine_verdict" ? ")" : " create)";
  return "request key " + key + " (pass --request-key " + key + " to retry this" + tail;
}

// Turns an input key into its flag spelling: "due_date" becomes "due-date".
std::string dashed(std::string key) {
  for (char& c : key)
    if (c == '_') c = '-';
  return key;
}

// From the token choice to the printed result.
Result callVerb(App& app, const base::Context& ctx, const verbSpec& verb, invocation& call) {
  auto authorized = authorize(app, ctx);
  if (auto* e = std::get_if<Error>(&authorized)) return *e;
  auto& auth = std::get<authorization>(authorized);
  auto connected = connect(app, ctx, auth.g, auth.handler);
  if (auto* e = std::get_if<Error>(&connected)) return *e;
  session& s = *std::get<std::unique_ptr<session>>(connected);
  // Declared after the session's owner, so it is destroyed first, while the session it refers to
  // still exists.
  sessionCloser closer(s, ctx);

  // The date depends on the saved timezone, so the profile is fetched over the same session before
  // the input is encoded.
  if (call.today) {
    auto profile = s.call(ctx, "get_profile", "{}");
    if (auto* e = std::get_if<Error>(&profile)) return *e;
    std::string day = resolvedDay(std::get<json::Value>(profile));
    if (day.empty()) {
      return newError(2, "timezone_missing",
                      "no timezone is saved, so today is unknown; pass --" + dashed(verb.today) + " YYYY-MM-DD");
    }
    call.input.set(verb.today, day);
  }

  auto result = s.call(ctx, verb.tool, encodeInput(call.input));
  if (auto* e = std::get_if<Error>(&result)) {
    addVerbHints(*e, verb, call.input);
    return *e;
  }
  json::Value& value = std::get<json::Value>(result);
  json::Value shown = hooksToStderr(app, value);
  // The tool has already run by now, so a failed write gets its own error and does not pass for a
  // failed call.
  if (app.print(shown)) return resultNotWritten();
  if (verb.tool == "velkin_status") statusNotes(app, value);
  return std::nullopt;
}

}  // namespace

Error resultNotWritten() {
  return newError(9, "output_failed", "the command succeeded but its result could not be written to stdout");
}

Result runVerb(App& app, const base::Context& ctx, const verbSpec& verb, const Args& words) {
  invocation call;
  if (Result e = parse(app, verb, words, call)) {
    // parse reports a help request as an error value. It is turned into success before the
    // settings are resolved, so help does not depend on them.
    if (isHelp(*e)) {
      app.stdOut->write(verbHelp(verb));
      return std::nullopt;
    }
    return e;
  }
  if (Result e = app.resolve()) return e;
  if (!verb.confirm.empty() && !call.confirmed && app.stdIn && stdinTerminal(*app.stdIn)) {
    if (Result e = app.askToConfirm(verb.confirm)) return e;
  }
  app.tool = verb.tool;

  // The deadline starts after the question, so the time a person takes to answer does not count
  // against commandTimeout.
  const base::Context deadline = ctx.withTimeout(app.commandTimeout);
  deadlineRelease release(deadline);
  // Noted before the call, so a generated key is known even when the call fails.
  if (call.generated) app.note(requestKeyNote(verb.tool, call.requestKey));
  Result failed = callVerb(app, deadline, verb, call);
  if (failed) failed->requestKey = call.requestKey;
  return failed;
}

}  // namespace velkin::cli
