// Hints that name the commands calling a tool, and the refusal of a missing or unknown verb.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "cli/failures/error.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// The commands of the verbs bound to a tool, in catalogue order ("task list", "status"), without the
// "velkin " prefix; empty for a tool no verb calls.
using CommandsOf = std::function<std::vector<std::string>(std::string_view tool)>;

// The CommandsOf of a catalogue whose verbs are given in catalogue order (top-level verbs first,
// then the nouns in table order with their verbs in order).
CommandsOf commandsOfVerbs(std::span<const verbSpec* const> verbs);

// The four status meanings, in order.
inline constexpr std::string_view statusMeanings[] = {"not_started", "started", "done", "cancelled"};

// The hint, extended with the commands that call the tools the message names (in the message's
// order); unchanged when the message names none, or the hint already names a command of each.
std::string withToolCommands(std::string_view hint, std::string_view message, const CommandsOf& commandsOf);

// Whether the text names the command as a whole word: an occurrence counts when it ends the text or
// the character after it is not a lower-case letter, "-" or "_".
bool namesCommand(std::string_view text, std::string_view command);

// "a", "a or b", "a, b or c".
std::string orList(std::span<const std::string> items);

// The hint of an "unknown_task_status" refusal for the verb's tool and the input object that was sent.
std::string unknownStatusHint(std::string_view tool, const json::Object& input);
inline std::string unknownStatusHint(const verbSpec& verb, const json::Object& input) {
  return unknownStatusHint(verb.tool, input);
}

// The usage failure of a verb that is missing or not among the noun's verbs; word is "missing" or
// "unknown", verbNames the noun's verbs in catalogue order.
Error verbRefusal(std::string_view word, std::string_view noun, std::span<const std::string> verbNames);
Error verbRefusal(std::string_view word, const nounSpec& noun);

}  // namespace velkin::cli
