/*
 * Turns a verb's declaration into a verbSpec and supplies the key list and name lookups behind it.
 * verb() starts from an empty spec and lets each option write its own member in list order, so
 * order decides the result. The spec points at the record and views the texts, and both must
 * outlive it.
 */
#include "cli/catalogue/verb_spec.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/panic/panic.h"

namespace velkin::cli {

size_t keyList::size() const { return static_cast<size_t>(std::distance(begin(), end())); }

bool keyList::contains(std::string_view key) const { return std::find(begin(), end(), key) != end(); }

// The four-iterator form also compares lengths, so a list that is only a prefix of the other is
// unequal.
bool operator==(const keyList& a, const std::vector<std::string>& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// Must not return: at() dereferences its null pointer right after this call.
void throwMissingKey(std::string_view key) { throw std::out_of_range("no value for the key " + std::string(key)); }

std::string verbSpec::command() const {
  std::string out;
  if (!noun.empty()) out.append(noun).append(" ");
  return out.append(name);
}

const verbSpec* nounSpec::find(std::string_view verbName) const {
  for (const verbSpec* v : verbs) {
    if (v->name == verbName) return v;
  }
  return nullptr;
}

verbSpec verb(const core::RecordDef& input, std::string_view name, std::string_view tool, std::string_view summary,
              std::initializer_list<verbOption> options) {
  verbSpec v;
  v.name = name;
  v.tool = tool;
  v.summary = summary;
  v.input = &input;
  for (const verbOption& o : options) {
    using kind = verbOption::kind;
    switch (o.what) {
      case kind::fixed:
        // A full table refuses only a new key; setting an existing one again still succeeds.
        if (!v.fixed.set(o.text, o.value)) {
          base::panic("catalogue: verb " + std::string(name) + " fixes more than " + std::to_string(maxFixedKeys) +
                      " keys");
        }
        break;
      case kind::flagName:
        if (!v.flags.set(o.text, o.more)) {
          base::panic("catalogue: verb " + std::string(name) + " renames more than " +
                      std::to_string(maxFlagRenames) + " flags");
        }
        break;
      // Assigned, not merged: omits("a") followed by omits("b c") leaves b and c.
      case kind::omits: v.omit = o.keys; break;
      case kind::requires_: v.require = o.keys; break;
      case kind::today: v.today = o.text; break;
      case kind::remark: v.remark = o.text; break;
      case kind::commaList: v.commas = o.keys; break;
      case kind::textFromFile:
        v.text = o.text;
        v.cleared = o.keys;
        break;
      case kind::confirms: v.confirm = o.text; break;
    }
  }
  return v;
}

}  // namespace velkin::cli
