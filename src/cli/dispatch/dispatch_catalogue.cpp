/*
 * Matches command words against the catalogue and runs the verb found, or writes help or a
 * refusal. An empty outer optional tells App::run that the word names nothing here and the search
 * goes on. dispatchNoun sets app.command to the noun first, and runNamed replaces it with the full
 * verb name, so the finish event names as much as was recognised.
 */
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/dispatch/dispatch.h"
#include "cli/documents/document_export.h"
#include "cli/documents/document_import.h"
#include "cli/help/help_catalogue.h"
#include "cli/verbs/run_verb.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {

namespace {

// The return type is Result, so nullopt here means success. dispatchNoun wraps it in an outer
// optional that holds a value, which ends the search.
Result writeHelp(App& app, const std::string& text) {
  app.stdOut->write(text);
  return std::nullopt;
}

// n must not exceed the number of words; callers have checked the size before they skip.
Args after(const Args& words, size_t n) { return Args(words.begin() + static_cast<std::ptrdiff_t>(n), words.end()); }

Error refusal(std::string_view word, const nounSpec& noun) {
  std::vector<std::string> names;
  for (const verbSpec* v : noun.verbs) names.emplace_back(v->name);
  return verbRefusal(word, noun.name, names);
}

Result runNamed(App& app, const base::Context& ctx, const verbSpec& verb, const Args& words) {
  app.command = verb.command();
  return runVerb(app, ctx, verb, words);
}

}  // namespace

std::optional<Result> dispatchTopLevelVerb(App& app, const base::Context& ctx, const std::string& word,
                                           const Args& words) {
  const verbSpec* verb = findTopLevelVerb(word);
  if (!verb) return std::nullopt;
  return runNamed(app, ctx, *verb, words);
}

std::optional<Result> dispatchNoun(App& app, const base::Context& ctx, const std::string& word, const Args& words) {
  const nounSpec* noun = findNoun(word);
  if (!noun) return std::nullopt;
  app.command = std::string(noun->name);

  Args w = words;
  auto byDefault = defaultVerbs().find(noun->name);
  // "setup --json" becomes "show --json", while "setup --help" keeps its words and reaches the
  // noun's help. A noun without a default, as in "task --json", goes on to the unknown-verb
  // refusal.
  if (byDefault != defaultVerbs().end() && (w.empty() || (w[0].starts_with("-") && !isHelpWord(w[0])))) {
    w.insert(w.begin(), byDefault->second);
  }
  if (w.empty()) return refusal("missing", *noun);
  if (isHelpWord(w[0])) return writeHelp(app, nounHelp(*noun));
  if (noun->name == "document" && (w[0] == "export" || w[0] == "import")) {
    app.command = "document " + w[0];
    return w[0] == "export" ? fileExport(app, ctx, after(w, 1)) : fileImport(app, ctx, after(w, 1));
  }
  // A two-word verb name is tried before a one-word name.
  if (w.size() >= 2) {
    // "workspace hook add --help" looks up "hook add" and hands on "--help" alone.
    if (const verbSpec* v = noun->find(w[0] + " " + w[1])) return runNamed(app, ctx, *v, after(w, 2));
  }
  if (const verbSpec* v = noun->find(w[0])) return runNamed(app, ctx, *v, after(w, 1));
  // "workspace hook" alone or before a help word shows the group's help; "workspace hook x" falls
  // through to the refusal.
  if (isGroupWord(*noun, w[0]) && (w.size() == 1 || isHelpWord(w[1]))) {
    return writeHelp(app, groupHelp(*noun, w[0]));
  }
  return refusal("unknown", *noun);
}

}  // namespace velkin::cli
