#include "base/oauth/form.h"

#include <algorithm>

namespace velkin::oauth {

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendPair(std::string& out, const Form::Pair& p) {
  if (!out.empty()) out += '&';
  out += queryEscape(p.first);
  out += '=';
  out += queryEscape(p.second);
}

}  // namespace

std::string queryEscape(std::string_view s) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  return out;
}

std::optional<std::string> queryUnescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string joinScopes(const std::vector<std::string>& scopes) {
  std::string out;
  for (const auto& s : scopes) {
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

std::vector<std::string> splitScopes(std::string_view scope) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < scope.size()) {
    size_t end = scope.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = scope.size();
    if (end > i) out.emplace_back(scope.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

void Form::add(std::string key, std::string value) { pairs_.emplace_back(std::move(key), std::move(value)); }

void Form::set(std::string key, std::string value) {
  auto first = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.first == key; });
  if (first == pairs_.end()) {
    add(std::move(key), std::move(value));
    return;
  }
  first->second = std::move(value);
  pairs_.erase(std::remove_if(first + 1, pairs_.end(), [&](const Pair& p) { return p.first == key; }),
               pairs_.end());
}

bool Form::has(std::string_view key) const {
  return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.first == key; });
}

std::string Form::get(std::string_view key) const {
  for (const auto& p : pairs_)
    if (p.first == key) return p.second;
  return {};
}

std::string Form::encode() const {
  std::string out;
  for (const auto& p : pairs_) appendPair(out, p);
  return out;
}

std::string Form::encodeSorted() const {
  std::vector<const Pair*> sorted;
  for (const auto& p : pairs_) sorted.push_back(&p);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Pair* a, const Pair* b) { return a->first < b->first; });
  std::string out;
  for (const Pair* p : sorted) appendPair(out, *p);
  return out;
}

Form Form::parse(std::string_view query) {
  Form form;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (piece.empty() || piece.find(';') != std::string_view::npos) continue;
    size_t eq = piece.find('=');
    auto key = queryUnescape(piece.substr(0, eq));
    auto value = queryUnescape(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
    if (!key || !value) continue;
    form.add(std::move(*key), std::move(*value));
  }
  return form;
}

}  // namespace velkin::oauth
