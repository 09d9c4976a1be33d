// The verb catalogue: the nouns in help order with their verbs, the verbs without a noun and the
// default verb of a noun. The verbs of a noun are declared when the noun is first looked up, so a
// command makes only its own noun's; buildCatalogue() declares all of them with the checks of the
// whole table (the build runs it, so a built program carries a table that passed). Read only
// afterwards.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// What a start needs before any verb: the patterns verb parsing reads.
void prepareCatalogue();
// prepareCatalogue, then declares every verb not declared yet, giving each its noun's name, and
// checks the whole table. Safe to call more than once. A fault in the tables throws base::Panic.
void buildCatalogue();

// Every noun with all its verbs (declares them all).
const std::vector<nounSpec>& nouns();
// "status", "morning", "evening".
const std::vector<const verbSpec*>& topLevelVerbs();
// Noun name -> the verb that runs when the noun comes without a verb.
const std::map<std::string, std::string, std::less<>>& defaultVerbs();

const nounSpec* findNoun(std::string_view name);
const verbSpec* findTopLevelVerb(std::string_view name);
// The verb of a noun by its one- or two-word name, or nullptr.
const verbSpec* findVerb(std::string_view noun, std::string_view name);
// Whether the verb name is the word, a blank and more ("hook add" of "hook").
bool startsWithGroup(std::string_view verbName, std::string_view word);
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

// Fills the catalogue while it is built; the halves of the catalogue declare through it, each noun
// as `if (b.wants("name")) b.noun("name", {...});` so that a noun not wanted costs nothing.
class catalogueBuilder {
 public:
  virtual ~catalogueBuilder() = default;
  virtual bool wantsTopLevel() = 0;
  virtual void topLevel(std::initializer_list<verbSpec> verbs) = 0;
  // Whether the next noun of the table, which must be the one named, is to be declared now.
  virtual bool wants(std::string_view noun) = 0;
  // The verbs of the noun that wants() has just asked for.
  virtual void noun(std::string_view name, std::initializer_list<verbSpec> verbs) = 0;
};

// The top-level verbs and the nouns profile to step.
void declareNounsProfileToStep(catalogueBuilder& b);
// The nouns area to document.
void declareNounsAreaToDocument(catalogueBuilder& b);

}  // namespace velkin::cli
