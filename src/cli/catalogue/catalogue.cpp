#include "cli/catalogue/catalogue.h"

#include <mutex>
#include <optional>

#include "cli/catalogue/catalogue_tables.h"
#include "cli/catalogue/fields.h"

namespace velkin::cli {

namespace {

// Read until the process ends, so never destroyed: freeing it at exit would be work for nothing.
verbTables& tables() {
  static verbTables& t = *new verbTables;
  return t;
}

}  // namespace

void prepareCatalogue() { initDatePattern(); }

void buildCatalogue() {
  prepareCatalogue();
  tables().buildAll();
}

const std::vector<nounSpec>& nouns() {
  tables().buildAll();
  return tables().nouns();
}

const std::vector<const verbSpec*>& topLevelVerbs() { return tables().topLevel(); }

const std::map<std::string, std::string, std::less<>>& defaultVerbs() {
  static const std::map<std::string, std::string, std::less<>>& defaults =
      *new std::map<std::string, std::string, std::less<>>{{"setup", "show"}};
  return defaults;
}

const nounSpec* findNoun(std::string_view name) {
  std::optional<size_t> row = verbTables::rowOf(name);
  return row ? &tables().noun(*row) : nullptr;
}

const verbSpec* findTopLevelVerb(std::string_view name) {
  for (const verbSpec* v : topLevelVerbs()) {
    if (v->name == name) return v;
  }
  return nullptr;
}

const verbSpec* findVerb(std::string_view noun, std::string_view name) {
  const nounSpec* n = findNoun(noun);
  return n ? n->find(name) : nullptr;
}

bool startsWithGroup(std::string_view verbName, std::string_view word) {
  return verbName.size() > word.size() && verbName[word.size()] == ' ' && verbName.starts_with(word);
}

bool isGroupWord(const nounSpec& noun, std::string_view word) {
  for (const verbSpec* v : noun.verbs) {
    if (startsWithGroup(v->name, word)) return true;
  }
  return false;
}

std::vector<const verbSpec*> catalogueVerbs() {
  std::vector<const verbSpec*> all(topLevelVerbs());
  for (const nounSpec& n : nouns()) all.insert(all.end(), n.verbs.begin(), n.verbs.end());
  return all;
}

std::vector<std::string> commandsOf(std::string_view tool) {
  std::vector<std::string> commands;
  for (const verbSpec* v : catalogueVerbs()) {
    if (v->tool == tool) commands.push_back(v->command());
  }
  return commands;
}

const std::set<std::string, std::less<>>& workSessionTools() {
  static std::once_flag once;
  static std::set<std::string, std::less<>> tools;
  std::call_once(once, [] {
    for (const verbSpec* v : catalogueVerbs()) {
      if (!v->input) continue;
      for (const field& f : fieldsOf(*v->input)) {
        if (f.json == "work_session") tools.emplace(v->tool);
      }
    }
  });
  return tools;
}

}  // namespace velkin::cli
