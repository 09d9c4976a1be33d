#include "tooldocs/tool_docs.h"

#include <mutex>
#include <string>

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

std::once_flag checked;

const ToolDoc* findIn(std::span<const ToolDoc> docs, std::string_view name) {
  for (const ToolDoc& doc : docs) {
    if (doc.name == name) return &doc;
  }
  return nullptr;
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

void checkToolDocs() {
  // A throw leaves the texts unchecked, so a later call checks again.
  std::call_once(checked, [] {
    ToolDocMap map;
    map.reserve(firstToolDocs().size() + secondToolDocs().size());
    addToolDocs(map, firstToolDocs());
    addToolDocs(map, secondToolDocs());
  });
}

std::string_view toolDoc(std::string_view name) {
  const ToolDoc* doc = findIn(firstToolDocs(), name);
  if (!doc) doc = findIn(secondToolDocs(), name);
  return doc ? doc->text : std::string_view();
}

}  // namespace velkin::tooldocs
