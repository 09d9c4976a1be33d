// Composing statement text: pieces appended, in order, into one buffer reserved to their total size.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

template <typename... Pieces>
std::string cat(const Pieces&... pieces) {
  std::string out;
  out.reserve((std::string_view(pieces).size() + ... + 0));
  (out.append(std::string_view(pieces)), ...);
  return out;
}

}  // namespace velkin::store
