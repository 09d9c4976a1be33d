// The trainingcal package's identifier pattern.
#pragma once

#include "base/text/pattern.h"

namespace velkin::idpatterns {

// Compiles eventIDPattern; a bad one panics ("trainingcal: ..."). Later calls do nothing.
void buildTrainingCal();

const base::Pattern& eventIDPattern();  // 5 or more of the base32hex alphabet in lower case (0-9, a-v)

}  // namespace velkin::idpatterns
