// The workflows package: the morning and evening guidance templates, parsed and checked at start-up.
#pragma once

#include "guidance/template.h"

namespace velkin::guidance {

// Compiles the marker patterns, then parses the morning and the evening text; a malformed text
// panics ("workflows: the morning template: ..."). Later calls do nothing.
void buildWorkflows();

// The parsed templates; read-only once buildWorkflows has run.
const template_& morningTemplate();
const template_& eveningTemplate();

}  // namespace velkin::guidance
