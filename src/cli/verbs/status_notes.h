// What follows a verb's result: the notes after the status tool and the day the profile names.
#pragma once

#include <string>

#include "base/json/json.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// The profile's "day" "date" when it is a valid calendar day; else the empty text.
std::string resolvedDay(const json::Value& result);

// After a successful status call: the server-version note, the newer-server warning (also under
// --json) and the shared-demo note.
void statusNotes(App& app, const json::Value& result);

}  // namespace velkin::cli
