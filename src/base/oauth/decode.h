// Decoding a JSON object into the fields of a record: keys match without regard to ASCII case, a
// later member overrides an earlier one, null leaves a field as it is, other keys are ignored.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json/json.h"

namespace velkin::oauth {

struct Field {
  std::string_view key;
  std::variant<std::string*, std::vector<std::string>*, bool*> target;
};

// False when a member of a named field has another type (a list must hold only text).
bool decodeFields(const json::Object& object, const std::vector<Field>& fields);

}  // namespace velkin::oauth
