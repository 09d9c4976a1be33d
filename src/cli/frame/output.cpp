/*
 * Turns a value into JSON text ending in a line feed, hands it to the writer in one call, and
 * reports a refused write as the failure with exit 9.
 */
#include "cli/frame/output.h"

#include "cli/frame/app.h"

namespace velkin::cli {

bool writeJSON(base::Writer& out, const json::Value& value, bool indent) {
  std::string text = json::write(value, {.indent = indent, .escapeHTML = false});
  text += '\n';
  return out.write(text);
}

Error outputFailed() {
  Error e;
  e.exit = 9;
  e.code = "output_failed";
  e.message = "cannot write the result to stdout";
  return e;
}

Result App::print(const json::Value& value) {
  // A terminal gets indented text even without the pretty flag.
  bool indent = globals.pretty || isTerminal(*stdOut);
  if (!writeJSON(*stdOut, value, indent)) return outputFailed();
  return std::nullopt;
}

}  // namespace velkin::cli
