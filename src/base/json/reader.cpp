// The JSON reader: one strict pass over the text that builds the value, and compact(), which
// checks the text the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/text/text.h"

namespace velkin::json {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything but a hex digit, which callers must test before they shift the result
// in.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The offending byte as error messages show it: 'x', '\n', '\x01', '\u0085', 'é' (a byte above 0x7f
// stands for the code point of the same number).
std::string quoteChar(unsigned char c) {
  switch (c) {
    case '\'': return "'\\''";
    case '\\': return "'\\\\'";
    case '\a': return "'\\a'";
    case '\b': return "'\\b'";
    case '\f': return "'\\f'";
    case '\n': return "'\\n'";
    case '\r': return "'\\r'";
    case '\t': return "'\\t'";
    case '\v': return "'\\v'";
    default: break;
  }
  constexpr char hex[] = "0123456789abcdef";
  std::string out = "'";
  if (c < 0x20 || c == 0x7F) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 0xF];
  } else if (c < 0x7F) {
    out += static_cast<char>(c);
  } else if (c < 0xA0 || c == 0xAD) {  // C1 controls, no-break space and soft hyphen are not printable
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0xF];
  } else if (c == 0xA0) {
    out += "\\u00a0";
  } else {
    text::appendRune(out, c);
  }
  out += '\'';
  return out;
}

// Reads one text once. The position i_ only moves forward, and a method that fails fills error_
// and returns false, which its callers pass straight up so that the first error is the one
// reported.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  Parsed run() {
    Parsed result;
    if (Value v; document(v)) {
      result.value = std::move(v);
    } else {
      result.error = std::move(error_);
    }
    return result;
  }

 private:
  // An open array or object; an object also holds the key of the member being read.
  struct Frame {
    bool object = false;
    Array elements;
    std::vector<Object::Member> members;
    // Moved out once the member's value is complete, then filled again by key() after a comma.
    std::string key;
  };

  // Keeps open containers on its own stack instead of recursing, so nesting uses heap memory and
  // not the call stack. Each outer round reads one value or opens a container; the inner loop then
  // stores the value and closes what ends there.
  bool document(Value& v) {
    std::vector<Frame> stack;
    for (;;) {
      skipSpace();
      if (atEnd()) return unexpectedEnd();
      char c = s_[i_];
      if (c == '[' || c == '{') {
        // Tested before the bracket is consumed, so the error points at it, and before the check
        // for an empty container, so [] counts as a level too.
        if (stack.size() == maxDepth) {
          error_.tooDeep = true;
          return invalid("exceeded max depth");
        }
        ++i_;
        skipSpace();
        char close = c == '[' ? ']' : '}';
        // A closing bracket is accepted here only directly after the opening one. After a comma a
        // value or key must follow, which is why [1,] fails.
        if (!atEnd() && s_[i_] == close) {
          ++i_;
          v = c == '[' ? Value(Array{}) : Value(Object{});
        } else {
          stack.push_back(Frame{c == '{'});
          if (c == '{' && !key(stack.back().key)) return false;
          continue;
        }
      } else if (!scalar(v)) {
        return false;
      }
      // v is complete: add it to the open container and close the containers that end here.
      for (;;) {
        skipSpace();
        if (stack.empty()) return atEnd() || invalid("after top-level value");
        Frame& f = stack.back();
        if (f.object) {
          // Repeated keys are all collected; Object::fromMembers() gets them in text order.
          f.members.emplace_back(std::move(f.key), std::move(v));
        } else {
          f.elements.push_back(std::move(v));
        }
        if (atEnd()) return unexpectedEnd();
        c = s_[i_];
        if (c == ',') {
          ++i_;
          if (f.object) {
            skipSpace();
            if (!key(f.key)) return false;
          }
          break;
        }
        if (c != (f.object ? '}' : ']')) return invalid(f.object ? "after object key:value pair" : "after array element");
        ++i_;
        // f refers to the top of the stack, so its contents must be moved out before pop_back()
        // destroys it.
        v = f.object ? Value(Object::fromMembers(std::move(f.members))) : Value(std::move(f.elements));
        stack.pop_back();
      }
    }
  }

  // An object key and the colon after it.
  bool key(std::string& out) {
    // White space before the key must already be skipped by the caller.
    if (atEnd()) return unexpectedEnd();
    if (s_[i_] != '"') return invalid("looking for beginning of object key string");
    if (!string(out)) return false;
    skipSpace();
    if (atEnd()) return unexpectedEnd();
    if (s_[i_] != ':') return invalid("after object key");
    ++i_;
    return true;
  }

  // The first byte alone decides the kind of value; the caller has made sure that there is one.
  bool scalar(Value& out) {
    char c = s_[i_];
    if (c == '"') {
      std::string text;
      if (!string(text)) return false;
      out = Value(std::move(text));
      return true;
    }
    if (c == '-' || isDigit(c)) return number(out);
    if (c == 't') return literal("true", Value(true), out);
    if (c == 'f') return literal("false", Value(false), out);
    if (c == 'n') return literal("null", Value(), out);
    return invalid("looking for beginning of value");
  }

  bool literal(std::string_view word, Value value, Value& out) {
    // Starts at 1 because scalar() has already matched the first letter. What follows the word is
    // left to the caller, so "truex" fails on the x after the value.
    for (size_t k = 1; k < word.size(); ++k) {
      ++i_;
      if (atEnd()) return unexpectedEnd();
      if (s_[i_] != word[k]) {
        return invalid("in literal " + std::string(word) + " (expecting " + quoteChar(word[k]) + ")");
      }
    }
    ++i_;
    out = std::move(value);
    return true;
  }

  bool number(Value& out) {
    size_t start = i_;
    if (s_[i_] == '-') {
      ++i_;
      if (atEnd()) return unexpectedEnd();
      if (!isDigit(s_[i_])) return invalid("in numeric literal");
    }
    // A leading 0 ends the integer part. In "01" the 1 is left over and the caller rejects it.
    if (s_[i_] == '0') {
      ++i_;
    } else {
      skipDigits();
    }
    if (!atEnd() && s_[i_] == '.') {
      ++i_;
      if (atEnd()) return unexpectedEnd();
      if (!isDigit(s_[i_])) return invalid("after decimal point in numeric literal");
      skipDigits();
    }
    if (!atEnd() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (!atEnd() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (atEnd()) return unexpectedEnd();
      if (!isDigit(s_[i_])) return invalid("in exponent of numeric literal");
      skipDigits();
    }
    // Keeps the source text, so no digits are lost and 1e400 is accepted.
    out = Value(Number{std::string(s_.substr(start, i_ - start))});
    return true;
  }

  // A string literal starting at its opening quote, decoded into out.
  bool string(std::string& out) {
    out.clear();
    ++i_;
    for (;;) {
      if (atEnd()) return unexpectedEnd();
      unsigned char b = static_cast<unsigned char>(s_[i_]);
      if (b == '"') {
        ++i_;
        return true;
      }
      if (b < 0x20) return invalid("in string literal");
      if (b == '\\') {
        if (!escape(out)) return false;
      } else if (b < 0x80) {
        // Copies a whole run of plain ASCII at once. The run stops at whatever the other branches
        // handle: quote, backslash, control characters and bytes from 0x80.
        size_t j = i_ + 1;
        while (j < s_.size()) {
          unsigned char d = static_cast<unsigned char>(s_[j]);
          if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
          ++j;
        }
        out.append(s_.substr(i_, j - i_));
        i_ = j;
      } else if (text::Rune r = text::decodeRune(s_, i_); !r.valid) {
        out.append(replacement);
        // Moves on by one byte only, so a cut-short E2 82 gives two replacements and the byte
        // after it is read normally.
        ++i_;
      } else {
        out.append(s_.substr(i_, r.size));
        i_ += r.size;
      }
    }
  }

  // One escape starting at its backslash.
  bool escape(std::string& out) {
    ++i_;
    if (atEnd()) return unexpectedEnd();
    switch (s_[i_]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        ++i_;
        uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xD800 && cp < 0xE000) {
          // A high surrogate pairs with a directly following \u low surrogate; anything else is U+FFFD.
          uint32_t low = 0;
          if (cp < 0xDC00 && lowSurrogateAhead(low)) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i_ += 6;
          } else {
            // The next escape is not consumed, so it is decoded on its own.
            cp = 0xFFFD;
          }
        }
        text::appendRune(out, cp);
        // hex4() has already moved past the digits, so the shared step after the switch must be
        // skipped.
        return true;
      }
      default: return invalid("in string escape code");
    }
    ++i_;
    return true;
  }

  // Expects cp to be 0 and leaves i_ after the fourth digit, or at the bad one for the error
  // offset.
  bool hex4(uint32_t& cp) {
    for (int k = 0; k < 4; ++k, ++i_) {
      if (atEnd()) return unexpectedEnd();
      int h = hexValue(s_[i_]);
      if (h < 0) return invalid("in \\u hexadecimal character escape");
      cp = cp << 4 | static_cast<uint32_t>(h);
    }
    return true;
  }

  // Only looks: it neither moves i_ nor sets an error. A malformed escape is reported when
  // escape() reaches it.
  bool lowSurrogateAhead(uint32_t& low) const {
    if (s_.size() - i_ < 6 || s_[i_] != '\\' || s_[i_ + 1] != 'u') return false;
    low = 0;
    for (size_t k = 2; k < 6; ++k) {
      int h = hexValue(s_[i_ + k]);
      if (h < 0) return false;
      low = low << 4 | static_cast<uint32_t>(h);
    }
    return low >= 0xDC00 && low <= 0xDFFF;
  }

  void skipSpace() {
    while (!atEnd() && isSpace(s_[i_])) ++i_;
  }
  void skipDigits() {
    while (!atEnd() && isDigit(s_[i_])) ++i_;
  }
  bool atEnd() const { return i_ >= s_.size(); }

  // Quotes the byte at i_, so i_ must not be at the end of the text.
  bool invalid(std::string_view context) {
    error_.message = "invalid character " + quoteChar(static_cast<unsigned char>(s_[i_])) + " " + std::string(context);
    error_.offset = i_;
    return false;
  }
  bool unexpectedEnd() {
    error_.message = "unexpected end of JSON input";
    error_.offset = s_.size();
    return false;
  }

  // Not a copy; the text must outlive the reader.
  std::string_view s_;
  size_t i_ = 0;
  ParseError error_;
};

}  // namespace

Parsed parse(std::string_view text) { return Reader(text).run(); }

std::optional<std::string> compact(std::string_view text) {
  // The parsed value is thrown away. Only the verdict counts, and the loop below relies on it
  // instead of checking anything itself.
  if (!parse(text)) return std::nullopt;
  std::string out;
  // Bytes are only dropped, never added, so this is enough.
  out.reserve(text.size());
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      out += c;
      // Taking the escaped byte along keeps the quote in \" from ending the string.
      if (c == '\\') {
        out += text[++i];  // valid text: an escape always has its second byte
      } else if (c == '"') {
        inString = false;
      }
    } else if (!isSpace(c)) {
      inString = c == '"';
      out += c;
    }
  }
  return out;
}

}  // namespace velkin::json
