/*
 * Keeps header fields in one vector in the order they came, so lookups are linear scans that
 * compare names through equalFold. Fields of the same name may pile up through add, while set
 * folds them into one; has leans on get, which stops at the first match.
 */
#include <algorithm>

#include "base/http/http.h"

namespace velkin::http {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Unequal lengths are refused first, which also keeps b[i] in range.
bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

void Headers::add(std::string name, std::string value) {
  fields_.push_back({std::move(name), std::move(value)});
}

void Headers::set(std::string name, std::string value) {
  auto first = std::find_if(fields_.begin(), fields_.end(),
                            [&](const Header& h) { return equalFold(h.name, name); });
  if (first == fields_.end()) {
    add(std::move(name), std::move(value));
    return;
  }
  first->value = std::move(value);
  fields_.erase(std::remove_if(first + 1, fields_.end(),
                               [&](const Header& h) { return equalFold(h.name, name); }),
                fields_.end());
  // The name is moved last because the predicate above still reads it by reference; moved earlier,
  // later duplicates would no longer match.
  first->name = std::move(name);
}

void Headers::remove(std::string_view name) {
  fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                               [&](const Header& h) { return equalFold(h.name, name); }),
                fields_.end());
}

bool Headers::has(std::string_view name) const { return get(name).has_value(); }

std::optional<std::string> Headers::get(std::string_view name) const {
  for (const auto& h : fields_)
    if (equalFold(h.name, name)) return h.value;
  return std::nullopt;
}

std::vector<std::string> Headers::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& h : fields_)
    if (equalFold(h.name, name)) out.push_back(h.value);
  return out;
}

}  // namespace velkin::http
