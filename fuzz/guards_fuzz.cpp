// Feeds arbitrary text to the store's guards: each gives its argument back unchanged or panics, and
// none lets a U&" (quoted or not) or a name parted from its dot through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/panic/panic.h"
#include "store/rules/guards.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

bool holdsUnicodeName(std::string_view s) {
  for (size_t i = 0; i + 2 < s.size(); ++i)
    if ((s[i] == 'U' || s[i] == 'u') && s[i + 1] == '&' && s[i + 2] == '"') return true;
  return false;
}

// "m .x": a letter, then blanks, then a dot. Inside a quoted text this is no qualifier, so only
// texts without quotes or comments are judged.
bool partsANameFromItsDot(std::string_view s) {
  if (s.find_first_of("'\"-/$") != std::string_view::npos) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '.') continue;
    size_t j = i;
    while (j > 0 && s[j - 1] == ' ') --j;
    if (j < i && j > 0 && ((s[j - 1] >= 'a' && s[j - 1] <= 'z') || (s[j - 1] >= 'A' && s[j - 1] <= 'Z'))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkin;
  static const bool built = (store::buildAccessPatterns(), true);
  (void)built;
  std::string_view s(reinterpret_cast<const char*>(data), size);
  for (auto guard : {store::rowExpression, store::actorExpression}) {
    try {
      require(guard(s) == s);
      require(!holdsUnicodeName(s));
      require(!partsANameFromItsDot(s));
    } catch (const base::Panic&) {
    }
  }
  try {
    require(store::rowAlias(s) == s);
  } catch (const base::Panic&) {
  }
  return 0;
}
