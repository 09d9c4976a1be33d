#include "records/patch.h"

#include <cmath>

#include "records/record_json.h"
#include "records/shared.h"

namespace velkin::core::patchcodec {
namespace {

using base::FaultPtr;

std::string textOf(const json::Value& v) { return v.isString() ? v.asString() : std::string(); }
int64_t integerOf(const json::Value& v) { return v.toInt64().value_or(0); }

// Decodes by the record layer's rules for the type, then reads the kept form back.
template <class T, class Read>
FaultPtr decodeWith(FieldType type, const RecordDef* nested, const json::Value& in, T& out, Read read) {
  if (in.isNull()) return nullptr;
  DecodedValue d = decodeAs(type, nested, in);
  read(d.value, out);
  return d.error;
}

template <class T, class Elem>
void readList(const json::Value& v, std::vector<T>& out, Elem elem) {
  out.clear();
  if (!v.isArray()) return;
  for (const json::Value& e : v.asArray()) out.push_back(elem(e));
}

}  // namespace

FaultPtr decode(const json::Value& in, std::string& out) {
  return decodeWith(FieldType::Text, nullptr, in, out, [](const json::Value& v, std::string& o) { o = textOf(v); });
}

FaultPtr decode(const json::Value& in, int64_t& out) {
  return decodeWith(FieldType::Integer, nullptr, in, out, [](const json::Value& v, int64_t& o) { o = integerOf(v); });
}

FaultPtr decode(const json::Value& in, bool& out) {
  return decodeWith(FieldType::Boolean, nullptr, in, out,
                    [](const json::Value& v, bool& o) { o = v.isBool() && v.asBool(); });
}

FaultPtr decode(const json::Value& in, double& out) {
  return decodeWith(FieldType::Number, nullptr, in, out,
                    [](const json::Value& v, double& o) { o = v.toDouble().value_or(0); });
}

FaultPtr decode(const json::Value& in, std::vector<std::string>& out) {
  return decodeWith(FieldType::TextList, nullptr, in, out,
                    [](const json::Value& v, std::vector<std::string>& o) { readList(v, o, textOf); });
}

FaultPtr decode(const json::Value& in, std::vector<int64_t>& out) {
  return decodeWith(FieldType::IntegerList, nullptr, in, out,
                    [](const json::Value& v, std::vector<int64_t>& o) { readList(v, o, integerOf); });
}

FaultPtr decode(const json::Value& in, Window& out) {
  return decodeWith(FieldType::Record, &records::Window, in, out, [](const json::Value& v, Window& o) {
    if (!v.isObject()) return;
    if (const json::Value* from = v.asObject().find("from")) o.from = textOf(*from);
    if (const json::Value* through = v.asObject().find("through")) o.through = textOf(*through);
  });
}

std::pair<json::Value, FaultPtr> encode(const std::string& v) { return {json::Value(v), nullptr}; }
std::pair<json::Value, FaultPtr> encode(int64_t v) { return {json::Value::integer(v), nullptr}; }
std::pair<json::Value, FaultPtr> encode(bool v) { return {json::Value(v), nullptr}; }

std::pair<json::Value, FaultPtr> encode(double v) {
  if (auto n = json::Value::number(v)) return {std::move(*n), nullptr};
  std::string shown = std::isnan(v) ? "NaN" : v > 0 ? "+Inf" : "-Inf";
  return {json::Value(), base::makeFault(base::FaultKind::Generic, "json: unsupported value: " + shown)};
}

std::pair<json::Value, FaultPtr> encode(const std::vector<std::string>& v) {
  json::Array out(v.begin(), v.end());
  return {json::Value(std::move(out)), nullptr};
}

std::pair<json::Value, FaultPtr> encode(const std::vector<int64_t>& v) {
  json::Array out;
  out.reserve(v.size());
  for (int64_t n : v) out.push_back(json::Value::integer(n));
  return {json::Value(std::move(out)), nullptr};
}

std::pair<json::Value, FaultPtr> encode(const Window& v) {
  json::Object out = json::Object::record();
  out.set("from", json::Value(v.from));
  out.set("through", json::Value(v.through));
  return {json::Value(std::move(out)), nullptr};
}

std::pair<json::Value, FaultPtr> parseRaw(std::string_view raw) {
  json::Parsed parsed = json::parse(raw);
  if (!parsed) return {json::Value(), base::makeFault(base::FaultKind::Generic, parsed.error.message)};
  return {std::move(*parsed.value), nullptr};
}

}  // namespace velkin::core::patchcodec
