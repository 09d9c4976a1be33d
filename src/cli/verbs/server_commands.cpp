/*
 * Lets the user reach the server's tools by name, without a catalogue verb. toolCommand has three
 * modes, call, --list and --describe, and settles which one applies and whether its arguments fit
 * before it resolves settings or connects. The session callback then repeats the same choice,
 * turns the answer into one JSON value and prints it. instructionsCommand follows the same path
 * but prints text the session already holds.
 */
#include "cli/verbs/server_commands.h"

#include <variant>

#include "cli/help/command_flags.h"
#include "cli/verbs/parse.h"
#include "cli/verbs/run_verb.h"
#include "cli/connection/session.h"
#include "cli/connection/token.h"

namespace velkin::cli {

namespace {

// Accepts 1 to 64 characters, starting with a letter: "get_profile" passes, "2fa" and "_x" don't.
// The plain range comparisons keep the check independent of the locale.
bool toolName(std::string_view name) {
  if (name.empty() || name.size() > 64 || !(name[0] >= 'a' && name[0] <= 'z')) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

const char* const badToolName = "a tool name is lowercase letters, digits and underscores";

}  // namespace

Result toolCommand(App& app, const base::Context& ctx, const Args& words) {
  Args rest = words;
  std::string name;
  // The name is taken just from the first word, ahead of the flags. A plain word left over after
  // flag parsing is refused below as unexpected.
  if (!rest.empty() && !rest[0].starts_with("-")) {
    name = rest[0];
    rest.erase(rest.begin());
  }
  bool list = false;
  std::string input, describe;
  auto fs = app.newFlagSet("tool");
  fs->boolVar(&list, "list", "print the server's tools");
  fs->stringVar(&input, "input", "JSON object, @file or - for stdin");
  fs->stringVar(&describe, "describe", "print one of the server's tools");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, rest, "tool", help)) return e;
  if (help) return std::nullopt;
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin help tools");
  // wasSet tells a flag given with an empty value from one not given, so --describe "" is refused
  // as a bad name instead of being taken for a call.
  const bool describing = fs->wasSet("describe");
  const bool inputGiven = fs->wasSet("input");

  encodedInput arguments;
  if (describing) {
    if (!name.empty() || inputGiven || list) return usageError("tool --describe takes one tool name and nothing else");
    if (!toolName(describe)) return usageError(badToolName);
  } else if (!list) {
    if (name.empty()) return usageError("missing tool name; run velkin tool --list");
    if (!toolName(name)) return usageError(badToolName);
    // Set for a direct call alone; --list and --describe leave app.tool as it was.
    app.tool = name;
    if (inputGiven) {
      std::string bytes;
      // Input is read and checked before the session opens, so a missing file or malformed JSON is
      // reported without contacting the server.
      if (Result e = readInput(app, input, bytes)) return e;
      if (Result e = rawInput(std::move(bytes), arguments)) return e;
    }
  } else if (!name.empty() || inputGiven) {
    return usageError("tool --list takes no tool name or input");
  }

  if (Result e = app.resolve()) return e;
  return withSession(app, ctx, [&](session& s, const base::Context& deadline) -> Result {
    json::Value result;
    if (describing) {
      auto got = s.describeTool(deadline, describe);
      if (auto* e = std::get_if<Error>(&got)) return *e;
      result = std::get<toolInfo>(got).toJSON();
    } else if (list) {
      auto got = s.listTools(deadline);
      if (auto* e = std::get_if<Error>(&got)) return *e;
      json::Array tools;
      for (const toolInfo& t : std::get<std::vector<toolInfo>>(got)) tools.push_back(t.toJSON());
      json::Object o;
      o.set("tools", std::move(tools));
      result = std::move(o);
    } else {
      auto got = s.call(deadline, name, arguments);
      if (auto* e = std::get_if<Error>(&got)) return *e;
      result = std::move(std::get<json::Value>(got));
    }
    if (app.print(result)) return resultNotWritten();
    return std::nullopt;
  });
}

Result instructionsCommand(App& app, const base::Context& ctx, const Args& words) {
  auto fs = app.newFlagSet("instructions");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, words, "instructions", help)) return e;
  if (help) return std::nullopt;
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin instructions --help");
  if (Result e = app.resolve()) return e;
  return withSession(app, ctx, [&](session& s, const base::Context&) -> Result {
    json::Object o;
    o.set("instructions", s.instructions());
    return app.print(o);
  });
}

}  // namespace velkin::cli
