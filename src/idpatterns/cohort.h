// The cohort package's identifier pattern.
#pragma once

#include "base/text/pattern.h"

namespace velkin::idpatterns {

// Compiles cohortCodePattern; a bad one panics ("cohort: ..."). Later calls do nothing.
void buildCohort();

const base::Pattern& cohortCodePattern();  // 1 to 64 of A-Z, 0-9, "_" and "-"

}  // namespace velkin::idpatterns
