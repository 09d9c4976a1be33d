// JSON objects and values: member bookkeeping, comparison and number conversions.
#include "base/json/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_map>

namespace velkin::json {

Object Object::record() {
  Object o;
  o.record_ = true;
  return o;
}

Object Object::fromMembers(std::vector<Member> members) {
  Object o;
  constexpr size_t smallObject = 16;
  // Both paths give the same members. set() searches the list for each key, which is cheap for up
  // to 16 members but grows with the square of their number, so longer lists use a hash map.
  if (members.size() <= smallObject) {
    for (auto& m : members) o.set(std::move(m.first), std::move(m.second));
    return o;
  }
  // Slot of every member in the result: a new one, or the place of the key's first member.
  std::unordered_map<std::string_view, size_t> slots;
  // The map's keys are views into the strings of members, so no member may be moved until all
  // slots are known. That is why there are two passes.
  std::vector<size_t> slot(members.size());
  std::vector<bool> fresh(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    // The size is taken before the insertion, so a new key gets the next free slot. Keys a, b, a
    // give slots 0, 1, 0, with the third member not fresh.
    auto [it, inserted] = slots.try_emplace(members[i].first, slots.size());
    slot[i] = it->second;
    fresh[i] = inserted;
  }
  o.members_.reserve(slots.size());
  for (size_t i = 0; i < members.size(); ++i) {
    if (fresh[i]) {
      o.members_.push_back(std::move(members[i]));
    } else {
      // The key's first member came earlier in the list, so its slot is already filled.
      o.members_[slot[i]].second = std::move(members[i].second);
    }
  }
  return o;
}

void Object::set(std::string key, Value value) {
  // An existing key keeps its place and gets the new value. Adding a new key may reallocate the
  // members, so pointers from find() must not be kept across a call.
  if (Value* old = find(key)) {
    *old = std::move(value);
    return;
  }
  members_.emplace_back(std::move(key), std::move(value));
}

const Value* Object::find(std::string_view key) const {
  for (const auto& m : members_) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

Value* Object::find(std::string_view key) {
  // as_const selects the const overload; without it this function would call itself. Casting const
  // away is allowed because this object is not const here.
  return const_cast<Value*>(std::as_const(*this).find(key));
}

bool Object::erase(std::string_view key) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.first == key; });
  if (it == members_.end()) return false;
  // Keys are unique, so one removal is enough, and the other members keep their order.
  members_.erase(it);
  return true;
}

namespace {

// Members by key in byte order (std::string compares as unsigned bytes).
std::vector<const Object::Member*> byKey(const std::vector<Object::Member>& members) {
  std::vector<const Object::Member*> out;
  out.reserve(members.size());
  for (const auto& m : members) out.push_back(&m);
  std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  return out;
}

}  // namespace

// The pointers lead into members_ and hold until members are added or removed.
std::vector<const Object::Member*> Object::ordered() const {
  if (!record_) return byKey(members_);
  std::vector<const Member*> out;
  out.reserve(members_.size());
  for (const auto& m : members_) out.push_back(&m);
  return out;
}

namespace {

using ValuePairs = std::vector<std::pair<const Value*, const Value*>>;

// Adds the pairs of member values that must match to work; false when the keys already differ.
bool pairMembers(const Object& a, const Object& b, ValuePairs& work) {
  // Equal sizes are also what lets the loop below index y with x's positions.
  if (a.size() != b.size()) return false;
  // Keys are unique on both sides, so members sorted by key line up exactly when the objects match.
  bool inOrder = a.isRecord() && b.isRecord();
  auto x = inOrder ? a.ordered() : byKey(a.members());
  auto y = inOrder ? b.ordered() : byKey(b.members());
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i]->first != y[i]->first) return false;
    work.emplace_back(&x[i]->second, &y[i]->second);
  }
  return true;
}

bool allEqual(ValuePairs& work) {
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    // Equal types are needed before the accessors below, which throw on a value of another type.
    if (a->type() != b->type()) return false;
    switch (a->type()) {
      case Type::Null: break;
      case Type::Boolean:
        if (a->asBool() != b->asBool()) return false;
        break;
      case Type::Number:
        // Numbers compare by their text, so 1.0 and 1 are different, as are 1e3 and 1000.
        if (a->asNumber() != b->asNumber()) return false;
        break;
      case Type::String:
        if (a->asString() != b->asString()) return false;
        break;
      case Type::Array: {
        const Array& x = a->asArray();
        const Array& y = b->asArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) work.emplace_back(&x[i], &y[i]);
        break;
      }
      case Type::Object:
        if (!pairMembers(a->asObject(), b->asObject(), work)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

bool Object::operator==(const Object& other) const {
  ValuePairs work;
  // pairMembers must run first, since it fills the work that allEqual empties.
  return pairMembers(*this, other, work) && allEqual(work);
}

bool Value::operator==(const Value& other) const {
  ValuePairs work{{this, &other}};
  return allEqual(work);
}

Value& Value::operator=(const Value& other) {
  // The copy is complete before the old content goes, so other may be a value nested inside this
  // one, and a copy that throws leaves this value unchanged.
  if (this != &other) *this = Value(other);
  return *this;
}

void Value::copyFrom(const Value& source) {
  // Each container is made with empty places for its children, which are filled in later.
  std::vector<std::pair<const Value*, Value*>> work{{&source, this}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    if (const auto* a = std::get_if<Array>(&from->v_)) {
      // The array gets its full size before addresses of its elements are put on the work list;
      // growing it later would move the elements and leave those pointers dangling.
      Array& out = to->v_.emplace<Array>(a->size());
      for (size_t i = 0; i < a->size(); ++i) work.emplace_back(&(*a)[i], &out[i]);
    } else if (const auto* o = std::get_if<Object>(&from->v_)) {
      Object& out = to->v_.emplace<Object>();
      // Without the flag, a copied record would be written in key order.
      out.record_ = o->record_;
      out.members_.resize(o->members_.size());
      for (size_t i = 0; i < o->members_.size(); ++i) {
        out.members_[i].first = o->members_[i].first;
        work.emplace_back(&o->members_[i].second, &out.members_[i].second);
      }
    } else {
      // Arrays and objects were handled above, so this assignment copies a null, boolean, number
      // or string and does not recurse.
      to->v_ = from->v_;
    }
  }
}

// Run by the destructor for arrays and objects. Nested containers are moved to a list and freed
// one by one, since leaving them in place would cost a level of stack for each level of nesting.
void Value::releaseChildren() noexcept {
  std::vector<Value> pending;
  // Moves the non-empty containers among v's children to pending, leaving v shallow.
  auto detach = [&pending](Value& v) {
    auto keep = [&pending](Value& child) {
      const Array* a = std::get_if<Array>(&child.v_);
      const Object* o = std::get_if<Object>(&child.v_);
      // Scalars and empty containers stay where they are, because freeing them goes no deeper.
      if ((a && !a->empty()) || (o && !o->empty())) pending.push_back(std::move(child));
    };
    if (auto* a = std::get_if<Array>(&v.v_)) {
      for (Value& child : *a) keep(child);
    } else if (auto* o = std::get_if<Object>(&v.v_)) {
      for (auto& m : o->members_) keep(m.second);
    }
  };
  detach(*this);
  while (!pending.empty()) {
    Value v = std::move(pending.back());
    pending.pop_back();
    // v dies at the end of this pass with no filled container left in it, so its own destructor
    // finds nothing to put on a list. For [[[1]]], [[1]] is freed first and then [1].
    detach(v);
  }
}

Value Value::integer(int64_t n) { return Value(Number{std::to_string(n)}); }

std::optional<Value> Value::number(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double magnitude = std::fabs(x);
  // Zero is named apart because it lies below 1e-6 and would otherwise come out as 0e+00.
  bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
  // Either form takes about 25 characters at most, so the conversion has room enough.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buf, res.ptr);
  // A one-digit negative exponent loses its leading zero ("1e-07" -> "1e-7"), as encoding/json writes it.
  size_t n = text.size();
  // 1.5e-07 becomes 1.5e-7, while 1e-10 has no zero in that place and stays. Positive exponents
  // start at 21 here and need no trimming.
  if (!plain && n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') text.erase(n - 2, 1);
  return Value(Number{std::move(text)});
}

std::optional<int64_t> Value::toInt64() const {
  if (!isNumber()) return std::nullopt;
  const std::string& t = asNumber().text;
  size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
  // Refuses empty text and a lone minus sign.
  if (start == t.size()) return std::nullopt;
  for (size_t i = start; i < t.size(); ++i) {
    // Whole numbers written as 1.0 or 1e3 are refused as well.
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  int64_t n = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), n);
  // The digits may still exceed the range: 9223372036854775808 is refused, but the same digits
  // after a minus sign fit.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
  return n;
}

namespace {

// Whether number text that did not fit a double is too large rather than too small: its first
// significant digit stands at a power of ten of at least zero.
bool tooLarge(std::string_view t) {
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  size_t intStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  std::string_view intPart = t.substr(intStart, i - intStart);
  std::string_view fracPart;
  if (i < t.size() && t[i] == '.') {
    size_t fracStart = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    fracPart = t.substr(fracStart, i - fracStart);
  }
  // The power of ten at which the first nonzero digit stands, before the exponent is added: 12.5
  // gives 1 and 0.005 gives -3.
  int64_t power = 0;
  if (size_t k = intPart.find_first_not_of('0'); k != std::string_view::npos) {
    power = static_cast<int64_t>(intPart.size() - 1 - k);
  } else if (size_t f = fracPart.find_first_not_of('0'); f != std::string_view::npos) {
    power = -static_cast<int64_t>(f + 1);
  } else {
    return false;  // zero
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    constexpr int64_t cap = int64_t{1} << 40;
    int64_t exponent = 0;
    // The cap keeps a very long exponent from overflowing the integer, yet stays far above
    // realistic digit counts, so the sign of the sum still holds.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) exponent = std::min(cap, exponent * 10 + (t[i] - '0'));
    power += negative ? -exponent : exponent;
  }
  // 0.001e400 gives -3 + 400 = 397, too large; 1e-400 gives -400, too small.
  return power >= 0;
}

}  // namespace

std::optional<double> Value::toDouble() const {
  if (!isNumber()) return std::nullopt;
  const std::string& t = asNumber().text;
  double d = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), d);
  // from_chars reports the same error for overflow and underflow and leaves d unset, so the text
  // itself must decide: 1e400 gives nothing, 1e-400 gives 0 and -1e-400 gives -0.0.
  if (res.ec == std::errc::result_out_of_range && res.ptr == t.data() + t.size()) {
    if (tooLarge(t)) return std::nullopt;
    return !t.empty() && t[0] == '-' ? -0.0 : 0.0;
  }
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
  return d;
}

}  // namespace velkin::json
