/*
 * Decodes JSON into records shaped by a RecordDef table and encodes them back, with failure texts
 * worded like those of Go's encoding/json. A RecordValue holds the flattened field list and a
 * parallel list of values; RecordCodec walks both. Decoding runs from object to field to value and
 * returns to object for nested records, while an Outcome gathers the failures. Values are decoded
 * over what the record already holds, so repeated keys and repeated decodes merge. Encoding
 * follows table order and uses each field's state and option to decide whether its key is written.
 */
#include "records/record_json.h"

#include <cmath>
#include <utility>

#include "base/text/text.h"

namespace velkin::core {
namespace {

using base::FaultPtr;

// The value zero gives a time field. isZero compares the text, so the same instant spelled another
// way does not count as zero.
constexpr std::string_view kZeroTime = "0001-01-01T00:00:00Z";

// Collects pointers to the table's own entries, so the tables must outlive the record. Embedded
// fields land in place: a, an embedded record of b and c, then d gives a, b, c, d, which is also
// the order encode writes.
void flatten(const RecordDef& def, std::vector<const FieldDef*>& out) {
  for (const FieldDef& f : def.fields) {
    if (f.type == FieldType::Embedded)
      flatten(*f.nested, out);
    else
      out.push_back(&f);
  }
}

bool isList(FieldType t) {
  return t == FieldType::TextList || t == FieldType::IntegerList || t == FieldType::RecordList;
}

// Record and RecordList read nested without a check, so those types need a nested table.
std::string typeName(FieldType t, const RecordDef* nested) {
  switch (t) {
    case FieldType::Text: return "string";
    case FieldType::Boolean: return "bool";
    case FieldType::Integer: return "int64";
    case FieldType::Number: return "float64";
    case FieldType::TextList: return "[]string";
    case FieldType::IntegerList: return "[]int64";
    case FieldType::Record: return std::string(nested->name);
    case FieldType::RecordList: return "[]" + std::string(nested->name);
    case FieldType::Raw: return "json.RawMessage";
    case FieldType::Time: return "time.Time";
    case FieldType::Embedded: break;
  }
  return std::string(nested ? nested->name : "");
}

// The reader's word for a JSON value in a type failure.
std::string valueWord(const json::Value& v) {
  switch (v.type()) {
    case json::Type::Null: return "null";
    case json::Type::Boolean: return "bool";
    case json::Type::Number: return "number";
    case json::Type::String: return "string";
    case json::Type::Array: return "array";
    case json::Type::Object: return "object";
  }
  return "value";
}

// Where a value is being decoded: the innermost record and the dotted key path from the top.
struct Ctx {
  // Inside a nested record this changes to that record's name while path keeps growing from the
  // top. A bad role in a record named Share under share_with reads "Share.share_with.role"; list
  // positions are not part of the path.
  std::string_view record;
  std::string path;
};

std::string joinPath(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

FaultPtr typeFault(const std::string& what, const Ctx& ctx, const std::string& type) {
  std::string m = "json: cannot unmarshal " + what + " into Go ";
  if (ctx.path.empty())
    m += "value";
  else
    m += "struct field " + std::string(ctx.record) + "." + ctx.path;
  m += " of type " + type;
  return base::makeFault(base::FaultKind::Generic, std::move(m));
}

// Failures of one decoding: the first type failure (decoding goes on past it), and a failure that
// ends the decoding at once.
struct Outcome {
  FaultPtr saved;
  // Takes precedence in first(), even over a type failure saved earlier.
  FaultPtr abort;
  void save(FaultPtr f) {
    if (!saved) saved = std::move(f);
  }
  FaultPtr first() const { return abort ? abort : saved; }
};

// Map objects become record objects with their members in stored order, at every depth.
json::Value keepOrder(const json::Value& v) {
  if (v.isArray()) {
    json::Array out;
    out.reserve(v.asArray().size());
    for (const json::Value& e : v.asArray()) out.push_back(keepOrder(e));
    return json::Value(std::move(out));
  }
  if (v.isObject()) {
    json::Object out = json::Object::record();
    for (const auto& [key, member] : v.asObject().members()) out.set(key, keepOrder(member));
    return json::Value(std::move(out));
  }
  return v;
}

}  // namespace

// The decoder and encoder, with access to the record's storage.
struct RecordCodec {
  // The value a field has when nothing was given. A Record's zero is a fresh record encoded, so
  // its fields that are always written appear with their own zeros.
  static json::Value zero(FieldType t, const RecordDef* nested) {
    switch (t) {
      case FieldType::Text: return json::Value(std::string());
      case FieldType::Boolean: return json::Value(false);
      case FieldType::Integer: return json::Value::integer(0);
      case FieldType::Number: return json::Value::integer(0);
      case FieldType::Record: return RecordValue(*nested).encode();
      case FieldType::Time: return json::Value(kZeroTime);
      default: return json::Value();  // no list, no raw value
    }
  }

  // Decodes in into slot, which holds the value decoded so far (or the type's zero). Gives false
  // when in has the wrong type outright and slot was left alone.
  static bool value(FieldType t, const RecordDef* nested, const json::Value& in, json::Value& slot,
                    const Ctx& ctx, Outcome& out) {
    // A case that breaks out of the switch has met the wrong JSON type and shares the type failure
    // saved at the end.
    switch (t) {
      case FieldType::Text:
        if (!in.isString()) break;
        slot = in;
        return true;
      case FieldType::Time:
        if (!in.isString()) {
          // Unlike the other types, a time of the wrong type ends the decoding instead of being
          // saved and passed over.
          out.abort = typeFault(valueWord(in), ctx, typeName(t, nested));
          return false;
        }
        slot = in;
        return true;
      case FieldType::Boolean:
        if (!in.isBool()) break;
        slot = in;
        return true;
      case FieldType::Integer:
        if (!in.isNumber()) break;
        if (auto n = in.toInt64()) {
          slot = json::Value::integer(*n);
          return true;
        }
        // The failure quotes the number as it was written, since the JSON type is right and only
        // the value does not fit.
        out.save(typeFault("number " + in.asNumber().text, ctx, "int64"));
        return false;
      case FieldType::Number:
        if (!in.isNumber()) break;
        if (auto d = in.toDouble()) {
          // The slot gets a number rebuilt from the double, not the text that was given.
          if (auto v = json::Value::number(*d)) {
            slot = std::move(*v);
            return true;
          }
        }
        out.save(typeFault("number " + in.asNumber().text, ctx, "float64"));
        return false;
      case FieldType::TextList:
      case FieldType::IntegerList:
      case FieldType::RecordList: {
        if (!in.isArray()) break;
        FieldType elemType = t == FieldType::TextList      ? FieldType::Text
                             : t == FieldType::IntegerList ? FieldType::Integer
                                                           : FieldType::Record;
        // Points into slot, so slot may be replaced only after the loop.
        const json::Array* old = slot.isArray() ? &slot.asArray() : nullptr;
        json::Array result;
        result.reserve(in.asArray().size());
        for (size_t i = 0; i < in.asArray().size(); ++i) {
          // Like the reader, an element decodes over the one already at its place.
          json::Value elem = old && i < old->size() ? (*old)[i] : zero(elemType, nested);
          const json::Value& given = in.asArray()[i];
          // A null or mistyped element keeps what elem started with, and the result has the length
          // of the input. Over [5, 6], the input [null, 7, 8] gives [5, 7, 8]; with nothing held,
          // [1, "x", 3] gives [1, 0, 3] and a saved failure.
          if (!given.isNull()) value(elemType, nested, given, elem, ctx, out);
          result.push_back(std::move(elem));
          if (out.abort) break;
        }
        slot = json::Value(std::move(result));
        return true;
      }
      case FieldType::Record: {
        if (!in.isObject()) break;
        RecordValue rv(*nested);
        if (slot.isObject()) {
          Outcome ignored;
          // Loads the held object first, so that keys the new input does not give survive: {a: 1,
          // b: 2} followed by {b: 3} gives {a: 1, b: 3}.
          object(rv, slot.asObject(), Ctx{nested->name, ""}, ignored);
        }
        object(rv, in.asObject(), Ctx{nested->name, ctx.path}, out);
        slot = rv.encode();
        return true;
      }
      case FieldType::Raw:
        slot = keepOrder(in);
        return true;
      case FieldType::Embedded:
        // flatten leaves no Embedded entry in a record, so only a direct decodeAs call can ask for
        // this type.
        return false;
    }
    out.save(typeFault(valueWord(in), ctx, typeName(t, nested)));
    return false;
  }

  static void field(RecordValue& rv, size_t index, const json::Value& in, const Ctx& base, Outcome& out) {
    const FieldDef& f = *rv.fields_[index];
    FieldValue& fv = rv.values_[index];
    Ctx ctx{base.record, joinPath(base.path, f.key)};
    if (f.patch) {
      // A patch takes any given key: null clears, anything else is decoded afresh, and its failure
      // ends the decoding.
      fv.state = in.isNull() ? FieldState::Null : FieldState::Set;
      fv.value = json::Value();
      if (in.isNull()) return;
      json::Value slot = zero(f.type, f.nested);
      // A separate Outcome lets even a failure that value would merely save become an abort of the
      // outer decoding.
      Outcome inner;
      value(f.type, f.nested, in, slot, ctx, inner);
      fv.value = std::move(slot);
      if (FaultPtr err = inner.first()) out.abort = err;
      return;
    }
    if (in.isNull()) {
      // Raw is tested first because null is a value of its own there. Lists and absent fields fall
      // back to not given, and other plain fields ignore null and keep what they hold.
      if (f.type == FieldType::Raw) {
        fv.state = FieldState::Set;
        fv.value = json::Value();
      } else if (f.absent || isList(f.type)) {
        fv.state = FieldState::Omitted;
        fv.value = json::Value();
      }
      return;
    }
    // Works on a copy, so a value of the wrong type leaves the field and its state as they were.
    json::Value slot = fv.state == FieldState::Set ? fv.value : zero(f.type, f.nested);
    if (value(f.type, f.nested, in, slot, ctx, out)) {
      fv.state = FieldState::Set;
      fv.value = std::move(slot);
    }
  }

  static void object(RecordValue& rv, const json::Object& obj, const Ctx& base, Outcome& out) {
    for (const auto& [key, member] : obj.members()) {
      // Unknown keys are skipped without a failure. A key given twice reaches the same field
      // twice, the later value being decoded over the earlier one.
      int index = rv.match(key);
      if (index < 0) continue;
      field(rv, static_cast<size_t>(index), member, base, out);
      if (out.abort) return;
    }
  }

  static bool empty(const FieldDef& f, const FieldValue& fv) {
    // A Record or Time never counts as empty, so OmitEmpty does not drop it: when not given it is
    // written as its zero.
    if (fv.state != FieldState::Set) return f.type != FieldType::Record && f.type != FieldType::Time;
    const json::Value& v = fv.value;
    switch (f.type) {
      case FieldType::Text: return v.isString() && v.asString().empty();
      case FieldType::Boolean: return v.isBool() && !v.asBool();
      case FieldType::Integer:
      // Negative zero equals 0.0 and so is empty here, whereas isZero looks at the sign and keeps
      // it.
      case FieldType::Number: return v.isNumber() && v.toDouble() == 0.0;
      case FieldType::TextList:
      case FieldType::IntegerList:
      case FieldType::RecordList: return v.isArray() && v.asArray().empty();
      default: return false;
    }
  }

  static bool isZero(const FieldDef& f, const FieldValue& fv) {
    if (fv.state != FieldState::Set) return true;
    const json::Value& v = fv.value;
    switch (f.type) {
      case FieldType::Number: {
        auto d = v.toDouble();
        return d && *d == 0.0 && !std::signbit(*d);
      }
      case FieldType::Text:
      case FieldType::Boolean:
      case FieldType::Integer:
      case FieldType::Record:
      case FieldType::Time: return v == zero(f.type, f.nested);
      default: return false;  // a list or raw value that was given is never zero
    }
  }

  static json::Value encode(const RecordValue& rv) {
    json::Object out = json::Object::record();
    for (size_t i = 0; i < rv.fields_.size(); ++i) {
      const FieldDef& f = *rv.fields_[i];
      const FieldValue& fv = rv.values_[i];
      std::string key(f.key);
      // These fields are decided by state alone, so a given 0, false or empty text is written. A
      // null patch is written as null; one not given is left out unless the field is required, in
      // which case it becomes null.
      if (f.patch || f.absent) {
        if (fv.state == FieldState::Set) {
          out.set(std::move(key), fv.value);
        } else if (f.required() || (f.patch && fv.state == FieldState::Null)) {
          out.set(std::move(key), json::Value());
        }
        continue;
      }
      if (f.option == JsonOption::OmitEmpty && empty(f, fv)) continue;
      if (f.option == JsonOption::OmitZero && isZero(f, fv)) continue;
      out.set(std::move(key), fv.state == FieldState::Set ? fv.value : zero(f.type, f.nested));
    }
    return json::Value(std::move(out));
  }
};

RecordValue::RecordValue(const RecordDef& def) : def_(&def) {
  flatten(def, fields_);
  // Both lists share one index: values_[i] belongs to fields_[i].
  values_.resize(fields_.size());
}

int RecordValue::indexOf(std::string_view key) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i]->key == key) return static_cast<int>(i);
  return -1;
}

int RecordValue::match(std::string_view key) const {
  // An exact key wins over a folded one, whatever the table order. Only decoding matches loosely;
  // the accessors and set need the exact key.
  int exact = indexOf(key);
  if (exact >= 0) return exact;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (keyMatches(key, fields_[i]->key)) return static_cast<int>(i);
  return -1;
}

const FieldDef* RecordValue::field(std::string_view key) const {
  int i = indexOf(key);
  return i < 0 ? nullptr : fields_[static_cast<size_t>(i)];
}

FieldState RecordValue::state(std::string_view key) const {
  int i = indexOf(key);
  // An unknown key looks the same as a field that was not given.
  return i < 0 ? FieldState::Omitted : values_[static_cast<size_t>(i)].state;
}

const json::Value* RecordValue::get(std::string_view key) const {
  int i = indexOf(key);
  if (i < 0) return nullptr;
  const FieldValue& fv = values_[static_cast<size_t>(i)];
  // Null covers an unknown key, a field not given and a patch cleared by null; state tells the
  // last one apart. The pointer refers to the record's own storage.
  return fv.state == FieldState::Set ? &fv.value : nullptr;
}

base::FaultPtr RecordValue::set(std::string_view key, const json::Value& value) {
  int i = indexOf(key);
  if (i < 0)
    return base::makeFault(base::FaultKind::Generic,
                           std::string(def_->name) + " has no field " + std::string(key));
  Outcome out;
  // Follows the same rules as decoding: null clears a patch but leaves a plain number alone, and a
  // plain Record merges with the one held.
  RecordCodec::field(*this, static_cast<size_t>(i), value, Ctx{def_->name, ""}, out);
  return out.first();
}

void RecordValue::omit(std::string_view key) {
  int i = indexOf(key);
  if (i >= 0) values_[static_cast<size_t>(i)] = FieldValue{};
}

json::Value RecordValue::encode() const { return RecordCodec::encode(*this); }

std::string RecordValue::encodeText(json::WriteOptions options) const {
  return json::write(encode(), options);
}

base::FaultPtr decodeRecordValue(RecordValue& target, const json::Value& value) {
  // A null document succeeds and changes nothing.
  if (value.isNull()) return nullptr;
  if (!value.isObject()) return typeFault(valueWord(value), Ctx{}, std::string(target.def().name));
  Outcome out;
  RecordCodec::object(target, value.asObject(), Ctx{target.def().name, ""}, out);
  // Fields decoded before or after a saved failure stay in target; nothing is rolled back.
  return out.first();
}

base::FaultPtr decodeRecord(RecordValue& target, std::string_view text) {
  json::Parsed parsed = json::parse(text);
  if (!parsed) return base::makeFault(base::FaultKind::Generic, parsed.error.message);
  return decodeRecordValue(target, *parsed.value);
}

DecodedValue decodeAs(FieldType type, const RecordDef* nested, const json::Value& value) {
  // The zero is set first, so a caller finds a value of the type's default shape after null or a
  // plain type failure.
  DecodedValue result{RecordCodec::zero(type, nested), nullptr};
  if (value.isNull()) return result;
  Outcome out;
  RecordCodec::value(type, nested, value, result.value, Ctx{}, out);
  result.error = out.first();
  return result;
}

namespace {

// The upper-case ASCII letter a rune folds to as the reader folds keys (upper of lower), or 0 when
// it folds to no ASCII character.
char32_t foldASCII(char32_t r) {
  if (r >= 'a' && r <= 'z') return r - ('a' - 'A');
  if (r < 0x80) return r;
  switch (r) {
    case 0x0130:  // capital I with dot above
    case 0x0131:  // dotless i
      return 'I';
    case 0x017F:  // long s
      return 'S';
    case 0x212A:  // Kelvin sign
      return 'K';
    default: return 0;
  }
}

}  // namespace

bool keyMatches(std::string_view given, std::string_view key) {
  if (given == key) return true;
  // i moves by the rune's bytes and j by one, as the key is matched as ASCII. "task" spelled with
  // a long s takes five bytes yet matches, ending at i = 5 and j = 4.
  size_t i = 0, j = 0;
  while (i < given.size()) {
    if (j >= key.size()) return false;
    text::Rune r = text::decodeRune(given, i);
    char32_t folded = foldASCII(r.cp);
    char32_t want = foldASCII(static_cast<unsigned char>(key[j]));
    // The test for 0 matters: two characters outside ASCII could both fold to 0 and would
    // otherwise pass as equal.
    if (folded == 0 || folded != want) return false;
    i += r.size;
    ++j;
  }
  // Refuses a given key that is only a prefix, such as "nam" for "name".
  return j == key.size();
}

base::FaultPtr SetMemberValue::UnmarshalJSON(std::string_view text) {
  json::Parsed parsed = json::parse(text);
  if (!parsed) return base::makeFault(base::FaultKind::Generic, parsed.error.message);
  // Decoding into a fresh record means earlier content is replaced, not merged, and a failure
  // leaves both plain and accountIDSent unchanged.
  RecordValue fresh(plain.def());
  if (FaultPtr err = decodeRecordValue(fresh, *parsed.value)) return err;
  // Any key that reaches account_id counts, whatever its value; a case variant reaches it too, so
  // the flag never disagrees with the decoded field.
  bool sent = false;
  if (parsed.value->isObject())
    for (const auto& member : parsed.value->asObject().members())
      if (keyMatches(member.first, "account_id")) sent = true;
  plain = std::move(fresh);
  accountIDSent = sent;
  return nullptr;
}

}  // namespace velkin::core
