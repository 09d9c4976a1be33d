// The help command: velkin help [topic].
#pragma once

#include "cli/frame/app.h"

namespace velkin::cli {

// Writes the help of the topic the words name on standard output, or gives the usage failure of an
// unknown topic.
Result helpCommand(App& app, const Args& words);

}  // namespace velkin::cli
