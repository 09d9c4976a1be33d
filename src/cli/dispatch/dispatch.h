// The dispatcher's tables: the client's own commands, then the catalogue's top-level verbs and
// nouns.
#pragma once

#include <optional>
#include <string>

#include "base/process/context.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// One of the client's own commands; gets the words after its name.
using CommandRunner = Result (*)(App& app, const base::Context& ctx, const Args& words);

struct OwnCommand {
  std::string_view name;
  CommandRunner run;
};

// -h, -help, --h or --help.
bool isHelpWord(std::string_view word);

// The own command named exactly word, or null.
const OwnCommand* findOwnCommand(std::string_view word);

// Runs word as a verb without a noun when the catalogue has one of that name (setting command
// first); nullopt when it has none.
std::optional<Result> dispatchTopLevelVerb(App& app, const base::Context& ctx, const std::string& word,
                                           const Args& words);
// Runs word as a noun of the catalogue with the words after it; nullopt when no noun has that name.
std::optional<Result> dispatchNoun(App& app, const base::Context& ctx, const std::string& word,
                                   const Args& words);

}  // namespace velkin::cli
