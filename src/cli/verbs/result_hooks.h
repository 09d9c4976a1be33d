// The "hooks" section of a tool result: shown as lines on standard error, kept out of the result.
#pragma once

#include <string>

#include "base/json/json.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// The value to print for a tool result. Unless --json, a "hooks" member of an object result is
// taken out and each hook it holds is written as a note; otherwise the result is unchanged.
json::Value hooksToStderr(App& app, json::Value result);

// A text value on one line (text::oneLine); any other value, or none, gives the empty text.
std::string oneLine(const json::Value* value);

}  // namespace velkin::cli
