#include "cli/catalogue/catalogue_tables.h"

#include <string>

#include "base/panic/panic.h"
#include "cli/catalogue/catalogue.h"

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
static_assert(std::size(nounRows) == nounCount);

constexpr size_t topLevelCount = 3;

// No two verbs of a noun share a name, and no one-word name is the group word of a two-word name.
void checkNames(std::string_view noun, const std::vector<const verbSpec*>& verbs) {
  for (size_t i = 0; i < verbs.size(); ++i) {
    for (size_t j = 0; j < verbs.size(); ++j) {
      std::string_view a = verbs[i]->name;
      std::string_view b = verbs[j]->name;
      bool clash = (i != j && a == b) || (a.find(' ') == std::string_view::npos && startsWithGroup(b, a));
      if (clash) base::panic("catalogue: verb name " + std::string(a) + " of " + std::string(noun) + " clashes");
    }
  }
}

}  // namespace

// Takes the declarations the tables ask for and skips the others: a noun is declared only when
// wants() said yes to its name just before.
class tableBuilder : public catalogueBuilder {
 public:
  tableBuilder(verbTables& t, verbTables::scope what, size_t row) : t_(t), what_(what), row_(row) {}

  bool wantsTopLevel() override { return what_ != verbTables::scope::oneNoun && !t_.topReady_; }

  bool wants(std::string_view name) override {
    asked_.reset();
    if (what_ == verbTables::scope::all) {
      if (next_ >= nounCount || nounRows[next_].name != name) {
        base::panic("catalogue: noun " + std::string(name) + " out of order");
      }
      size_t row = next_++;
      if (t_.nounReady_[row]) return false;
      asked_ = row;
      return true;
    }
    if (what_ == verbTables::scope::oneNoun && nounRows[row_].name == name) asked_ = row_;
    return asked_.has_value();
  }

  void topLevel(std::initializer_list<verbSpec> verbs) override {
    if (t_.topReady_ || verbs.size() != topLevelCount) {
      base::panic("catalogue: the top-level verbs are declared once, three of them");
    }
    t_.topVerbs_.reserve(topLevelCount);
    for (const verbSpec& v : verbs) t_.top_.push_back(&add(t_.topVerbs_, v, {}));
    t_.topReady_ = true;
  }

  void noun(std::string_view name, std::initializer_list<verbSpec> verbs) override {
    if (!asked_ || nounRows[*asked_].name != name || nounRows[*asked_].verbs != verbs.size()) {
      base::panic("catalogue: noun " + std::string(name) + " out of order or with a wrong verb count");
    }
    nounSpec& n = t_.nouns_[*asked_];
    std::vector<verbSpec>& own = t_.nounVerbs_[*asked_];
    own.reserve(verbs.size());
    n.verbs.reserve(verbs.size());
    for (const verbSpec& v : verbs) n.verbs.push_back(&add(own, v, n.name));
    checkNames(name, n.verbs);
    t_.nounReady_[*asked_] = true;
    asked_.reset();
  }

  // After both halves declared: the whole table came, in order.
  void finish() {
    if (what_ == verbTables::scope::all && (next_ != nounCount || !t_.topReady_)) base::panic("catalogue: incomplete");
    if (what_ == verbTables::scope::oneNoun && !t_.nounReady_[row_]) {
      base::panic("catalogue: noun " + std::string(nounRows[row_].name) + " is not declared");
    }
  }

 private:
  // Into storage reserved for the count checked above, so nothing moves.
  const verbSpec& add(std::vector<verbSpec>& own, const verbSpec& v, std::string_view noun) {
    verbSpec& added = own.emplace_back(v);
    added.noun = noun;
    return added;
  }

  verbTables& t_;
  verbTables::scope what_;
  size_t row_;
  size_t next_ = 0;
  std::optional<size_t> asked_;
};

verbTables::verbTables() {
  top_.reserve(topLevelCount);
  nouns_.reserve(nounCount);
  for (const nounRow& row : nounRows) nouns_.push_back({row.name, row.summary, row.verbs, {}});
}

std::optional<size_t> verbTables::rowOf(std::string_view name) {
  for (size_t i = 0; i < nounCount; ++i) {
    if (nounRows[i].name == name) return i;
  }
  return std::nullopt;
}

void verbTables::declare(scope what, size_t row) {
  std::lock_guard<std::mutex> hold(declaring_);
  if (allReady_ || (what == scope::topLevel && topReady_) || (what == scope::oneNoun && nounReady_[row])) return;
  tableBuilder builder(*this, what, row);
  declareNounsProfileToStep(builder);
  declareNounsAreaToDocument(builder);
  builder.finish();
  if (what == scope::all) allReady_ = true;
}

const nounSpec& verbTables::noun(size_t row) {
  if (!nounReady_[row]) declare(scope::oneNoun, row);
  return nouns_[row];
}

const std::vector<const verbSpec*>& verbTables::topLevel() {
  if (!topReady_) declare(scope::topLevel, 0);
  return top_;
}

void verbTables::buildAll() {
  if (!allReady_) declare(scope::all, 0);
}

size_t verbTables::verbsMade() const {
  std::lock_guard<std::mutex> hold(declaring_);
  size_t made = topVerbs_.size();
  for (const std::vector<verbSpec>& own : nounVerbs_) made += own.size();
  return made;
}

}  // namespace velkin::cli
