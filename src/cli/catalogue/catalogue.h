// The verb catalogue: the nouns in help order with their verbs, the verbs without a noun and the
// default verb of a noun. Built once at start-up by buildCatalogue(); read only afterwards.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// Declares every verb, gives each verb its noun's name and compiles the patterns verb parsing
// reads. Safe to call more than once; only the first call does the work. A fault in the tables
// throws base::Panic.
void buildCatalogue();

const std::vector<nounSpec>& nouns();
// "status", "morning", "evening".
const std::vector<const verbSpec*>& topLevelVerbs();
// Noun name -> the verb that runs when the noun comes without a verb.
const std::map<std::string, std::string, std::less<>>& defaultVerbs();

const nounSpec* findNoun(std::string_view name);
const verbSpec* findTopLevelVerb(std::string_view name);
// The verb of a noun by its one- or two-word name, or nullptr.
const verbSpec* findVerb(std::string_view noun, std::string_view name);
// Whether some verb name of the noun begins with the word and a blank ("hook" of workspace).
bool isGroupWord(const nounSpec& noun, std::string_view word);

// Every verb in catalogue order: the top-level verbs, then each noun's verbs in table order.
std::vector<const verbSpec*> catalogueVerbs();
// The commands (without "velkin ") of the verbs that call the tool, in catalogue order; empty for
// a tool no verb calls.
std::vector<std::string> commandsOf(std::string_view tool);

// The tools whose input record has a "work_session" field; computed on first use, once, safely
// from several threads.
const std::set<std::string, std::less<>>& workSessionTools();

// Fills the catalogue while it is built; the halves of the catalogue declare through it.
class catalogueBuilder {
 public:
  virtual ~catalogueBuilder() = default;
  virtual void topLevel(std::initializer_list<verbSpec> verbs) = 0;
  // The verbs of the next noun of the table, which must be the one named.
  virtual void noun(std::string_view name, std::initializer_list<verbSpec> verbs) = 0;
};

// The top-level verbs and the nouns profile to step.
void declareNounsProfileToStep(catalogueBuilder& b);
// The nouns area to document.
void declareNounsAreaToDocument(catalogueBuilder& b);

}  // namespace velkin::cli
