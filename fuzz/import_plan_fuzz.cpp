// Plans arbitrary bytes as Markdown or CSV under small limits and checks every promise of a plan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/text/text.h"
#include "cli/documents/import_plan.h"

namespace {

// Aborting, unlike assert, still stops the run when NDEBUG is set.
void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkin;
  // The first three bytes choose the format and the two limits; the rest is the document.
  if (size < 3) return 0;
  const bool csv = (data[0] & 1) != 0;
  const int64_t callLimit = 1 + data[1] % 64;
  const int64_t room = 6 + data[2] * 2;
  std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);

  std::vector<std::string> parts;
  cli::Result r = cli::planImport(input, csv, 1 << 20, callLimit, room, parts);
  if (r) {
    require(r->exit == 2 && r->code == "usage" && parts.empty());  // never the final check
    return 0;
  }
  require(!parts.empty());
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // Matching at the running offset, with the final size check, proves the parts joined give the
    // input back byte for byte.
    require(input.substr(at, p.size()) == p);
    at += p.size();
    require(text::runeCount(p) <= static_cast<size_t>(callLimit));
    // encodedLength counts the two enclosing quotes, which room leaves out.
    require(json::encodedLength(p) - 2 <= static_cast<size_t>(room));
    if (i > 0) require(!text::isBlank(p));
    // Blank text at the end must stay with the last part, so a cut needs more than blanks after
    // it.
    if (i + 1 < parts.size()) require(!p.empty() && !text::isBlank(input.substr(at)));
  }
  require(at == input.size());
  return 0;
}
