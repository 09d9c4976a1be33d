#include "cli/catalogue/catalogue.h"

#include <mutex>
#include <utility>

#include "cli/catalogue/fields.h"
#include "base/panic/panic.h"

namespace velkin::cli {

namespace {

struct nounRow {
  std::string_view name;
  std::string_view summary;
  size_t verbs;
};

// The nouns in help order with the number of verbs each declares.
constexpr nounRow nounRows[] = {
    {"profile", "Personal context: timezone, preferences, focus, display name and loop instructions", 2},
    {"setup", "First-conversation setup", 2},
    {"task", "Tasks: capture, edit, set a status, archive, assign, move and claim", 13},
    {"statuses", "A workspace's task statuses: list, add, edit and delete", 4},
    {"plan", "Daily plans", 2},
    {"completion", "Dated task completions", 3},
    {"review", "Evening reviews", 4},
    {"journal", "Journal entries in the person's own words", 8},
    {"project", "Projects", 7},
    {"template", "Project templates: a project's shape saved once and started many times", 5},
    {"milestone", "Project milestones", 3},
    {"dependency", "Work dependencies", 2},
    {"routine", "Routines", 10},
    {"step", "Routine steps, their verdicts, assignees, turns and claims", 10},
    {"area", "Your life areas: how you sort your work", 7},
    {"inbox", "Inbox", 4},
    {"registry", "Team agents and tools", 5},
    {"queue", "Project queues", 10},
    {"category", "Your workspaces' categories", 7},
    {"access", "Who reads and changes work", 2},
    {"hook", "Your hooks: rules your assistant follows when a moment comes", 4},
    {"interview", "Your business interview, which the Pelgra team reads to prepare your automation", 3},
    {"goal", "Goals", 7},
    {"workspace", "Shared workspaces, invitations and members", 18},
    {"work", "Work in progress and its sessions", 2},
    {"note", "Notes and comments on items", 5},
    {"memory", "Facts Velkin remembers about you", 7},
    {"document", "Documents", 13},
};

constexpr size_t topLevelCount = 3;

constexpr size_t verbCount() {
  size_t n = topLevelCount;
  for (const nounRow& row : nounRows) n += row.verbs;
  return n;
}

struct catalogueTables {
  // Reserved for every verb of the table at once, so the references below stay put.
  std::vector<verbSpec> verbs;
  std::vector<const verbSpec*> top;
  std::vector<nounSpec> nouns;
  std::map<std::string, std::string, std::less<>> defaults;
};

// Read until the process ends, so never destroyed: freeing it at exit would be work for nothing.
catalogueTables& tables() {
  static catalogueTables& t = *new catalogueTables;
  return t;
}

std::once_flag catalogueBuilt;

// Whether b is a group word, a blank and a verb, and a is its group word.
bool isGroupOf(std::string_view a, std::string_view b) {
  return b.size() > a.size() && b[a.size()] == ' ' && b.starts_with(a) && a.find(' ') == std::string_view::npos;
}

// No two verbs of a noun share a name, and no one-word name is the group word of a two-word name.
void checkNames(std::string_view noun, const std::vector<const verbSpec*>& verbs) {
  for (size_t i = 0; i < verbs.size(); ++i) {
    for (size_t j = 0; j < verbs.size(); ++j) {
      std::string_view a = verbs[i]->name;
      std::string_view b = verbs[j]->name;
      bool clash = (i != j && a == b) || isGroupOf(a, b);
      if (clash) base::panic("catalogue: verb name " + std::string(a) + " of " + std::string(noun) + " clashes");
    }
  }
}

class tableBuilder : public catalogueBuilder {
 public:
  explicit tableBuilder(catalogueTables& t) : t_(t) {}

  void topLevel(std::initializer_list<verbSpec> verbs) override {
    if (!t_.top.empty() || verbs.size() != topLevelCount) {
      base::panic("catalogue: the top-level verbs are declared once, three of them");
    }
    for (const verbSpec& v : verbs) t_.top.push_back(&add(v));
  }

  void noun(std::string_view name, std::initializer_list<verbSpec> verbs) override {
    size_t at = t_.nouns.size();
    if (at >= std::size(nounRows) || nounRows[at].name != name || nounRows[at].verbs != verbs.size()) {
      base::panic("catalogue: noun " + std::string(name) + " out of order or with a wrong verb count");
    }
    nounSpec n{nounRows[at].name, nounRows[at].summary, nounRows[at].verbs, {}};
    n.verbs.reserve(verbs.size());
    for (const verbSpec& v : verbs) n.verbs.push_back(&add(v));
    checkNames(name, n.verbs);
    t_.nouns.push_back(std::move(n));
  }

 private:
  const verbSpec& add(const verbSpec& v) {
    if (t_.verbs.size() == t_.verbs.capacity()) base::panic("catalogue: more verbs than the table counts");
    return t_.verbs.emplace_back(v);
  }

  catalogueTables& t_;
};

void build() {
  catalogueTables& t = tables();
  t.defaults.emplace("setup", "show");
  t.verbs.reserve(verbCount());
  t.top.reserve(topLevelCount);
  t.nouns.reserve(std::size(nounRows));
  tableBuilder builder(t);
  declareNounsProfileToStep(builder);
  declareNounsAreaToDocument(builder);
  if (t.top.size() != topLevelCount || t.nouns.size() != std::size(nounRows)) {
    base::panic("catalogue: incomplete");
  }
  for (const nounSpec& n : t.nouns) {
    for (const verbSpec* v : n.verbs) const_cast<verbSpec*>(v)->noun = n.name;
  }
  initDatePattern();
}

}  // namespace

void buildCatalogue() { std::call_once(catalogueBuilt, build); }

const std::vector<nounSpec>& nouns() { return tables().nouns; }

const std::vector<const verbSpec*>& topLevelVerbs() { return tables().top; }

const std::map<std::string, std::string, std::less<>>& defaultVerbs() { return tables().defaults; }

const nounSpec* findNoun(std::string_view name) {
  for (const nounSpec& n : nouns()) {
    if (n.name == name) return &n;
  }
  return nullptr;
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

bool isGroupWord(const nounSpec& noun, std::string_view word) {
  for (const verbSpec* v : noun.verbs) {
    std::string_view name = v->name;
    if (name.size() > word.size() && name.substr(0, word.size()) == word && name[word.size()] == ' ') {
      return true;
    }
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
