// Decoding JSON values into plain fields by the reader's ordinary rules: a key matches a field
// exactly or else ignoring case, unknown keys are passed over, null leaves a plain field as it was and
// empties a list, and a value of the wrong type is a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"

namespace velkin::core::jsonfield {

// Each returns false when the value has the wrong type; the target is then left as it was.
bool text(const json::Value& in, std::string& out);
bool integer(const json::Value& in, int64_t& out);
// As integer, but a whole number beyond the 64-bit range gives the nearest end of it.
bool saturatedInteger(const json::Value& in, int64_t& out);
bool boolean(const json::Value& in, bool& out);
// A null element becomes the empty text.
bool textList(const json::Value& in, std::vector<std::string>& out);
// Null gives no list at all; a null element becomes 0.
bool integerList(const json::Value& in, std::optional<std::vector<int64_t>>& out);

struct Member {
  std::string_view key;
  std::function<bool(const json::Value&)> read;
};

// Hands each member of the object to the field whose key it matches. Null is an empty object;
// anything else but an object is a failure. Every member is read even after a failure.
bool object(const json::Value& in, std::initializer_list<Member> fields);

}  // namespace velkin::core::jsonfield
