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

// Builds the lookup table; the first start-up step. Throws when a name repeats or a text breaks the
// size or line rules.
void buildToolDocs();

// The tool's text, or the empty text for a name the catalogue lacks.
std::string_view toolDoc(std::string_view name);

}  // namespace velkin::tooldocs
