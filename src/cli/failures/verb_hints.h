// The hints a verb adds to a server refusal of its call.
#pragma once

#include "base/json/json.h"
#include "cli/failures/error.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// Sets the hint of the failure for its reason, message and data and the verb's tool; the input is
// the object that was sent.
void addVerbHints(Error& e, const verbSpec& verb, const json::Object& input);

}  // namespace velkin::cli
