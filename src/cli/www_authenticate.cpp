#include "cli/www_authenticate.h"

#include "base/http.h"

namespace velkin::cli {

namespace {

bool tokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

struct reader {
  std::string_view s;
  size_t i = 0;
  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  std::string_view token() {
    size_t start = i;
    while (i < s.size() && tokenChar(s[i])) ++i;
    return s.substr(start, i - start);
  }
  // A quoted string after the opening quote; false when it does not end.
  bool quoted(std::string& out) {
    while (i < s.size()) {
      char c = s[i++];
      if (c == '"') return true;
      if (c == '\\') {
        if (i >= s.size()) return false;
        c = s[i++];
      }
      out += c;
    }
    return false;
  }
};

// Walks one header value; gives false when it is malformed or the wanted Bearer error was found
// (found then tells which).
bool scan(std::string_view value, std::string_view error, bool& found) {
  reader r{value};
  bool bearer = false;
  while (true) {
    r.blanks();
    if (r.i >= value.size()) return true;
    if (value[r.i] == ',') {
      ++r.i;
      continue;
    }
    std::string_view word = r.token();
    if (word.empty()) return false;
    r.blanks();
    if (r.i < value.size() && value[r.i] == '=') {
      // A parameter of the current challenge (or the "=" padding of a token68).
      ++r.i;
      r.blanks();
      std::string v;
      if (r.i < value.size() && value[r.i] == '"') {
        ++r.i;
        if (!r.quoted(v)) return false;
      } else {
        v = std::string(r.token());
      }
      if (bearer && http::equalFold(word, "error") && v == error) {
        found = true;
        return false;
      }
      continue;
    }
    // A new challenge's scheme.
    bearer = http::equalFold(word, "bearer");
  }
}

}  // namespace

bool bearerErrorIs(const std::vector<std::string>& values, std::string_view error) {
  for (const auto& v : values) {
    bool found = false;
    scan(v, error, found);
    if (found) return true;
  }
  return false;
}

}  // namespace velkin::cli
