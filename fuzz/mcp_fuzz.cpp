// Feeds the MCP client's event-stream reader and JSON span finder with arbitrary bytes: the reader
// must give the same events however the stream is cut, and every span of a member or an element
// of valid JSON must read back as the value the JSON reader found there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/mcp/json_span.h"
#include "base/mcp/sse.h"
#include "invariant.h"

using namespace velkin;

namespace {

using velkin::fuzz::check;

std::vector<mcp::SseEvent> events(const std::vector<std::string_view>& pieces) {
  mcp::SseParser parser(1024);
  std::vector<mcp::SseEvent> out;
  for (auto piece : pieces)
    for (auto& e : parser.feed(piece)) out.push_back(std::move(e));
  return out;
}

bool same(const std::vector<mcp::SseEvent>& a, const std::vector<mcp::SseEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || a[i].data != b[i].data || a[i].id != b[i].id) return false;
  return true;
}

void checkSpans(std::string_view text, const json::Value& value) {
  if (value.isObject()) {
    for (const auto& [key, member] : value.asObject().members()) {
      auto span = mcp::memberText(text, key);
      check(span.has_value(), "a member without a span");
      auto parsed = json::parse(*span);
      check(parsed && *parsed.value == member, "a member span that reads differently");
      checkSpans(*span, member);
    }
  } else if (value.isArray()) {
    auto spans = mcp::elementTexts(text);
    check(spans && spans->size() == value.asArray().size(), "elements without spans");
    for (size_t i = 0; i < spans->size(); ++i) {
      auto parsed = json::parse((*spans)[i]);
      check(parsed && *parsed.value == value.asArray()[i], "an element span that reads differently");
      checkSpans((*spans)[i], value.asArray()[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto whole = events({text});
  size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  check(same(whole, events({text.substr(0, cut), text.substr(cut)})), "events differ when the stream is cut");

  (void)mcp::memberText(text, "a");
  (void)mcp::elementTexts(text);
  auto parsed = json::parse(text);
  if (parsed) checkSpans(text, *parsed.value);
  return 0;
}
