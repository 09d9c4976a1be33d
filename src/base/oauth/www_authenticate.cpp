/*
 * Splits WWW-Authenticate values into challenges and looks things up in the result. Parser walks
 * the text once with pos_, and because a comma separates both parameters and challenges, it looks
 * ahead at each element to tell which one follows. run collects challenges until the text ends,
 * and one malformed challenge discards the whole result. The lookups by scheme and parameter name
 * ignore ASCII case.
 */
#include "base/oauth/www_authenticate.h"

#include <algorithm>

#include "base/http/http.h"

namespace velkin::oauth {

namespace {

bool tchar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '.':
    case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

// "=" is left out because token68Ahead accepts it only as padding at the end.
bool token68char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::optional<std::vector<Challenge>> run() {
    std::vector<Challenge> out;
    skipSeparators();
    while (!atEnd()) {
      Challenge c;
      if (!parseChallenge(c)) return std::nullopt;
      out.push_back(std::move(c));
      skipSeparators();
    }
    return out;
  }

 private:
  bool atEnd() const { return pos_ >= s_.size(); }
  // Past the end this gives NUL, which matches none of the characters the parser looks for.
  char peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++pos_;
  }
  // White space and empty list elements.
  void skipSeparators() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == ',')) ++pos_;
  }

  std::string_view token() {
    size_t start = pos_;
    while (!atEnd() && tchar(peek())) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // At the start of a list element: whether it is an auth-param (token BWS "=" BWS value) rather
  // than the scheme of a new challenge or a token68.
  bool paramAhead() const {
    // The scan uses its own index, so pos_ stays put whatever the answer.
    size_t i = pos_;
    while (i < s_.size() && tchar(s_[i])) ++i;
    if (i == pos_) return false;
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
    if (i >= s_.size() || s_[i] != '=') return false;
    ++i;
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
    // A value has to begin right here. That keeps abc== from passing as a parameter: its first "="
    // is followed by another one, so it is left to token68Ahead.
    return i < s_.size() && (tchar(s_[i]) || s_[i] == '"');
  }

  // A token68 at pos_: its characters, then any "=", then the end, a comma or white space.
  bool token68Ahead(size_t& end) const {
    size_t i = pos_;
    while (i < s_.size() && token68char(s_[i])) ++i;
    if (i == pos_) return false;
    while (i < s_.size() && s_[i] == '=') ++i;
    if (i < s_.size() && s_[i] != ',' && s_[i] != ' ' && s_[i] != '\t') return false;
    end = i;
    return true;
  }

  bool quoted(std::string& out) {
    ++pos_;  // the opening quote
    while (!atEnd()) {
      // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and fall
      // under the control character test.
      unsigned char c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++pos_;
        return true;
      }
      // The backslash is dropped and the next character taken literally, so an escaped quote does
      // not end the string and \x gives x.
      if (c == '\\') {
        ++pos_;
        if (atEnd()) return false;
        c = static_cast<unsigned char>(peek());
        if (c != '\t' && (c < 0x20 || c == 0x7f)) return false;
      } else if (c != '\t' && (c < 0x20 || c == 0x7f)) {
        return false;
      }
      out += static_cast<char>(c);
      ++pos_;
    }
    return false;
  }

  bool parseParam(Challenge& c) {
    std::string name = lower(token());
    skipSpace();
    ++pos_;  // "=", checked by paramAhead
    skipSpace();
    std::string value;
    if (peek() == '"') {
      if (!quoted(value)) return false;
    } else {
      value = std::string(token());
    }
    // Names are already in lower case, so a=b, A=c counts as a repetition.
    for (const auto& p : c.params)
      if (p.first == name) return false;
    c.params.emplace_back(std::move(name), std::move(value));
    return true;
  }

  // After a parameter or a token68: white space, then the end, or a comma.
  bool elementEnd() {
    skipSpace();
    return atEnd() || peek() == ',';
  }

  // On success pos_ is at the end or on a comma, which run then skips. At least the scheme has
  // been consumed, so run always moves forward.
  bool parseChallenge(Challenge& c) {
    std::string_view scheme = token();
    if (scheme.empty()) return false;
    c.scheme = std::string(scheme);
    if (atEnd() || peek() == ',') return true;
    if (peek() != ' ' && peek() != '\t') return false;
    skipSpace();
    if (atEnd()) return true;
    if (peek() == ',') {
      // Empty list elements may come before the first parameter.
      size_t mark = pos_;
      skipSeparators();
      // In "Bearer ,, realm=x" the parameter still belongs to Bearer. In "Basic , Bearer" no
      // parameter follows, so Basic ends bare and pos_ returns to the comma.
      if (!paramAhead()) {
        pos_ = mark;
        return true;
      }
    }
    size_t end = 0;
    // The parameter test must come first: in realm = "x" the word realm followed by a space would
    // also pass as a token68.
    if (!paramAhead() && token68Ahead(end)) {
      c.token68 = std::string(s_.substr(pos_, end - pos_));
      pos_ = end;
      return elementEnd();
    }
    if (!paramAhead()) return false;
    for (;;) {
      if (!parseParam(c) || !elementEnd()) return false;
      // A comma: the next element is another parameter of this challenge, or a new challenge.
      size_t mark = pos_;
      skipSeparators();
      if (atEnd()) return true;
      // After "Basic realm=x, " the word Bearer is followed by a space and error, not by "=", so
      // it starts a new challenge and is left for run.
      if (!paramAhead()) {
        pos_ = mark;
        return true;
      }
    }
  }

  // A view of the caller's text, which must outlive the parser; the challenges hold their own
  // copies.
  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

bool Challenge::isScheme(std::string_view name) const { return http::equalFold(scheme, name); }

std::optional<std::string> Challenge::param(std::string_view name) const {
  for (const auto& p : params)
    if (http::equalFold(p.first, name)) return p.second;
  return std::nullopt;
}

std::optional<std::vector<Challenge>> parseWWWAuthenticate(std::string_view value) {
  return Parser(value).run();
}

std::optional<std::vector<Challenge>> parseWWWAuthenticate(const std::vector<std::string>& values) {
  std::vector<Challenge> all;
  for (const auto& v : values) {
    auto one = parseWWWAuthenticate(v);
    if (!one) return std::nullopt;
    for (auto& c : *one) all.push_back(std::move(c));
  }
  return all;
}

// The result points into the given vector, so it lasts only while that vector lives unchanged.
const Challenge* bearerChallenge(const std::vector<Challenge>& challenges) {
  for (const auto& c : challenges)
    if (c.isScheme("Bearer")) return &c;
  return nullptr;
}

}  // namespace velkin::oauth
