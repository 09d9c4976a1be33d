// A three-state field of an edit record: omitted (leave unchanged), null (clear) or set to a value.
// On the wire an absent key is omitted, JSON null is null, and any other value sets the field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault/fault.h"
#include "base/json/json.h"

namespace velkin::core {

// Two inclusive days; the value of a review's adjustment window. No checks of its own.
struct Window {
  std::string from;
  std::string through;
  bool operator==(const Window&) const = default;
};

// The value conversions of the patch value types: decoding by the reader's ordinary rules (the
// value keeps what was decoded even on a failure) and encoding, which fails only for a number that
// JSON cannot express.
namespace patchcodec {
base::FaultPtr decode(const json::Value& in, std::string& out);
base::FaultPtr decode(const json::Value& in, int64_t& out);
base::FaultPtr decode(const json::Value& in, bool& out);
base::FaultPtr decode(const json::Value& in, double& out);
base::FaultPtr decode(const json::Value& in, std::vector<std::string>& out);
base::FaultPtr decode(const json::Value& in, std::vector<int64_t>& out);
base::FaultPtr decode(const json::Value& in, Window& out);

std::pair<json::Value, base::FaultPtr> encode(const std::string& v);
std::pair<json::Value, base::FaultPtr> encode(int64_t v);
std::pair<json::Value, base::FaultPtr> encode(bool v);
std::pair<json::Value, base::FaultPtr> encode(double v);
std::pair<json::Value, base::FaultPtr> encode(const std::vector<std::string>& v);
std::pair<json::Value, base::FaultPtr> encode(const std::vector<int64_t>& v);
std::pair<json::Value, base::FaultPtr> encode(const Window& v);

// The raw text parsed as one JSON value; a syntax failure otherwise.
std::pair<json::Value, base::FaultPtr> parseRaw(std::string_view raw);
}  // namespace patchcodec

template <class T>
struct Patch {
  // The three fields, in this order; the zero record is omitted.
  bool present = false;  // the key stood in the object
  bool null = false;     // its value was JSON null
  T value{};             // the value when set, else T's zero

  static Patch of(T v) { return Patch{true, false, std::move(v)}; }
  static Patch cleared() { return Patch{true, true, T{}}; }

  // The value, and whether the field is set.
  std::pair<T, bool> Value() const { return {value, present && !null}; }
  bool Null() const { return present && null; }
  bool Omitted() const { return !present; }
  // What omitzero consults: an omitted patch is left out.
  bool IsZero() const { return !present; }

  // The value's JSON text when set; null when null or omitted.
  std::pair<std::string, base::FaultPtr> MarshalJSON() const {
    if (!present || null) return {"null", nullptr};
    auto [v, err] = patchcodec::encode(value);
    if (err) return {std::string(), err};
    return {json::write(v), nullptr};
  }

  // Takes the raw JSON value that stood under the key.
  base::FaultPtr UnmarshalJSON(std::string_view raw) {
    present = true;
    null = false;
    value = T{};
    if (raw == "null") {
      null = true;
      return nullptr;
    }
    auto [v, err] = patchcodec::parseRaw(raw);
    if (err) return err;
    return patchcodec::decode(v, value);
  }

  bool operator==(const Patch&) const = default;
};

}  // namespace velkin::core
