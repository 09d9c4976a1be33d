/*
 * Chooses the help text for the words after velkin help and writes it on standard output.
 * helpCommand tries the fixed topics, the commands with their own text, the nouns and then the
 * top-level verbs; the first match wins and further words are ignored outside a noun. An empty
 * result means success.
 */
#include "cli/help/help_topic.h"

#include "cli/catalogue/catalogue.h"
#include "cli/help/help.h"
#include "cli/help/help_catalogue.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {

namespace {

// The help of a noun topic: a verb, the noun, a group, or the unknown-verb refusal.
Result nounTopic(App& app, const nounSpec& noun, const Args& words) {
  // Two-word verbs such as "hook add" go first. Without a match it falls through, so "task list
  // extra" still finds list.
  if (words.size() >= 3) {
    if (const verbSpec* v = noun.find(words[1] + " " + words[2])) {
      app.stdOut->write(verbHelp(*v));
      return std::nullopt;
    }
  }
  if (words.size() == 1) {
    app.stdOut->write(nounHelp(noun));
    return std::nullopt;
  }
  if (const verbSpec* v = noun.find(words[1])) {
    app.stdOut->write(verbHelp(*v));
    return std::nullopt;
  }
  if (words.size() == 2 && isGroupWord(noun, words[1])) {
    app.stdOut->write(groupHelp(noun, words[1]));
    return std::nullopt;
  }
  return verbRefusal("unknown", noun);
}

}  // namespace

Result helpCommand(App& app, const Args& words) {
  if (words.empty()) {
    app.stdOut->write(rootHelp());
    return std::nullopt;
  }
  const std::string& topic = words[0];
  if (topic == "tools" || topic == "exit-codes") {
    app.stdOut->write(topic == "tools" ? toolsHelp() : exitCodesHelp());
    return std::nullopt;
  }
  // Must precede the noun lookup, or "document import" would be taken as a topic of the noun
  // document.
  if (words.size() >= 2 && hasCommandHelp(topic + " " + words[1])) {
    app.stdOut->write(ownCommandHelp(topic + " " + words[1]));
    return std::nullopt;
  }
  if (hasCommandHelp(topic)) {
    app.stdOut->write(ownCommandHelp(topic));
    return std::nullopt;
  }
  if (const nounSpec* noun = findNoun(topic)) return nounTopic(app, *noun, words);
  if (const verbSpec* v = findTopLevelVerb(topic)) {
    app.stdOut->write(verbHelp(*v));
    return std::nullopt;
  }
  return usageError("unknown help topic; run velkin help");
}

}  // namespace velkin::cli
