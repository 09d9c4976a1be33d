/*
 * Walks an object's members in order and writes each match through its field's pointer, whose type
 * selects the check and the conversion.
 */
#include "base/oauth/decode.h"

#include "base/http/http.h"

namespace velkin::oauth {

namespace {

struct Assign {
  const json::Value& v;
  bool operator()(std::string* out) const {
    if (!v.isString()) return false;
    *out = v.asString();
    return true;
  }
  bool operator()(std::vector<std::string>* out) const {
    if (!v.isArray()) return false;
    // Collected apart, so a bad item leaves the target list untouched; a null item becomes empty
    // text.
    std::vector<std::string> items;
    for (const auto& item : v.asArray()) {
      if (item.isNull()) {
        items.emplace_back();
      } else if (item.isString()) {
        items.push_back(item.asString());
      } else {
        return false;
      }
    }
    *out = std::move(items);
    return true;
  }
  bool operator()(bool* out) const {
    if (!v.isBool()) return false;
    *out = v.asBool();
    return true;
  }
};

}  // namespace

bool decodeFields(const json::Object& object, const std::vector<Field>& fields) {
  for (const auto& [key, value] : object.members()) {
    if (value.isNull()) continue;
    for (const Field& f : fields) {
      if (!http::equalFold(key, f.key)) continue;
      // Fields written by earlier members keep their new values when this returns false.
      if (!std::visit(Assign{value}, f.target)) return false;
      break;
    }
  }
  return true;
}

}  // namespace velkin::oauth
