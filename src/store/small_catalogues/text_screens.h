// The patterns that recognise kinds of text in saved notes and remembered facts: control characters,
// number runs, secrets, words and line breaks, and text that poses as a chat role, an instruction
// override, a chat tag or a tool call.
#pragma once

#include <array>
#include <string_view>

#include "base/text/pattern.h"

namespace velkin::store {

struct textScreen {
  std::string_view name;
  base::Pattern pattern;
};

// The fourteen screens in their order; filled by buildTextScreens.
extern std::array<textScreen, 14> textScreens;

// The screen of the name; panics on a name that is none of them.
const base::Pattern& textScreenOf(std::string_view name);

// Idempotent.
void buildTextScreens();

}  // namespace velkin::store
