/*
 * Parses the leading flags and routes the first remaining word to a command. App::run tries the
 * fixed table of own commands, then the catalogue's verbs without a noun, then its nouns, so an
 * earlier stage hides a later one of the same name. The command name is set before a command runs,
 * because the finish event reads it even after a failure.
 */
#include "cli/dispatch/dispatch.h"

#include <array>

#include "cli/failures/flag_error.h"
#include "cli/help/help.h"
#include "cli/help/help_topic.h"
#include "cli/signin/login.h"
#include "cli/signin/logout.h"
#include "cli/follow/notifications.h"
#include "cli/verbs/server_commands.h"
#include "cli/signin/whoami.h"

namespace velkin::cli {

namespace {

// versionCommand is a member of App and takes no context, so this adapter gives it the
// CommandRunner signature that the table needs.
Result runVersion(App& app, const base::Context&, const Args& words) { return app.versionCommand(words); }

Result runHelp(App& app, const base::Context&, const Args& words) { return helpCommand(app, words); }

Result runNotifications(App& app, const base::Context& ctx, const Args& words) {
  return notificationsCommand(app, ctx, words);
}

// The client's own commands, tried before the catalogue.
constexpr std::array<OwnCommand, 8> ownCommands = {{
    {"help", runHelp},
    {"instructions", instructionsCommand},
    {"login", loginCommand},
    {"logout", logoutCommand},
    {"notifications", runNotifications},
    {"tool", toolCommand},
    {"version", runVersion},
    {"whoami", whoamiCommand},
}};

}  // namespace

// Matches the bare forms only; "--help=x" is no help word here.
bool isHelpWord(std::string_view word) {
  return word == "-h" || word == "-help" || word == "--h" || word == "--help";
}

// The pointer leads into a constant table with static lifetime, so callers may keep it. Case
// counts: "Version" finds nothing.
const OwnCommand* findOwnCommand(std::string_view word) {
  for (const auto& c : ownCommands)
    if (c.name == word) return &c;
  return nullptr;
}

Result App::run(const base::Context& ctx, const Args& args) {
  auto fs = newFlagSet("velkin");
  if (auto failure = fs->parse(args)) {
    if (failure->kind == flags::ParseError::Kind::Help) {
      stdOut->write(rootHelp());
      return std::nullopt;
    }
    return flagError(*failure, "");
  }
  // Comes after the parse, so that flags before the command word take effect before that command
  // starts.
  applyGlobals();
  const Args& words = fs->args();
  if (words.empty()) return usageError("missing command; run velkin help");
  const std::string& word = words[0];
  Args rest(words.begin() + 1, words.end());

  if (const OwnCommand* own = findOwnCommand(word)) {
    command = word;
    return own->run(*this, ctx, rest);
  }
  if (auto done = dispatchTopLevelVerb(*this, ctx, word, rest)) return *done;
  if (auto done = dispatchNoun(*this, ctx, word, rest)) return *done;
  return usageError("unknown command; run velkin help");
}

}  // namespace velkin::cli
