// A catalogue verb: a command-line name bound to one tool and its input record, with the options
// that adjust how the command line builds the tool's input. A noun groups verbs for help and dispatch.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "records/record.h"

namespace velkin::cli {

struct field;

struct verbSpec {
  std::string noun;     // empty for a top-level verb; set when the catalogue is built
  std::string name;     // one word, or a group word and a verb joined by one blank
  std::string tool;
  std::string summary;
  const core::RecordDef* input = nullptr;
  std::map<std::string, json::Value, std::less<>> fixed;   // JSON key -> value always sent
  std::string today;                                       // JSON key that --today fills
  std::vector<std::string> require;                        // keys required beyond the record's own
  std::string remark;                                      // one more help line
  std::map<std::string, std::string, std::less<>> flags;   // JSON key -> flag name
  std::vector<std::string> omit;                           // keys never sent
  std::string confirm;                                     // question asked on a terminal
  std::string text;                                        // key of the text read from --file
  std::vector<std::string> cleared;                        // keys sent as [] by --remove
  std::vector<std::string> commas;                         // list keys whose flag splits at commas

  // "noun name", or the bare name of a top-level verb.
  std::string command() const;
  bool omitted(std::string_view key) const;
  // Whether the verb itself (not its record) requires the key.
  bool requires_(std::string_view key) const;
  bool isFixed(std::string_view key) const { return fixed.find(key) != fixed.end(); }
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

using verbOption = std::function<void(verbSpec&)>;

// A new verb of the given record, with the options applied in order.
verbSpec verb(const core::RecordDef& input, std::string name, std::string tool, std::string summary,
              std::initializer_list<verbOption> options = {});

// The option kinds of a verb declaration.
namespace option {
verbOption fixed(std::string key, json::Value value);
verbOption flagName(std::string key, std::string flag);
verbOption omits(std::vector<std::string> keys);
verbOption requires_(std::vector<std::string> keys);
verbOption today(std::string key);
verbOption remark(std::string text);
verbOption commaList(std::vector<std::string> keys);
verbOption textFromFile(std::string key, std::vector<std::string> cleared);
verbOption confirms(std::string question);
}  // namespace option

}  // namespace velkin::cli
