// The JSON writer: string escapes, number text, compact and indented layout.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/text/eight_bytes.h"
#include "base/text/text.h"

namespace velkin::json {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// How many of the eight bytes at p, from the first, are ASCII that a string keeps as it is.
inline size_t plainPrefix(const char* p, bool escapeHTML) {
  namespace eight = text::eight;
  const uint64_t w = eight::load(p);
  uint64_t special = (w & eight::highs) | eight::below(w, 0x20) | eight::equal(w, '"') | eight::equal(w, '\\');
  if (escapeHTML) special |= eight::equal(w, '<') | eight::equal(w, '>') | eight::equal(w, '&');
  return special == 0 ? 8 : eight::first(special);
}

// Walks s and hands the escaped form to sink in pieces: sink.add(view) for bytes kept as they are,
// sink.add(view) for escapes. Plain ASCII is passed over eight bytes at a time.
template <class Sink>
void escapeString(Sink& sink, std::string_view s, bool escapeHTML) {
  sink.add("\"");
  size_t start = 0;  // first byte not yet handed over
  size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size()) {
      if (const size_t plain = plainPrefix(s.data() + i, escapeHTML); plain > 0) {
        i += plain;
        continue;
      }
    }
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      bool html = b == '<' || b == '>' || b == '&';
      if (b >= 0x20 && b != '"' && b != '\\' && !(html && escapeHTML)) {
        ++i;
        continue;
      }
      sink.add(s.substr(start, i - start));
      switch (b) {
        case '"': sink.add("\\\""); break;
        case '\\': sink.add("\\\\"); break;
        case '\b': sink.add("\\b"); break;
        case '\f': sink.add("\\f"); break;
        case '\n': sink.add("\\n"); break;
        case '\r': sink.add("\\r"); break;
        case '\t': sink.add("\\t"); break;
        default: {
          const char esc[6] = {'\\', 'u', '0', '0', hexDigits[b >> 4], hexDigits[b & 0xF]};
          sink.add(std::string_view(esc, sizeof esc));
        }
      }
      start = ++i;
      continue;
    }
    const size_t size = text::sequenceSize(s, i);
    if (size == 0) {
      sink.add(s.substr(start, i - start));
      sink.add("\\ufffd");
      start = ++i;
      continue;
    }
    // U+2028 and U+2029: E2 80 A8 and E2 80 A9.
    if (b == 0xE2 && s[i + 1] == '\x80' && (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
      sink.add(s.substr(start, i - start));
      sink.add(s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
      i += size;
      start = i;
      continue;
    }
    i += size;
  }
  sink.add(s.substr(start, i - start));
  sink.add("\"");
}

struct AppendSink {
  std::string& out;
  void add(std::string_view v) { out.append(v); }
};

// Writes values with an explicit stack of open containers, so nesting depth costs no call depth.
class Writer {
 public:
  Writer(std::string& out, WriteOptions options) : out_(out), options_(options) {}

  void run(const Value& value) {
    for (const Value* next = &value; next != nullptr; next = advance()) open(*next);
  }

 private:
  // An open array or object and the index of its next element or member.
  struct Frame {
    const Array* array = nullptr;               // set for an array
    std::vector<const Object::Member*> members;  // the members in writing order, for an object
    size_t next = 0;
  };

  // Writes a scalar or an empty container whole; opens any other container.
  void open(const Value& v) {
    switch (v.type()) {
      case Type::Null: out_ += "null"; break;
      case Type::Boolean: out_ += v.asBool() ? "true" : "false"; break;
      case Type::Number: {
        const std::string& text = v.asNumber().text;
        out_ += text.empty() ? "0" : text;
        break;
      }
      case Type::String: writeString(out_, v.asString(), options_.escapeHTML); break;
      case Type::Array:
        if (v.asArray().empty()) {
          out_ += "[]";
        } else {
          out_ += '[';
          stack_.push_back(Frame{&v.asArray()});
        }
        break;
      case Type::Object:
        if (v.asObject().empty()) {
          out_ += "{}";
        } else {
          out_ += '{';
          stack_.push_back(Frame{nullptr, v.asObject().ordered()});
        }
        break;
    }
  }

  // Closes the containers that are done and writes what precedes the next value: the comma, the
  // line break and, in an object, the key. Returns that value, or null when all is written.
  const Value* advance() {
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      size_t size = f.array ? f.array->size() : f.members.size();
      if (f.next == size) {
        bool isArray = f.array != nullptr;
        stack_.pop_back();
        newline(stack_.size());
        out_ += isArray ? ']' : '}';
        continue;
      }
      if (f.next > 0) out_ += ',';
      newline(stack_.size());
      const Value* v = nullptr;
      if (f.array) {
        v = &(*f.array)[f.next];
      } else {
        const Object::Member* m = f.members[f.next];
        writeString(out_, m->first, options_.escapeHTML);
        out_ += options_.indent ? ": " : ":";
        v = &m->second;
      }
      ++f.next;
      return v;
    }
    return nullptr;
  }

  void newline(size_t depth) {
    if (!options_.indent) return;
    out_ += '\n';
    out_.append(2 * depth, ' ');
  }

  std::string& out_;
  WriteOptions options_;
  std::vector<Frame> stack_;
};

}  // namespace

void writeString(std::string& out, std::string_view s, bool escapeHTML) {
  AppendSink sink{out};
  escapeString(sink, s, escapeHTML);
}

namespace {

// The bytes that escapes add to the first count bytes of w, all ASCII: one for a quotation mark, a
// reverse solidus and the controls written as \b \t \n \f \r, five for another control and, with
// escapeHTML, for < > &.
uint64_t escapeExtra(uint64_t w, unsigned count, bool escapeHTML) {
  namespace eight = text::eight;
  // 0x08 to 0x0D but 0x0B: \b \t \n \f \r.
  const uint64_t shortControl = eight::below(w, 0x0E) & ~eight::below(w, 0x08) & ~eight::equal(w, 0x0B);
  uint64_t six = eight::below(w, 0x20) & ~shortControl;
  if (escapeHTML) six |= eight::equal(w, '<') | eight::equal(w, '>') | eight::equal(w, '&');
  const uint64_t first = eight::firstBytes(count);
  return eight::count((eight::equal(w, '"') | eight::equal(w, '\\') | shortControl) & first) +
         5 * eight::count(six & first);
}

}  // namespace

// Counts apart from the walk of writeString, eight bytes at a time and without a branch a byte
// where the bytes are ASCII; the tests hold the two to the same answer.
size_t encodedLength(std::string_view s, bool escapeHTML) {
  size_t n = 2 + s.size();  // the quotation marks, and each byte once
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      uint64_t w = b;
      unsigned ascii = 1;
      if (i + 8 <= s.size()) {
        w = text::eight::load(s.data() + i);
        const uint64_t high = w & text::eight::highs;
        ascii = high == 0 ? 8 : text::eight::first(high);
      }
      n += escapeExtra(w, ascii, escapeHTML);
      i += ascii;
      continue;
    }
    const size_t size = text::sequenceSize(s, i);
    if (size == 0) {  // \ufffd in place of one byte
      n += 5;
      ++i;
    } else {
      if (b == 0xE2 && s[i + 1] == '\x80' && (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) n += 3;  // \u2028, \u2029
      i += size;
    }
  }
  return n;
}

void write(std::string& out, const Value& value, WriteOptions options) {
  Writer(out, options).run(value);
}

std::string write(const Value& value, WriteOptions options) {
  std::string out;
  write(out, value, options);
  return out;
}

}  // namespace velkin::json
