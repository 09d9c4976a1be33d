/*
 * Writes a prefixed line in one write, or nothing in JSON mode.
 */
#include "cli/frame/app.h"

namespace velkin::cli {

void App::note(std::string_view text) {
  if (globals.json) return;
  std::string line = "velkin: ";
  line += text;
  line += '\n';
  stdErr->write(line);
}

}  // namespace velkin::cli
