#include "cli/dispatch.h"

namespace velkin::cli {

// The catalogue holds no verbs or nouns yet: every such word is an unknown command.

std::optional<Result> dispatchTopLevelVerb(App&, const base::Context&, const std::string&, const Args&) {
  return std::nullopt;
}

std::optional<Result> dispatchNoun(App&, const base::Context&, const std::string&, const Args&) {
  return std::nullopt;
}

}  // namespace velkin::cli
