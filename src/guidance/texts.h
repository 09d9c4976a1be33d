// The two guidance texts for an assistant working through the service's tools: the morning planning
// loop and the evening review loop, in the template syntax of template.h.
#pragma once

#include <string_view>

namespace velkin::guidance {

extern const std::string_view morningText;
extern const std::string_view eveningText;

}  // namespace velkin::guidance
