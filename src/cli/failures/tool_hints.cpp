/*
 * Words the hints and refusals that point to velkin commands. withToolCommands picks the
 * snake-case words out of a message, asks a CommandsOf function for the commands of each and adds
 * those the hint does not name yet; commandsOfVerbs makes such a function from the catalogue. A
 * word counts as a tool only by having commands, so other snake-case words drop out. The status
 * hint and the verb refusals are built separately, from the input sent and from the noun's verbs.
 */
#include "cli/failures/tool_hints.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/text/text.h"
#include "cli/failures/failure_patterns.h"
#include "cli/failures/hints.h"

namespace velkin::cli {
namespace {

// The distinct snake-case words of the message, left to right.
std::vector<std::string> snakeWords(std::string_view message) {
  const re2::RE2& re = snakeWordPattern().re();
  std::vector<std::string> words;
  const re2::StringPiece text(message.data(), message.size());
  size_t pos = 0;
  re2::StringPiece match;
  while (pos <= text.size() && re.Match(text, pos, text.size(), re2::RE2::UNANCHORED, &match, 1)) {
    std::string word(match.data(), match.size());
    // A repeated word keeps its first place only, so "get_task failed; get_task again" leads to
    // one phrase.
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
    size_t end = static_cast<size_t>(match.data() - text.data()) + match.size();
    // An empty match does not move the end forward; without the extra step the loop could find it
    // again forever.
    pos = match.empty() ? end + 1 : end;
  }
  return words;
}

std::string join(std::span<const std::string> items, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += sep;
    out += items[i];
  }
  return out;
}

}  // namespace

CommandsOf commandsOfVerbs(std::span<const verbSpec* const> verbs) {
  // Copies of the returned function share this one map. Its keys and commands are strings of their
  // own, so the verbs need not outlive it, and std::less<> lets find take a string_view.
  auto byTool = std::make_shared<std::map<std::string, std::vector<std::string>, std::less<>>>();
  for (const verbSpec* v : verbs)
    if (v) (*byTool)[std::string(v->tool)].push_back(v->command());
  return [byTool](std::string_view tool) {
    auto it = byTool->find(tool);
    return it == byTool->end() ? std::vector<std::string>{} : it->second;
  };
}

std::string withToolCommands(std::string_view hint, std::string_view message, const CommandsOf& commandsOf) {
  std::vector<std::string> phrases;
  for (const std::string& word : snakeWords(message)) {
    std::vector<std::string> commands;
    // Calling an empty std::function throws, so without a catalogue the lookup is skipped.
    if (commandsOf) commands = commandsOf(word);
    if (word == "list_events") commands.push_back("notifications --follow");
    if (commands.empty()) continue;
    // The prefix goes on before the comparison, because hints hold the full command.
    for (std::string& c : commands) c.insert(0, "velkin ");
    bool named = std::any_of(commands.begin(), commands.end(),
                             [hint](const std::string& c) { return namesCommand(hint, c); });
    if (named) continue;
    phrases.push_back(orList(commands));
  }
  if (phrases.empty()) return std::string(hint);
  std::string sentence = "on the command line, run ";
  if (phrases.size() == 1) {
    sentence += phrases[0];
    sentence += " for the call the message names";
  } else {
    // Tools are joined by ", and " even when there are just two, since one phrase may itself hold
    // commas and "or".
    sentence += join(phrases, ", and ");
    sentence += " for the calls the message names, in its order";
  }
  if (hint.empty()) return sentence;
  return std::string(hint) + "; " + sentence;
}

bool namesCommand(std::string_view text, std::string_view command) {
  for (size_t at = text.find(command); at != std::string_view::npos; at = text.find(command, at + 1)) {
    size_t after = at + command.size();
    if (after == text.size()) return true;
    char c = text[after];
    if (!((c >= 'a' && c <= 'z') || c == '-' || c == '_')) return true;
  }
  return false;
}

std::string orList(std::span<const std::string> items) {
  if (items.empty()) return {};
  if (items.size() == 1) return items[0];
  // At least two items are left here: "a", "b", "c" gives "a, b" and then " or c".
  return join(items.first(items.size() - 1), ", ") + " or " + items.back();
}

std::string unknownStatusHint(std::string_view tool, const json::Object& input) {
  const std::string base(reasonHint("unknown_task_status"));
  std::string_view key;
  std::string_view flag;
  if (tool == "list_tasks") {
    key = "statuses";
    flag = "--meanings";
  } else if (tool == "set_task_status") {
    key = "status";
    flag = "--meaning";
  } else {
    return base;
  }
  std::vector<std::string_view> values;
  if (const json::Value* v = input.find(key)) {
    if (v->isString()) {
      values.push_back(v->asString());
    } else if (v->isArray()) {
      for (const json::Value& item : v->asArray())
        if (item.isString()) values.push_back(item.asString());
    }
  }
  // The first value that is a meaning after trimming and lowering wins: "blocked", " STARTED",
  // "done" gives started.
  for (std::string_view value : values) {
    std::string meaning = text::toLower(text::trimSpace(value));
    if (std::find(std::begin(statusMeanings), std::end(statusMeanings), meaning) != std::end(statusMeanings))
      return "pass " + std::string(flag) + " " + meaning + " for a meaning; or " + base;
  }
  // The meanings are spelt out here as well as in statusMeanings, so a change has to be made in
  // both.
  return base + ", or pass " + std::string(flag) + " not_started, started, done or cancelled";
}

Error verbRefusal(std::string_view word, std::string_view noun, std::span<const std::string> verbNames) {
  std::vector<std::string> names(verbNames.begin(), verbNames.end());
  // The overload for a nounSpec ends here too, so both list these two after the verbs they were
  // given.
  if (noun == "document") {
    names.push_back("import");
    names.push_back("export");
  }
  std::string message(word);
  message += " verb for ";
  message += noun;
  message += "; verbs: ";
  message += join(names, ", ");
  message += "; run velkin help ";
  message += noun;
  return usageError(std::move(message));
}

Error verbRefusal(std::string_view word, const nounSpec& noun) {
  std::vector<std::string> names;
  for (const verbSpec* v : noun.verbs)
    if (v) names.emplace_back(v->name);
  return verbRefusal(word, noun.name, names);
}

}  // namespace velkin::cli
