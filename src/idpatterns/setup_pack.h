// The setuppack package's identifier patterns: placeholders in a pack's texts, slugs, keys and
// times of day.
#pragma once

#include "base/text/pattern.h"

namespace velkin::idpatterns {

// Compiles the four patterns in this order; a bad one panics ("setuppack: ..."). Later calls do nothing.
void buildSetupPack();

const base::Pattern& placeholderPattern();  // {{name}} anywhere in a text; group 1 the name
const base::Pattern& slugPattern();         // 3 to 40 of a-z, 0-9 and "-", not starting with "-"
const base::Pattern& keyPattern();          // a-z, then up to 15 of a-z and 0-9
const base::Pattern& clockPattern();        // 00:00 to 23:59

}  // namespace velkin::idpatterns
