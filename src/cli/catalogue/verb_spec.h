// A catalogue verb: a command-line name bound to one tool and its input record, with the options
// that adjust how the command line builds the tool's input. A noun groups verbs for help and dispatch.
//
// A verb holds views of its declaration's literals and small tables of its own, so declaring a verb
// allocates nothing and a verb is copied as plain bytes.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "records/record.h"

namespace velkin::cli {

struct field;

// Keys written in one literal, each followed by one blank but the last ("date", "title note").
class keyList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator() = default;
    std::string_view operator*() const { return rest_.substr(0, rest_.find(' ')); }
    iterator& operator++() {
      size_t blank = rest_.find(' ');
      rest_ = rest_.substr(blank == std::string_view::npos ? rest_.size() : blank + 1);
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& o) const { return rest_.data() == o.rest_.data() && rest_.size() == o.rest_.size(); }

   private:
    friend class keyList;
    explicit iterator(std::string_view rest) : rest_(rest) {}
    std::string_view rest_;
  };
  using const_iterator = iterator;
  using value_type = std::string_view;

  constexpr keyList() = default;
  constexpr keyList(const char* keys) : keys_(keys) {}
  constexpr explicit keyList(std::string_view keys) : keys_(keys) {}

  iterator begin() const { return iterator(keys_); }
  iterator end() const { return iterator(std::string_view(keys_.data() + keys_.size(), 0)); }
  bool empty() const { return keys_.empty(); }
  size_t size() const;
  bool contains(std::string_view key) const;

  friend bool operator==(const keyList& a, const std::vector<std::string>& b);

 private:
  std::string_view keys_;
};

// Keys with a value each, at most N, kept in byte order of the key; a key set again takes the new value.
template <class V, size_t N>
class keyedValues {
 public:
  using entry = std::pair<std::string_view, V>;

  // False when a new key finds the table full.
  constexpr bool set(std::string_view key, V value) {
    size_t at = 0;
    while (at < size_ && entries_[at].first < key) ++at;
    if (at < size_ && entries_[at].first == key) {
      entries_[at].second = value;
      return true;
    }
    if (size_ == N) return false;
    for (size_t i = size_; i > at; --i) entries_[i] = entries_[i - 1];
    entries_[at] = {key, value};
    ++size_;
    return true;
  }
  const V* find(std::string_view key) const {
    for (const entry& e : *this) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  // Throws std::out_of_range for a key it lacks.
  const V& at(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const entry* begin() const { return entries_.data(); }
  const entry* end() const { return entries_.data() + size_; }

 private:
  std::array<entry, N> entries_{};
  size_t size_ = 0;
};

void throwMissingKey(std::string_view key);

template <class V, size_t N>
const V& keyedValues<V, N>::at(std::string_view key) const {
  const V* v = find(key);
  if (!v) throwMissingKey(key);
  return *v;
}

// A value a verb always sends: a text or true or false.
struct fixedValue {
  std::string_view text;
  bool isText = false;
  bool truth = false;

  static constexpr fixedValue of(const char* text) { return {text, true, false}; }
  static constexpr fixedValue of(bool value) { return {{}, false, value}; }
  json::Value json() const { return isText ? json::Value(text) : json::Value(truth); }
};

inline constexpr size_t maxFixedKeys = 4;
inline constexpr size_t maxFlagRenames = 2;

struct verbSpec {
  std::string_view noun;     // empty for a top-level verb; set when the catalogue is built
  std::string_view name;     // one word, or a group word and a verb joined by one blank
  std::string_view tool;
  std::string_view summary;
  const core::RecordDef* input = nullptr;
  keyedValues<fixedValue, maxFixedKeys> fixed;          // JSON key -> value always sent
  std::string_view today;                               // JSON key that --today fills
  keyList require;                                      // keys required beyond the record's own
  std::string_view remark;                              // one more help line
  keyedValues<std::string_view, maxFlagRenames> flags;  // JSON key -> flag name
  keyList omit;                                         // keys never sent
  std::string_view confirm;                             // question asked on a terminal
  std::string_view text;                                // key of the text read from --file
  keyList cleared;                                      // keys sent as [] by --remove
  keyList commas;                                       // list keys whose flag splits at commas

  // "noun name", or the bare name of a top-level verb.
  std::string command() const;
  bool omitted(std::string_view key) const { return omit.contains(key); }
  // Whether the verb itself (not its record) requires the key.
  bool requires_(std::string_view key) const { return require.contains(key); }
  bool isFixed(std::string_view key) const { return fixed.contains(key); }
  // The input fields as flags, with the verb's renames and comma lists; a new list on every call.
  std::vector<field> fields() const;
};

// One noun: a name, a help line and its verbs in help order.
struct nounSpec {
  std::string_view name;
  std::string_view summary;
  size_t verbCount = 0;              // how many verbs the noun declares
  std::vector<const verbSpec*> verbs;  // filled when the catalogue is built

  // The verb of this noun with the given name (one or two words), or nullptr.
  const verbSpec* find(std::string_view verbName) const;
};

// One option of a verb declaration; the option:: functions make them.
struct verbOption {
  enum class kind : unsigned char { fixed, flagName, omits, requires_, today, remark, commaList, textFromFile, confirms };
  kind what;
  std::string_view text;  // the key, or the option's own text
  std::string_view more;  // the flag name
  fixedValue value;
  keyList keys;
};

// A new verb of the given record, with the options applied in order: a later option of a kind
// replaces an earlier one, and fixes a key again. The texts are literals: the verb keeps views of them.
verbSpec verb(const core::RecordDef& input, std::string_view name, std::string_view tool, std::string_view summary,
              std::initializer_list<verbOption> options = {});

// The option kinds of a verb declaration. Lists of keys are one literal, a blank between keys.
namespace option {
constexpr verbOption fixed(std::string_view key, const char* text) {
  return {verbOption::kind::fixed, key, {}, fixedValue::of(text)};
}
constexpr verbOption fixed(std::string_view key, bool value) {
  return {verbOption::kind::fixed, key, {}, fixedValue::of(value)};
}
constexpr verbOption flagName(std::string_view key, std::string_view flag) {
  return {verbOption::kind::flagName, key, flag, {}};
}
constexpr verbOption omits(keyList keys) { return {verbOption::kind::omits, {}, {}, {}, keys}; }
constexpr verbOption requires_(keyList keys) { return {verbOption::kind::requires_, {}, {}, {}, keys}; }
constexpr verbOption today(std::string_view key) { return {verbOption::kind::today, key, {}, {}}; }
constexpr verbOption remark(std::string_view text) { return {verbOption::kind::remark, text, {}, {}}; }
constexpr verbOption commaList(keyList keys) { return {verbOption::kind::commaList, {}, {}, {}, keys}; }
constexpr verbOption textFromFile(std::string_view key, keyList cleared) {
  return {verbOption::kind::textFromFile, key, {}, {}, cleared};
}
constexpr verbOption confirms(std::string_view question) { return {verbOption::kind::confirms, question, {}, {}}; }
}  // namespace option

}  // namespace velkin::cli
