/*
 * Replaces markers in statement text in one pass from left to right, so text that was put in is
 * not searched again.
 */
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

std::string replacing(std::string_view text, std::string_view from, std::string_view to, bool parameter) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  // An empty from would be found at the same place without end.
  while (!from.empty()) {
    size_t hit = text.find(from, at);
    if (hit == std::string_view::npos) break;
    size_t end = hit + from.size();
    // With parameter set, a digit after the hit means a longer number: putting x for $1 in
    // "$1=$10" gives "x=$10".
    bool whole = !parameter || end == text.size() || text[end] < '0' || text[end] > '9';
    out.append(text.substr(at, hit - at));
    out.append(whole ? to : from);
    at = end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  return replacing(text, from, to, false);
}

std::string replacedParameter(std::string_view text, std::string_view parameter, std::string_view to) {
  return replacing(text, parameter, to, true);
}

}  // namespace velkin::store
