// JSON values that keep number text as written, with a strict reader and a writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace velkin::json {

class Value;

// A number held as the text it was written with ("1.50", "-0", "1e3").
struct Number {
  std::string text;
  bool operator==(const Number&) const = default;
};

using Array = std::vector<Value>;

// An object. A map object (every decoded object) is written with its keys in byte order; a record
// object keeps the order in which members were set. Keys are unique in both: set() replaces.
class Object {
 public:
  using Member = std::pair<std::string, Value>;

  Object() = default;
  static Object record();  // members written in insertion order
  // A map object holding the members in order; a later member with the key of an earlier one replaces
  // its value and the key keeps its first place.
  static Object fromMembers(std::vector<Member> members);

  bool isRecord() const { return record_; }
  void set(std::string key, Value value);
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  bool erase(std::string_view key);
  size_t size() const;  // defined below Value, which must be complete first
  bool empty() const;
  // Members in stored order (insertion order, whatever the kind).
  const std::vector<Member>& members() const { return members_; }
  // Members in the order the writer uses: byte order of keys for maps, stored order for records.
  std::vector<const Member*> ordered() const;

  bool operator==(const Object& other) const;

 private:
  friend class Value;  // copies and frees nested members without recursion

  std::vector<Member> members_;
  bool record_ = false;
};

enum class Type { Null, Boolean, Number, String, Array, Object };

class Value {
 public:
  Value() = default;                       // null
  Value(std::nullptr_t) {}                 // null
  Value(bool b) : v_(b) {}
  Value(Number n) : v_(std::move(n)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}
  // Copying, comparing and freeing go through nested containers one level at a time, so a deeply
  // nested value does not exhaust the stack.
  Value(const Value& other) { copyFrom(other); }
  Value(Value&&) noexcept = default;
  Value& operator=(const Value& other);
  Value& operator=(Value&&) noexcept = default;
  ~Value() {
    if (isArray() || isObject()) releaseChildren();
  }
  // An integer becomes a number (rather than converting to bool).
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
             !std::is_same_v<T, char32_t>)
  Value(T n) : v_(Number{std::to_string(n)}) {}
  // Refused: a double goes through number(), which rejects NaN and infinities; a character or a
  // pointer other than to text is no JSON value and would otherwise convert to bool.
  template <class T>
    requires(std::is_floating_point_v<T> || std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
             std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>)
  Value(T) = delete;
  template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>)
  Value(T*) = delete;

  static Value integer(int64_t n);
  // Shortest text that reads back as the same double; plain digits when 1e-6 <= |x| < 1e21, else
  // exponent form such as 1e-7 or 1e+21. Returns nullopt for NaN and infinities.
  static std::optional<Value> number(double x);
  // The number text as given; the caller vouches that it is valid JSON number syntax.
  static Value numberText(std::string text) { return Value(Number{std::move(text)}); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Boolean; }
  bool isNumber() const { return type() == Type::Number; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isObject() const { return type() == Type::Object; }

  // Accessors; calling one on a value of another type is a programming error (throws std::bad_variant_access).
  bool asBool() const { return std::get<bool>(v_); }
  const Number& asNumber() const { return std::get<Number>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const Array& asArray() const { return std::get<Array>(v_); }
  Array& asArray() { return std::get<Array>(v_); }
  const Object& asObject() const { return std::get<Object>(v_); }
  Object& asObject() { return std::get<Object>(v_); }

  // The number as a 64-bit integer when its text is an integer in range (no fraction or exponent).
  std::optional<int64_t> toInt64() const;
  // The number as a double when it is a number and in range.
  std::optional<double> toDouble() const;

  bool operator==(const Value& other) const;

 private:
  void copyFrom(const Value& source);
  void releaseChildren() noexcept;

  std::variant<std::monostate, bool, Number, std::string, Array, Object> v_;
};

inline size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }

// Arrays and objects nest at most this deep.
inline constexpr size_t maxDepth = 10000;

struct ParseError {
  std::string message;  // such as "invalid character 'x' looking for beginning of value"
  size_t offset = 0;    // byte offset of the fault
  bool tooDeep = false;  // the text nests deeper than maxDepth
};

struct [[nodiscard]] Parsed {
  std::optional<Value> value;  // set on success
  ParseError error;            // meaningful when value is empty
  explicit operator bool() const { return value.has_value(); }
};

// Reads exactly one JSON value, with nothing after it but white space. Numbers keep their text;
// invalid UTF-8 and lone surrogates in strings become U+FFFD; the last of duplicate keys wins.
// Objects are map objects. Nesting deeper than maxDepth is refused.
Parsed parse(std::string_view text);

struct WriteOptions {
  bool indent = false;      // two spaces a level, ": " after keys
  bool escapeHTML = false;  // < > & as \u003c \u003e \u0026
};

// Writes the value as JSON text, without a line feed at the end.
std::string write(const Value& value, WriteOptions options = {});
void write(std::string& out, const Value& value, WriteOptions options = {});
// Appends one JSON string literal for s, with the writer's escapes.
void writeString(std::string& out, std::string_view s, bool escapeHTML = false);
// The number of bytes writeString would append for s.
size_t encodedLength(std::string_view s, bool escapeHTML = false);

// Removes the white space between tokens of valid JSON text, leaving everything else as it stands.
// Returns nullopt when the text is not one valid JSON value.
std::optional<std::string> compact(std::string_view text);

}  // namespace velkin::json
