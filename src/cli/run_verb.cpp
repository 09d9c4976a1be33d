#include "cli/run_verb.h"

#include "cli/help_catalogue.h"
#include "cli/output.h"
#include "cli/parse.h"
#include "cli/pending_commands.h"

namespace velkin::cli {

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
  if (!verb.confirm.empty() && !call.confirmed && app.stdIn && stdinTerminal(*app.stdIn)) {
    if (Result e = app.askToConfirm(verb.confirm)) return e;
  }
  app.tool = verb.tool;
  return callVerbTool(app, ctx, verb, call);
}

}  // namespace velkin::cli
