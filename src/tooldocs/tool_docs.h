// What each tool of the service does, written for an assistant that calls it; shown in verb help.
#pragma once

#include <span>
#include <string_view>

namespace velkin::tooldocs {

struct ToolDoc {
  std::string_view name;
  std::string_view text;
};

// The texts in catalogue order: the first 62 tools, then the other 62.
std::span<const ToolDoc> firstToolDocs();
std::span<const ToolDoc> secondToolDocs();

// Checks every text once: throws when a name repeats or a text breaks the size or line rules. The
// builders' first start-up step: the build runs it, so the program only looks texts up.
void checkToolDocs();

// The tool's text, or the empty text for a name the catalogue lacks. A search of the tables, which
// takes no start-up work: a command looks up one text at most.
std::string_view toolDoc(std::string_view name);

}  // namespace velkin::tooldocs
