#include "records/json_field.h"

#include <limits>

#include "records/record_json.h"

namespace velkin::core::jsonfield {

bool text(const json::Value& in, std::string& out) {
  if (in.isNull()) return true;
  if (!in.isString()) return false;
  out = in.asString();
  return true;
}

bool integer(const json::Value& in, int64_t& out) {
  if (in.isNull()) return true;
  if (!in.isNumber()) return false;
  auto n = in.toInt64();
  if (!n) return false;
  out = *n;
  return true;
}

bool saturatedInteger(const json::Value& in, int64_t& out) {
  if (in.isNull() || integer(in, out)) return true;
  if (!in.isNumber()) return false;
  std::string_view digits = in.asNumber().text;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  out = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return true;
}

bool boolean(const json::Value& in, bool& out) {
  if (in.isNull()) return true;
  if (!in.isBool()) return false;
  out = in.asBool();
  return true;
}

bool textList(const json::Value& in, std::vector<std::string>& out) {
  if (in.isNull()) {
    out.clear();
    return true;
  }
  if (!in.isArray()) return false;
  std::vector<std::string> items;
  items.reserve(in.asArray().size());
  bool ok = true;
  for (const auto& element : in.asArray()) {
    std::string item;
    ok = text(element, item) && ok;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return ok;
}

bool integerList(const json::Value& in, std::optional<std::vector<int64_t>>& out) {
  if (in.isNull()) {
    out.reset();
    return true;
  }
  if (!in.isArray()) return false;
  std::vector<int64_t> items;
  items.reserve(in.asArray().size());
  bool ok = true;
  for (const auto& element : in.asArray()) {
    int64_t item = 0;
    ok = integer(element, item) && ok;
    items.push_back(item);
  }
  out = std::move(items);
  return ok;
}

bool object(const json::Value& in, std::initializer_list<Member> fields) {
  if (in.isNull()) return true;
  if (!in.isObject()) return false;
  bool ok = true;
  for (const auto& [key, value] : in.asObject().members()) {
    const Member* chosen = nullptr;
    for (const Member& f : fields) {
      if (key == f.key) {
        chosen = &f;
        break;
      }
      if (!chosen && keyMatches(key, f.key)) chosen = &f;
    }
    if (chosen) ok = chosen->read(value) && ok;
  }
  return ok;
}

}  // namespace velkin::core::jsonfield
