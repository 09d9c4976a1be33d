#include "tooldocs/tool_docs.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "tooldocs/tool_docs_build.h"

namespace velkin::tooldocs {

namespace {

// Line breaks in ASCII and in UTF-8: NEL (U+0085), LINE SEPARATOR and PARAGRAPH SEPARATOR.
bool holdsLineBreak(std::string_view text) {
  if (text.find_first_of("\n\r\v\f") != std::string_view::npos) return true;
  return text.find("\xC2\x85") != std::string_view::npos || text.find("\xE2\x80\xA8") != std::string_view::npos ||
         text.find("\xE2\x80\xA9") != std::string_view::npos;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("tooldocs: " + what); }

struct Catalogue {
  std::mutex mutex;
  std::atomic<bool> built{false};
  ToolDocMap map;
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

}  // namespace

void addToolDocs(ToolDocMap& map, std::span<const ToolDoc> docs) {
  for (const ToolDoc& doc : docs) {
    std::string name(doc.name);
    if (doc.name.empty()) fail("a text has no tool name");
    if (doc.text.empty()) fail("the text of " + name + " is empty");
    if (doc.text.size() > maxToolDocBytes) {
      fail("the text of " + name + " is " + std::to_string(doc.text.size()) + " bytes; at most " +
           std::to_string(maxToolDocBytes) + " fit");
    }
    if (holdsLineBreak(doc.text)) fail("the text of " + name + " holds a line break");
    if (!map.emplace(doc.name, doc.text).second) fail("the tool " + name + " has two texts");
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
