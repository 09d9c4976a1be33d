#include "tooldocs/tool_docs.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/panic/panic.h"
#include "base/text/eight_bytes.h"
#include "tooldocs/tool_docs_build.h"

namespace velkin::tooldocs {

namespace {

// The bytes of the word at or below \r or above 0x7f: only those can begin a line break.
uint64_t mayBreak(const char* p) {
  const uint64_t w = text::eight::load(p);
  return text::eight::below(w, '\r' + 1) | (w & text::eight::highs);
}

// Line breaks in ASCII and in UTF-8: NEL (U+0085), LINE SEPARATOR and PARAGRAPH SEPARATOR.
// One pass: this runs over every text at each start.
bool holdsLineBreak(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Past 32 bytes, then eight, at a time where no byte may begin a line break.
    if (i + 32 <= n) {
      const char* q = text.data() + i;
      if ((mayBreak(q) | mayBreak(q + 8) | mayBreak(q + 16) | mayBreak(q + 24)) == 0) {
        i += 32;
        continue;
      }
    }
    if (i + 8 <= n && mayBreak(text.data() + i) == 0) {
      i += 8;
      continue;
    }
    const unsigned char c = p[i];
    if (c >= '\n' && c <= '\r') return true;  // \n \v \f \r
    if (c == 0xC2 && i + 1 < n && p[i + 1] == 0x85) return true;
    if (c == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) return true;
    ++i;
  }
  return false;
}

[[noreturn]] void fail(const std::string& what) { base::panic("tooldocs: " + what); }

struct Catalogue {
  std::mutex mutex;
  std::atomic<bool> built{false};
  ToolDocMap map;
};

// Read until the process ends, so never destroyed: freeing it at exit would be work for nothing.
Catalogue& catalogue() {
  static Catalogue& c = *new Catalogue;
  return c;
}

}  // namespace

void addToolDocs(ToolDocMap& map, std::span<const ToolDoc> docs) {
  for (const ToolDoc& doc : docs) {
    const auto name = [&doc] { return std::string(doc.name); };  // only a failure spells it
    if (doc.name.empty()) fail("a text has no tool name");
    if (doc.text.empty()) fail("the text of " + name() + " is empty");
    if (doc.text.size() > maxToolDocBytes) {
      fail("the text of " + name() + " is " + std::to_string(doc.text.size()) + " bytes; at most " +
           std::to_string(maxToolDocBytes) + " fit");
    }
    if (holdsLineBreak(doc.text)) fail("the text of " + name() + " holds a line break");
    if (!map.emplace(doc.name, doc.text).second) fail("the tool " + name() + " has two texts");
  }
}

void buildToolDocs() {
  Catalogue& c = catalogue();
  if (c.built.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.built.load(std::memory_order_relaxed)) return;
  // A throw leaves the table empty and unbuilt, so a later call checks again.
  ToolDocMap map;
  map.reserve(firstToolDocs().size() + secondToolDocs().size());
  addToolDocs(map, firstToolDocs());
  addToolDocs(map, secondToolDocs());
  c.map = std::move(map);
  c.built.store(true, std::memory_order_release);
}

std::string_view toolDoc(std::string_view name) {
  // Start-up builds the table first; a lookup before that builds it here.
  buildToolDocs();
  const ToolDocMap& map = catalogue().map;
  auto it = map.find(name);
  return it == map.end() ? std::string_view() : it->second;
}

}  // namespace velkin::tooldocs
