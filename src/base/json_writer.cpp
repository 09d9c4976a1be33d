// The JSON writer: string escapes, number text, compact and indented layout.
#include <string>

#include "base/json.h"
#include "base/json_utf8.h"

namespace velkin::json {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Walks s and hands the escaped form to sink in pieces: sink.add(view) for bytes kept as they are,
// sink.add(view) for escapes. A counting sink and an appending sink share this one walk, so
// encodedLength always agrees with writeString.
template <class Sink>
void escapeString(Sink& sink, std::string_view s, bool escapeHTML) {
  sink.add("\"");
  size_t start = 0;  // first byte not yet handed over
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      bool html = b == '<' || b == '>' || b == '&';
      if (b >= 0x20 && b != '"' && b != '\\' && !(html && escapeHTML)) {
        ++i;
        continue;
      }
      // Bytes from start up to i are unchanged and go over as one piece, which is empty when two
      // escapes stand side by side.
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
    size_t n = detail::utf8SequenceLength(s, i);
    if (n == 0) {
      sink.add(s.substr(start, i - start));
      sink.add("\\ufffd");
      start = ++i;
      continue;
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
    if (n == 3 && b == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xA8) {
      // The mask 0xFE drops the lowest bit, so A8 and A9 both pass the test; n == 3 guarantees
      // that s[i + 2] exists.
      sink.add(s.substr(start, i - start));
      sink.add(static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029");
      i += n;
      start = i;
      continue;
    }
    // start stays put, so a valid sequence joins the pending piece and is written as raw UTF-8.
    i += n;
  }
  sink.add(s.substr(start, i - start));
  sink.add("\"");
}

struct AppendSink {
  std::string& out;
  void add(std::string_view v) { out.append(v); }
};

// Takes the same pieces as AppendSink but keeps only their total size, so measuring builds no
// output.
struct CountSink {
  size_t n = 0;
  void add(std::string_view v) { n += v.size(); }
};

// value calls array or object, which call value again, so call depth grows with the nesting of the
// data. Text is appended to the caller's string, which must outlive the Writer.
class Writer {
 public:
  Writer(std::string& out, WriteOptions options) : out_(out), options_(options) {}

  // depth is the number of containers open around v and matters only for indentation. The line
  // break before v is the container's work.
  void value(const Value& v, size_t depth) {
    switch (v.type()) {
      case Type::Null: out_ += "null"; break;
      case Type::Boolean: out_ += v.asBool() ? "true" : "false"; break;
      case Type::Number: {
        const std::string& text = v.asNumber().text;
        out_ += text.empty() ? "0" : text;
        break;
      }
      case Type::String: writeString(out_, v.asString(), options_.escapeHTML); break;
      case Type::Array: array(v.asArray(), depth); break;
      case Type::Object: object(v.asObject(), depth); break;
    }
  }

 private:
  void array(const Array& a, size_t depth) {
    if (a.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    for (size_t i = 0; i < a.size(); ++i) {
      if (i > 0) out_ += ',';
      newline(depth + 1);
      value(a[i], depth + 1);
    }
    // The closing bracket goes one level less deep than the elements, in line with the text that
    // opened the array.
    newline(depth);
    out_ += ']';
  }

  void object(const Object& o, size_t depth) {
    if (o.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    for (const Object::Member* m : o.ordered()) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      writeString(out_, m->first, options_.escapeHTML);
      out_ += options_.indent ? ": " : ":";
      value(m->second, depth + 1);
    }
    newline(depth);
    out_ += '}';
  }

  // Does nothing in compact layout; otherwise depth 3 gives a line break and six spaces.
  void newline(size_t depth) {
    if (!options_.indent) return;
    out_ += '\n';
    out_.append(2 * depth, ' ');
  }

  std::string& out_;
  WriteOptions options_;
};

}  // namespace

void writeString(std::string& out, std::string_view s, bool escapeHTML) {
  AppendSink sink{out};
  escapeString(sink, s, escapeHTML);
}

// Both quotation marks count, so an empty s gives 2 and a lone line break gives 4.
size_t encodedLength(std::string_view s, bool escapeHTML) {
  CountSink sink;
  escapeString(sink, s, escapeHTML);
  return sink.n;
}

void write(std::string& out, const Value& value, WriteOptions options) {
  Writer(out, options).value(value, 0);
}

std::string write(const Value& value, WriteOptions options) {
  std::string out;
  write(out, value, options);
  return out;
}

}  // namespace velkin::json
