/*
 * Takes one verb from its words to a printed result. runVerb parses, resolves the settings, asks
 * for confirmation where needed and opens a session, in which callVerb makes the call. Each step
 * returns its error at once, so a bad flag or a refused question ends the run before anything is
 * sent.
 */
#include "cli/verbs/run_verb.h"

#include <string_view>

#include "cli/help/help_catalogue.h"
#include "cli/verbs/result_hooks.h"
#include "cli/frame/output.h"
#include "cli/verbs/parse.h"
#include "cli/connection/session.h"
#include "cli/verbs/status_notes.h"
#include "cli/failures/verb_hints.h"

namespace velkin::cli {

namespace {

std::string requestKeyNote(std::string_view tool, const std::string& key) {
  const std::string tail = tool == "record_routine_verdict" ? ")" : " create)";
  return "request key " + key + " (pass --request-key " + key + " to retry this" + tail;
}

// The flag spelling of a field name: "due_on" becomes "due-on".
std::string dashed(std::string_view from) {
  std::string key(from);
  for (char& c : key)
    if (c == '_') c = '-';
  return key;
}

// On the connected session: the profile read for --today, the call and the printed result.
Result callVerb(App& app, session& s, const base::Context& ctx, const verbSpec& verb, invocation& call) {
  if (call.today) {
    auto profile = s.call(ctx, "get_profile", encodedInput());
    if (auto* e = std::get_if<Error>(&profile)) return *e;
    std::string day = resolvedDay(std::get<json::Value>(profile));
    if (day.empty()) {
      return newError(2, "timezone_missing",
                      "no timezone is saved, so today is unknown; pass --" + dashed(verb.today) + " YYYY-MM-DD");
    }
    // The day goes into both forms of the input: encoded is what the call sends, input is what
    // addVerbHints reads if the call fails.
    call.input.set(std::string(verb.today), day);
    call.encoded = call.encoded.with(verb.today, day);
  }

  auto result = s.call(ctx, verb.tool, call.encoded);
  if (auto* e = std::get_if<Error>(&result)) {
    addVerbHints(*e, verb, call.input);
    return *e;
  }
  json::Value& value = std::get<json::Value>(result);
  // hooksToStderr gets a copy, so value stays whole for statusNotes below.
  json::Value shown = hooksToStderr(app, value);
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
    if (isHelp(*e)) {
      app.stdOut->write(verbHelp(verb));
      return std::nullopt;
    }
    return e;
  }
  if (Result e = app.resolve()) return e;
  // With --yes, or when stdin is not a terminal, the verb runs without a question, so scripts are
  // not held up.
  if (!verb.confirm.empty() && !call.confirmed && app.stdIn && stdinTerminal(*app.stdIn)) {
    if (Result e = app.askToConfirm(verb.confirm)) return e;
  }
  app.tool = verb.tool;

  // Written before the call, so the user has the key even if the connection breaks midway.
  if (call.generated) app.note(requestKeyNote(verb.tool, call.requestKey));
  Result failed = withSession(app, ctx, [&](session& s, const base::Context& deadline) {
    return callVerb(app, s, deadline, verb, call);
  });
  if (failed) failed->requestKey = call.requestKey;
  return failed;
}

}  // namespace velkin::cli
