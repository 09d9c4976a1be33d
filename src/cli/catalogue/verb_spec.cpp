#include "cli/catalogue/verb_spec.h"

#include <algorithm>
#include <utility>

namespace velkin::cli {

namespace {
bool holds(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

std::string verbSpec::command() const {
  if (noun.empty()) return name;
  return noun + " " + name;
}

bool verbSpec::omitted(std::string_view key) const { return holds(omit, key); }

bool verbSpec::requires_(std::string_view key) const { return holds(require, key); }

const verbSpec* nounSpec::find(std::string_view verbName) const {
  for (const verbSpec* v : verbs) {
    if (v->name == verbName) return v;
  }
  return nullptr;
}

verbSpec verb(const core::RecordDef& input, std::string name, std::string tool, std::string summary,
              std::initializer_list<verbOption> options) {
  verbSpec v;
  v.name = std::move(name);
  v.tool = std::move(tool);
  v.summary = std::move(summary);
  v.input = &input;
  for (const verbOption& apply : options) apply(v);
  return v;
}

namespace option {

verbOption fixed(std::string key, json::Value value) {
  return [key = std::move(key), value = std::move(value)](verbSpec& v) { v.fixed[key] = value; };
}

verbOption flagName(std::string key, std::string flag) {
  return [key = std::move(key), flag = std::move(flag)](verbSpec& v) { v.flags[key] = flag; };
}

verbOption omits(std::vector<std::string> keys) {
  return [keys = std::move(keys)](verbSpec& v) { v.omit = keys; };
}

verbOption requires_(std::vector<std::string> keys) {
  return [keys = std::move(keys)](verbSpec& v) { v.require = keys; };
}

verbOption today(std::string key) {
  return [key = std::move(key)](verbSpec& v) { v.today = key; };
}

verbOption remark(std::string text) {
  return [text = std::move(text)](verbSpec& v) { v.remark = text; };
}

verbOption commaList(std::vector<std::string> keys) {
  return [keys = std::move(keys)](verbSpec& v) { v.commas = keys; };
}

verbOption textFromFile(std::string key, std::vector<std::string> cleared) {
  return [key = std::move(key), cleared = std::move(cleared)](verbSpec& v) {
    v.text = key;
    v.cleared = cleared;
  };
}

verbOption confirms(std::string question) {
  return [question = std::move(question)](verbSpec& v) { v.confirm = question; };
}

}  // namespace option

}  // namespace velkin::cli
